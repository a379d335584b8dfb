/*
 * Reads and writes the schema version strings of the account-set and system databases, and turns
 * version strings into comparable numbers. Each query checks again which version table the
 * database has, so both the older and the newer table name work. In the system database the row is
 * the one whose ModuleName is 'Pavlin_Cash'. The setters return 0 on success and -1 when Execute
 * fails.
 */
#include "app/PavlinDBVer.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"

#include <QStringList>

// A null pointer falls back to the shared account or system connection, so the default constructor
// works on the live connections.
CPavlinDBVer::CPavlinDBVer(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

QString CPavlinDBVer::VersionTable(CAdoConnection& connection) {
    // CN_Version wins when present; otherwise the older name "Version" is used without checking
    // that it exists.
    return connection.TableExists("CN_Version") ? QStringLiteral("CN_Version") : QStringLiteral("Version");
}

QString CPavlinDBVer::GetAccountVersion() {
    return m_account->QueryString("SELECT Version FROM " + VersionTable(*m_account));
}

int CPavlinDBVer::SetAccountVersion(const QString& version) {
    return m_account->Execute("UPDATE " + VersionTable(*m_account) + " SET Version=?", {version}) ? 0 : -1;
}

QString CPavlinDBVer::GetSystemVersion() {
    return m_system->QueryString("SELECT VersionID FROM " + VersionTable(*m_system) +
                                 " WHERE ModuleName = 'Pavlin_Cash'");
}

int CPavlinDBVer::SetSystemVersion(const QString& version) {
    return m_system->Execute("UPDATE " + VersionTable(*m_system) +
                                 " SET VersionID=? WHERE ModuleName = 'Pavlin_Cash'",
                             {version})
               ? 0
               : -1;
}

int CPavlinDBVer::VersionNumber(const QString& version) {
    const QStringList parts = version.split('.');
    if (version.isEmpty() || parts.size() > 3)
        return 0;
    const int weights[] = {10000, 100, 1};
    int number = parts[0].toInt();
    number *= weights[0];
    // For "6.2.1": 6*10000 = 60000, plus 2*100 and 1, gives 60201. For "6.150.3" the loop stops at
    // 150 and gives 60000. A part that is not a number reads as 0 and adds nothing.
    for (int i = 1; i < parts.size(); ++i) {
        const int value = parts[i].toInt();
        if (value < 0 || value > 99)
            break;
        number += value * weights[i];
    }
    return number;
}
