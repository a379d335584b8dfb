/*
 * Start-up tests against the test database server, run through a workstation fixture.
 * ScriptedStartupUi stands in for the dialogs: it records what the server setup dialog was
 * prefilled with and returns scripted answers. The tests cover the first start and a second start,
 * the log content, the single-instance lock, a refused or unreachable server, system version
 * upgrades and the backup path setting. Each CStartup is ended with Exit before the next one
 * starts or the results are read, and logLines strips the time from each program log line.
 */
#include "app/AppState.h"
#include "app/DbUpgrade.h"
#include "app/Log.h"
#include "app/PavlinDBVer.h"
#include "app/ServerConfig.h"
#include "app/Startup.h"
#include "app/StartupUi.h"
#include "app/SysParam.h"
#include "app/SystemManagement.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "support/TestDb.h"
#include "support/WorkstationFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Start-up's windows, played from a script.
class ScriptedStartupUi : public IStartupUi {
public:
    QList<ServerConfigStruct> offered; // what the setup dialog was prefilled with, each time
    QList<ServerConfigStruct> answers; // what the user types; none left: Cancel
    LoginResultStruct login;
    int framesCreated = 0;
    int tipsShown = 0;

    // Every call is recorded before it is answered, so the tests can count how often the dialog
    // appeared even when it returns Cancel.
    bool AskServerSetup(ServerConfigStruct& config) override {
        offered << config;
        if (answers.isEmpty())
            return false;
        config = answers.takeFirst();
        return true;
    }
    LoginResultStruct RunLogin() override { return login; }
    void ShowSplash(const QString&) override {}
    // This counts each frame created and always reports success.
    bool CreateMainFrame() override { return ++framesCreated > 0; }
    int ScreenWidth() const override { return 1280; }
    void ShowTips() override { ++tipsShown; }
};

QStringList logLines() {
    QFile f(CLog::ProgramLogPath());
    f.open(QIODevice::ReadOnly);
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        out << line.section('\t', 1);
    return out;
}

class StartupTest : public WorkstationFixture {
protected:
    // This saves the fixture's configuration so start-up finds it and does not ask for the server.
    void WriteConfig() { ASSERT_TRUE(Config().Save()); }

    ScriptedStartupUi m_ui;
};

TEST_F(StartupTest, FirstStartAsksForTheServerPrefilledAndCreatesTheSystemDatabaseOnce) {
    // One answer is scripted, so the first setup dialog is answered with a working configuration.
    m_ui.answers << Config();
    {
        CStartup startup(&m_ui);
        ASSERT_EQ(startup.Run(), StartupResult::Ok) << m_prompt.Messages().join('|').toStdString();
        startup.Exit();
    }
    ASSERT_GE(m_prompt.Entries().size(), 1);
    EXPECT_EQ(m_prompt.Entries().first().text, "首次使用请先配置数据库连接参数。");
    EXPECT_EQ(m_prompt.Entries().first().icon, PromptIcon::Information);
    ASSERT_EQ(m_ui.offered.size(), 1);
    // On first start the dialog is prefilled with the defaults, "(local)" and "sa".
    EXPECT_EQ(m_ui.offered[0].server, "(local)");
    EXPECT_EQ(m_ui.offered[0].user, "sa");

    CIniFile ini(ServerConfigStruct::FilePath());
    ini.Load();
    EXPECT_EQ(ini.Keys("Server"), QStringList({"Server", "User", "PW", "Port"}));
    // The saved file has the same four keys and the port 1344 as a direct Save.
    EXPECT_EQ(ini.GetInt("Server", "Port"), 1344);
    EXPECT_EQ(m_ui.framesCreated, 1);
    EXPECT_EQ(m_ui.tipsShown, 1);

    // A second run finds the system database and the configuration: nothing is created or asked.
    CAppState::Instance().Reset();
    {
        CStartup startup(&m_ui);
        ASSERT_EQ(startup.Run(), StartupResult::Ok);
        EXPECT_EQ(CPavlinDBVer(&SystemConnection(), &SystemConnection()).GetSystemVersion(), "6.2.1");
        EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_ModuleCatalog"), 5);
        EXPECT_EQ(SystemConnection().QueryString(
                      "SELECT SubModuleName FROM CN_SubModuleCatalog WHERE SubModuleKey='NOTEPRINT'"),
                  "票据打印");
        EXPECT_TRUE(SystemConnection().HasRows("SELECT ID FROM CN_SysParam WHERE ParaName='AdminPW'"));
        startup.Exit();
    }
    // The count is still 1, so the second run asked nothing.
    EXPECT_EQ(m_ui.offered.size(), 1);
    const QStringList log = logLines();
    // The missing system database was seen and created once across both runs.
    EXPECT_EQ(log.count("SysDB Not Exist"), 1);
    EXPECT_EQ(log.count("CreatePavlinSys End"), 1);
    const QStringList expected = {"InitStart",          "CheckSysDB Begin",    "CheckSysDB End",
                                  "ConnectSysDB Begin", "ConnectSysDB End",    "InitLogin Begin",
                                  "InitLogin End",      "CheckPass",           "InitRes",
                                  "InitCmdParse",       "ProcessShellCommand", "CMDIChildWnd",
                                  "LoadTitle",          "return TRUE"};
    // The second run is taken from the last "InitStart". The LoadServerIni lines are removed
    // because they carry the configuration text, which varies with the test server.
    QStringList secondRun = log.mid(log.lastIndexOf("InitStart"));
    secondRun.erase(std::remove_if(secondRun.begin(), secondRun.end(),
                                   [](const QString& l) { return l.startsWith("LoadServerIni:"); }),
                    secondRun.end());
    EXPECT_EQ(secondRun, expected);
}

TEST_F(StartupTest, LogsTheConfigurationWithoutThePassword) {
    ServerConfigStruct cfg = Config();
    // A non-empty password is forced so the checks that it is absent are meaningful.
    if (cfg.password.isEmpty())
        cfg.password = "unused-but-secret";
    ASSERT_TRUE(cfg.Save());
    CStartup startup(&m_ui);
    ASSERT_EQ(startup.Run(), StartupResult::Ok);
    // A failed statement reaches the SQL log with its text, never with its bound values.
    EXPECT_FALSE(SystemConnection().Execute("UPDATE NoSuchTable SET A=?", {cfg.password}));
    startup.Exit();
    QFile sql(CLog::SqlLogPath());
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    const QString sqlText = QString::fromUtf8(sql.readAll());
    EXPECT_TRUE(sqlText.contains("UPDATE NoSuchTable SET A=?")) << sqlText.toStdString();
    EXPECT_FALSE(sqlText.contains(cfg.password));
    QFile f(CLog::ProgramLogPath());
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    // The configuration is logged with the password replaced by eight asterisks.
    EXPECT_TRUE(text.contains("LoadServerIni:" + cfg.server + ';' + cfg.user + ";********"))
        << text.toStdString();
    EXPECT_FALSE(text.contains(cfg.password));
}

TEST_F(StartupTest, SecondInstanceIsRefused) {
    WriteConfig();
    CStartup first(&m_ui);
    // The first instance holds the lock, so the second Run stops with AlreadyRunning and a
    // warning.
    ASSERT_TRUE(first.AcquireInstanceLock());
    CStartup second(&m_ui);
    EXPECT_EQ(second.Run(), StartupResult::AlreadyRunning);
    EXPECT_TRUE(m_prompt.Saw("Pavlin已经运行。"));
    EXPECT_EQ(m_prompt.Entries().last().icon, PromptIcon::Warning);
    first.Exit();
    CStartup third(&m_ui);
    // Once the first instance has exited, the lock can be taken again.
    EXPECT_TRUE(third.AcquireInstanceLock());
    third.Exit();
}

TEST_F(StartupTest, RefusedLoginLeadsBackToTheSetupDialog) {
    if (TestServer::Current().engine != DbEngine::Postgres)
        GTEST_SKIP() << "the embedded engine has no login to refuse";
    ServerConfigStruct wrong = Config();
    wrong.password = "definitely-wrong";
    // Saving the wrong password makes the login fail. The scripted answer then supplies the right
    // one, so Run still ends Ok.
    ASSERT_TRUE(wrong.Save());
    m_ui.answers << Config();
    CStartup startup(&m_ui);
    ASSERT_EQ(startup.Run(), StartupResult::Ok);
    startup.Exit();
    EXPECT_TRUE(m_prompt.Saw("数据库登录用户名或密码错误。\n请检查数据库账号或重新配置数据库连接参数。"));
    ASSERT_EQ(m_ui.offered.size(), 1);
    EXPECT_EQ(m_ui.offered[0].password, "definitely-wrong"); // prefilled with the current values
    // The corrected answer from the dialog is the one saved.
    EXPECT_EQ(ServerConfigStruct::Load().password, Config().password);
}

TEST_F(StartupTest, UnreachableServerAndCancelTerminates) {
    if (TestServer::Current().engine != DbEngine::Postgres)
        GTEST_SKIP() << "the embedded engine is always reachable";
    ServerConfigStruct dead = Config();
    dead.server = "127.0.0.1:1"; // nothing listens there
    ASSERT_TRUE(dead.Save());
    CStartup startup(&m_ui);
    // No answers are scripted, so the setup dialog returns Cancel and start-up ends with
    // Terminated.
    EXPECT_EQ(startup.Run(), StartupResult::Terminated);
    startup.Exit();
    EXPECT_TRUE(m_prompt.Saw("数据库服务器不存在。\n请检查数据库是否启动或重新配置数据库连接参数。"));
}

TEST_F(StartupTest, VersionIsRaisedButNeverLowered) {
    WriteConfig();
    CStartup startup(&m_ui);
    ASSERT_EQ(startup.PrepareSystem(m_ui), StartupResult::Ok);
    CPavlinDBVer ver(&SystemConnection(), &SystemConnection());
    int stepsRun = 0;
    // The added step leads to 60201, matching "6.2.1". It runs only when the stored version is
    // below that, as for "6.1.9" and the empty version, which is why stepsRun ends at 2.
    CDbUpgrade::SystemSteps().append({60201, [&](CAdoConnection&, QString&) { return ++stepsRun > 0; }});
    const QList<QPair<QString, QString>> cases = {
        {"6.2.1", "6.2.1"}, {"7.0", "7.0"}, {"6.1.9", "6.2.1"}, {"", "6.2.1"}};
    for (const auto& [stored, after] : cases) {
        ASSERT_EQ(ver.SetSystemVersion(stored), 0);
        QString message;
        EXPECT_TRUE(CDbUpgrade::UpgradeSystem(SystemConnection(), message));
        EXPECT_EQ(ver.GetSystemVersion(), after) << stored.toStdString();
    }
    EXPECT_EQ(stepsRun, 2);
    // The first added step is still in the list, so from "6.0" it runs and then this one fails;
    // its message is returned and the version stays "6.0".
    CDbUpgrade::SystemSteps().append({60201, [](CAdoConnection&, QString& m) {
                                          m = "升级数据库失败：测试";
                                          return false;
                                      }});
    ver.SetSystemVersion("6.0");
    QString message;
    EXPECT_FALSE(CDbUpgrade::UpgradeSystem(SystemConnection(), message));
    EXPECT_EQ(message, "升级数据库失败：测试");
    EXPECT_EQ(ver.GetSystemVersion(), "6.0");
    // clear() empties the step list so these steps do not reach other tests.
    CDbUpgrade::SystemSteps().clear();
    startup.Exit();
}

TEST_F(StartupTest, BackupPathDefaultsAndIsSetOnlyOnTheServer) {
    WriteConfig();
    CStartup startup(&m_ui);
    ASSERT_EQ(startup.PrepareSystem(m_ui), StartupResult::Ok);
    CSysParam param;
    // Before any change, the backup path is the server's default backup folder, ending in
    // PavlinData/BAK.
    EXPECT_EQ(param.GetBackupPath(), CAppState::Instance().serverPaths.backupFolder);
    EXPECT_TRUE(param.GetBackupPath().endsWith("/PavlinData/BAK"));

    QTemporaryDir chosen;
    // The queued text answers the folder prompt that ChangeBackupPath shows.
    m_prompt.QueueText(chosen.path());
    EXPECT_TRUE(ChangeBackupPath());
    EXPECT_EQ(param.GetBackupPath(), chosen.path());
    EXPECT_EQ(SystemConnection().QueryString("SELECT PF FROM CN_SysParam WHERE ParaName='BkPath'"),
              "账套备份路径");
    EXPECT_TRUE(m_prompt.Entries().last().text.startsWith("请选择要备份的路径\n  当前选择路径为:"));
    // A second save updates the one row.
    m_prompt.QueueText(m_data.path());
    EXPECT_TRUE(ChangeBackupPath());
    // Saving a second time updates the existing BkPath row, so there is still one.
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_SysParam WHERE ParaName='BkPath'"), 1);

    // With the server on another machine, the setting is refused with a message.
    CAppState::Instance().serverConfig.server = "192.0.2.10"; // another machine
    m_prompt.Clear();
    EXPECT_FALSE(ChangeBackupPath());
    EXPECT_TRUE(m_prompt.Saw("“备份路径”只能在服务器上设置"));
    startup.Exit();
}

} // namespace
