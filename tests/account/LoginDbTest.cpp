/*
 * Tests the login logic that sits behind the dialog: which entries CLoginFlow offers, how it
 * checks administrator and user passwords, and what it remembers for the next login. It also
 * covers the workstation registry and the start-up sequence into an account set. Passwords are
 * compared case-sensitively and stored hashed; a plain one left over is still accepted and is then
 * replaced by a hash. A scripted IStartupUi lets CStartup run without any windows.
 */
#include "support/SystemFixture.h"

#include "account/LoginFlow.h"
#include "account/MCInfo.h"
#include "account/UserInfo.h"
#include "app/StartupUi.h"
#include "app/SysParam.h"
#include "platform/AppPaths.h"
#include "platform/HostName.h"
#include "platform/IniFile.h"

namespace {

class LoginDbTest : public SystemFixture {};

// Collects the display texts of the login items, in order.
QStringList texts(const QList<LoginItemStruct>& items) {
    QStringList out;
    for (const LoginItemStruct& i : items)
        out << i.text;
    return out;
}

TEST_F(LoginDbTest, FreshSystemOffersOnlySystemManagementWithAnEmptyPassword) {
    CLoginFlow login;
    const QList<LoginItemStruct> accounts = login.Accounts(false);
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].text, "【系统管理】");
    EXPECT_EQ(accounts[0].id, 0);
    EXPECT_EQ(texts(login.Users(0)), QStringList({"管理员"}));
    // The last argument of Accept picks the message: when it is true, the wrong-password message
    // also says the initial password is empty.
    EXPECT_FALSE(login.Accept(0, 0, "x", true));
    EXPECT_EQ(m_prompt.Messages(), QStringList({"管理员密码错误！初始密码为空"}));
    EXPECT_TRUE(login.Accept(0, 0, "", true));

    // Once changed, the administrator password is stored hashed and compared exactly.
    ASSERT_EQ(CUserInfo(&SystemConnection()).ChangePassword(0, "", "Admin"), 0);
    EXPECT_NE(CSysParam().GetAdminPassword(), "Admin");
    // ChangePassword returns 0 on success and 2 when the old password does not match.
    EXPECT_EQ(CUserInfo(&SystemConnection()).ChangePassword(0, "wrong", "x"), 2);
    m_prompt.Clear();
    EXPECT_FALSE(login.Accept(0, 0, "admin", false));
    EXPECT_EQ(m_prompt.Messages(), QStringList({"管理员密码错误！"}));
    EXPECT_TRUE(login.Accept(0, 0, "Admin", false));
}

TEST_F(LoginDbTest, AccountLoginChecksUsersAndRemembersTheChoice) {
    const int open = CreateAccountSet("开放");
    const int closed = CreateAccountSet("已结", 2009);
    ASSERT_TRUE(SystemConnection().Execute("UPDATE CN_Account SET HaveClose=1 WHERE ID=?", {closed}));
    CLoginFlow login;
    EXPECT_EQ(texts(login.Accounts(false)), QStringList({"开放", "【系统管理】"}));
    EXPECT_EQ(texts(login.Accounts(true)), QStringList({"开放", "已结<2009>", "【系统管理】"}));

    int user = 0;
    {
        CAdoConnection c;
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(open, c));
        CUserInfo users(&c);
        user = users.AddUser("Cashier", "PassWord");
        EXPECT_EQ(users.FindUser("Cashier"), user);
        // FindUser returns the id for a name, or 0 when the only match is the id passed in to be
        // skipped.
        EXPECT_EQ(users.FindUser("Cashier", user), 0);
        UserStruct row;
        ASSERT_EQ(users.GetUser(user, row), 0);
        EXPECT_NE(row.userPw, "PassWord");
        // Id 0 names the system administrator.
        EXPECT_EQ(users.UserName(0), "系统管理员");
    }
    const QList<LoginItemStruct> users = login.Users(open);
    EXPECT_EQ(texts(users), QStringList({"管理员", "Cashier"}));
    EXPECT_EQ(users[1].id, user);

    EXPECT_FALSE(login.Accept(open, user, "password", false)); // letter case counts
    EXPECT_EQ(m_prompt.Messages(), QStringList({"用户名或密码错误！"}));
    int a = -1, u = -1;
    // After a failed login, the remembered account is still 0.
    CLoginFlow::Remembered(a, u);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(login.Accept(open, user, "PassWord", false));
    EXPECT_TRUE(login.Accept(open, 0, "", false)); // the administrator with his (empty) password
    CLoginFlow::Remembered(a, u);
    EXPECT_EQ(a, open);
    EXPECT_EQ(u, 0);
    // The remembered choice is stored in Login.dat, an INI file in the configuration directory.
    CIniFile ini(CAppPaths::ConfigFile("Login.dat"));
    ini.Load();
    EXPECT_EQ(ini.GetInt("Login", "AccountID"), open);
}

TEST_F(LoginDbTest, LegacyUserTableIsReadAndItsPlainPasswordReplacedByAHash) {
    const int id = CreateAccountSet("旧版");
    CAdoConnection c;
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
    // Replaces the user table with the older layout, which holds the password as plain text.
    ASSERT_TRUE(c.Execute("DROP TABLE CN_UserInfo"));
    ASSERT_TRUE(c.Execute("CREATE TABLE UserInfo (ID INTEGER, UserName VARCHAR(50), UserPw VARCHAR(200), "
                          "Flag INTEGER)"));
    ASSERT_TRUE(c.Execute("INSERT INTO UserInfo (ID, UserName, UserPw, Flag) VALUES (5, 'old', 'Plain', 0)"));
    CUserInfo users(&c);
    EXPECT_EQ(users.UserName(5), "old");
    // CheckPassword returns 2 for a wrong password and 0 for a right one; the first right check
    // replaces the plain text with a hash, and later checks and changes work against that hash.
    EXPECT_EQ(users.CheckPassword(5, "plain"), 2);
    EXPECT_EQ(users.CheckPassword(5, "Plain"), 0);
    EXPECT_NE(c.QueryString("SELECT UserPw FROM UserInfo WHERE ID=5"), "Plain");
    EXPECT_EQ(users.CheckPassword(5, "Plain"), 0);
    EXPECT_EQ(users.ChangePassword(5, "Plain", "New"), 0);
    EXPECT_EQ(users.CheckPassword(5, "New"), 0);
}

TEST_F(LoginDbTest, WorkstationRegistryKeepsOneRowPerHost) {
    CMCInfo registry;
    ASSERT_TRUE(registry.Register("host-a", 1, 2));
    ASSERT_TRUE(registry.Register("host-a", 3, 4));
    ASSERT_TRUE(registry.Register("host-b", 3, 0));
    // A stray sub-row for a host is removed when that host unregisters, as the final count shows.
    ASSERT_TRUE(SystemConnection().Execute("INSERT INTO CN_MControlSub (HostName) VALUES ('host-a')"));
    const QList<MControlStruct> rows = registry.ListWorkstations();
    // Registering host-a a second time replaces its row, so two rows remain and host-a keeps the
    // account given last.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].hostName, "host-a");
    EXPECT_EQ(rows[0].accountId, 3);
    EXPECT_EQ(registry.UserOnHost("host-a", 3), 4);
    // UserOnHost returns -1 when the host has no row for that account, and 0 for the
    // administrator.
    EXPECT_EQ(registry.UserOnHost("host-a", 1), -1);
    EXPECT_EQ(registry.UserOnHost("host-b", 3), 0);
    ASSERT_TRUE(registry.Unregister("host-a"));
    EXPECT_EQ(registry.ListWorkstations().size(), 1);
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_MControlSub"), 0);
}

} // namespace

namespace {

// Start-up's windows, with the login answered by the script.
class LoginStartupUi : public IStartupUi {
public:
    // The result RunLogin hands back; each test fills it in before the start-up runs.
    LoginResultStruct login;
    // Declines server setup, reports a fixed screen width, and leaves the splash and tips empty.
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
    LoginResultStruct RunLogin() override { return login; }
    void ShowSplash(const QString&) override {}
    bool CreateMainFrame() override { return true; }
    int ScreenWidth() const override { return 1280; }
    void ShowTips() override {}
};

TEST_F(LoginDbTest, StartupIntoAnAccountSetRegistersTheWorkstationUntilExit) {
    const int id = CreateAccountSet("启动");
    // Resets the shared application state, so nothing left over from earlier tests affects the
    // run.
    CAppState::Instance().Reset();
    LoginStartupUi ui;
    // Not cancelled, logging in to the new set as the administrator, user 0.
    ui.login = LoginResultStruct{false, id, 0};
    CStartup startup(&ui);
    // Run opens the account database, makes the set current and registers this host with user 0.
    ASSERT_EQ(startup.Run(), StartupResult::Ok) << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(AccountConnection().IsOpen());
    EXPECT_TRUE(AccountConnection().TableExists("CN_UserInfo"));
    EXPECT_EQ(CAccountInfo::Current().acctName, "启动");
    EXPECT_EQ(CMCInfo().UserOnHost(PavlinHostName(), id), 0);
    // Exit removes the host's row; a new start-up connects again before checking that the row is
    // gone.
    startup.Exit();
    CStartup reconnect;
    ASSERT_TRUE(reconnect.ConnectSystemDatabase());
    EXPECT_EQ(CMCInfo().UserOnHost(PavlinHostName(), id), -1);
}

// An administrator password kept in plain text by an older release still works and is then hashed.
TEST_F(LoginDbTest, LegacyPlainAdministratorPasswordIsHashedAtFirstLogin) {
    // Stores the password as plain text, bypassing the hash.
    ASSERT_EQ(CSysParam().SetAdminPassword("Old"), 0);
    CLoginFlow login;
    EXPECT_FALSE(login.Accept(0, 0, "old", false));
    EXPECT_TRUE(login.Accept(0, 0, "Old", false));
    // After the first right login, the stored value is an argon2 hash, and the same password keeps
    // working against it.
    EXPECT_TRUE(CSysParam().GetAdminPassword().startsWith("$argon2"));
    EXPECT_TRUE(login.Accept(0, 0, "Old", false));
}

} // namespace
