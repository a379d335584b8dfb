#include "account/AccountInfo.h"
#include "account/ModuleInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "app/DbUpgrade.h"
#include "app/Startup.h"
#include "app/StartupUi.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "support/AccountSetFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Start-up played to the account-set login, the main frame made without windows.
class LoginUi : public IStartupUi {
public:
    LoginResultStruct login;
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
    LoginResultStruct RunLogin() override { return login; }
    void ShowSplash(const QString&) override {}
    bool CreateMainFrame() override { return true; }
    int ScreenWidth() const override { return 1280; }
    void ShowTips() override {}
};

class UpgradeSafetyDbTest : public AccountSetFixture {
protected:
    StartupResult LogIn(int userId) {
        LoginUi ui;
        ui.login.accountId = m_accountId;
        ui.login.userId = userId;
        CStartup startup(&ui);
        const StartupResult result = startup.Run();
        startup.Exit();
        // The exit closed the connections; the test goes on as the workstation would after a new start.
        CStartup reconnect;
        EXPECT_TRUE(reconnect.ConnectSystemDatabase());
        return result;
    }
    QString AccountVersion() { return AccountConnection().QueryString("SELECT Version FROM CN_Version"); }
};

// An account set of an older release keeps its users in "UserInfo": logging in must not hide them behind an
// empty new table.
TEST_F(UpgradeSafetyDbTest, OlderUserTableSurvivesTheLogin) {
    CAdoConnection& account = AccountConnection();
    ASSERT_TRUE(account.Execute("ALTER TABLE CN_UserInfo RENAME TO UserInfo"));
    ASSERT_TRUE(account.Execute("INSERT INTO UserInfo (UserName, UserPw, Flag) VALUES ('老用户', 'old', 0)"));
    const int user = account.QueryLong("SELECT ID FROM UserInfo WHERE UserName='老用户'");
    ASSERT_EQ(LogIn(user), StartupResult::Ok) << Shown();
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_accountId, AccountConnection()))
        << AccountConnection().ErrorText().toStdString();
    EXPECT_FALSE(AccountConnection().TableExists("CN_UserInfo"));
    CUserInfo users;
    ASSERT_EQ(users.ListUsers().size(), 1);
    EXPECT_EQ(users.CheckPassword(user, "old"), 0);
}

// The rights shift of the newer functions and the version stamp stand or fall together: after a failed
// step the next login shifts once, not twice.
TEST_F(UpgradeSafetyDbTest, FailedUpgradeStepUndoesTheWholeUpgrade) {
    CAdoConnection& account = AccountConnection();
    const int user = CUserInfo().AddUser("出纳", "pw");
    ASSERT_GT(user, 0);
    CModuleInfo modules;
    const int acct = modules.ModuleID("ACCT");
    const int browse = modules.FunctionID(acct, "ACCTBOOKBROWSE");
    ASSERT_TRUE(account.Execute(
        "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) VALUES (?,?,?,'-1',1,0)",
        {user, acct, browse - 1}));
    ASSERT_TRUE(account.Execute("UPDATE CN_Version SET Version='6.2.0'"));
    const QMap<QString, QByteArray> before = Checksums(account);

    const QList<CDbUpgrade::StepStruct> steps = CDbUpgrade::AccountSteps();
    ASSERT_FALSE(steps.isEmpty());
    const int version = steps.last().toVersion;
    int ran = 0;
    CDbUpgrade::AccountSteps() << CDbUpgrade::StepStruct{version,
                                                         [&](CAdoConnection&, QString&) {
                                                             ++ran;
                                                             return true;
                                                         }}
                               << CDbUpgrade::StepStruct{version, [](CAdoConnection&, QString& message) {
                                                             message = "升级数据库失败：第三步";
                                                             return false;
                                                         }};
    QString message;
    EXPECT_FALSE(CDbUpgrade::UpgradeAccount(account, message));
    CDbUpgrade::AccountSteps() = steps;
    EXPECT_EQ(message, "升级数据库失败：第三步");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Checksums(account), before);
    EXPECT_EQ(AccountVersion(), "6.2.0");

    ASSERT_TRUE(CDbUpgrade::UpgradeAccount(account, message)) << message.toStdString();
    EXPECT_EQ(AccountVersion(), "6.2.1");
    // The browse row moved once, past the one function inserted before it.
    EXPECT_EQ(account.QueryLong("SELECT SubModuleID FROM CN_ACL WHERE UserID=? AND ModuleID=? AND Type=0",
                                {user, acct}),
              browse);
}

// Workstations starting together on a fresh server: each finds the system database made, none fails.
TEST_F(UpgradeSafetyDbTest, WorkstationsMakingTheSystemDatabaseAtOnceAllGoOn) {
    if (!IsPostgres())
        GTEST_SKIP() << "the embedded engine serves one workstation";
    CAppState::Instance().Reset();
    ASSERT_TRUE(Server().DropDatabase("PavlinSys")) << Server().LastError().toStdString();
    std::atomic<int> made{0};
    QStringList errors;
    std::mutex lock;
    auto start = [&] {
        CDbServer server = Server();
        QString error;
        if (CStartup::CreateSystemDatabase(server, error)) {
            ++made;
        } else {
            std::lock_guard<std::mutex> guard(lock);
            errors << error;
        }
    };
    std::thread a(start), b(start), c(start);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(made, 3) << errors.join('|').toStdString();
    EXPECT_TRUE(Server().DatabaseExists("PavlinSys"));
}

} // namespace
