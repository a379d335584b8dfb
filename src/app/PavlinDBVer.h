#pragma once

#include <QString>

class CAdoConnection;

// Schema versions of the system and account-set databases (table CN_Version, or Version in databases of
// older releases).
class CPavlinDBVer {
public:
    CPavlinDBVer(CAdoConnection* account = nullptr, CAdoConnection* system = nullptr);
    QString GetAccountVersion();
    int SetAccountVersion(const QString& version);
    QString GetSystemVersion();
    int SetSystemVersion(const QString& version);
    static QString ProgramVersion() { return QStringLiteral("6.2.1"); }
    // "a.b.c" -> a*10000 + b*100 + c; b and c count only in 0..99 (a part outside stops the count);
    // any other number of parts gives 0.
    static int VersionNumber(const QString& version);

private:
    static QString VersionTable(CAdoConnection& connection);
    CAdoConnection* m_account;
    CAdoConnection* m_system;
};
