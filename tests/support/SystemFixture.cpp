/*
 * Brings a workstation through its first start-up. It installs the subsystems, saves the
 * configuration, then runs CStartup::PrepareSystem with an asker that always declines.
 * CreateAccountSet adds an account set and returns its ID. Checksums reduces each table of a
 * connection to one SHA-256 digest, so tests can compare database contents before and after an
 * operation.
 */
#include "support/SystemFixture.h"

#include "account/AccountInfo.h"
#include "account/AccountInstall.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

#include <QCryptographicHash>

namespace {
// Always declines, so a start-up that needs to ask for server settings cannot report Ok.
struct NoAsker : IServerSetupAsker {
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};
} // namespace

void SystemFixture::SetUp() {
    WorkstationFixture::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    // Subsystems are installed and the configuration saved before start-up runs.
    InstallSubsystems();
    ASSERT_TRUE(Config().Save());
    NoAsker asker;
    CStartup startup;
    ASSERT_EQ(startup.PrepareSystem(asker), StartupResult::Ok) << Shown();
}

void SystemFixture::InstallSubsystems() {
    InstallAccountSubsystem();
}

int SystemFixture::CreateAccountSet(const QString& name, int year) {
    AccountStruct a;
    a.acctName = name;
    a.acctYear = year;
    a.unitName = "公司" + name;
    a.unitAddress = "地址" + name;
    const int result = CAccountInfo().CreateAccount(a);
    // EXPECT, not ASSERT: the test continues, and callers see 0.
    EXPECT_EQ(result, 0) << Shown();
    // CreateAccount fills in a.id on success.
    return result == 0 ? a.id : 0;
}

QMap<QString, QByteArray> SystemFixture::Checksums(CAdoConnection& connection) {
    QMap<QString, QByteArray> out;
    for (const QString& table : connection.OpenSchemaTables()) {
        CAdoRecordSet rs(&connection);
        // Most tables key on ID; a few (CN_LevelClass) on another identity: the first column orders them all.
        EXPECT_TRUE(rs.Open("SELECT * FROM " + table + " ORDER BY 1")) << table.toStdString();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QStringList& row : rs.Texts())
            hash.addData(row.join('\x1f').toUtf8() + '\n');
        // Keys are lower-cased table names, so comparisons do not depend on the case the schema
        // listing uses.
        out[table.toLower()] = hash.result();
    }
    return out;
}
