/*
 * Drives start-up in a fixed order: the single-instance lock, the server configuration, server
 * paths, the system database's existence, connection and upgrade. Then come the login, the
 * account-set connection, the main frame, and the optional tips and initial setting. Each failing
 * step shows its own message before returning, so Run only maps results to StartupResult. State
 * passes through the CAppState singleton and the shared system and account connections. Exit
 * undoes registration, the connections and the lock, checking each before undoing it.
 */
#include "app/Startup.h"

#include "app/AppState.h"
#include "app/ConfiguredServer.h"
#include "app/DbUpgrade.h"
#include "app/ServerINI.h"
#include "app/StartupHooks.h"
#include "app/StartupUi.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/Prompt.h"

#include <QDir>

namespace {
const QString kSystemDatabase = QStringLiteral("PavlinSys");

void fail(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
}
} // namespace

CStartup::CStartup(IStartupUi* ui) : m_ui(ui) {
    // Installed through CAdoConnection, so connection failures from any later step go to the SQL
    // log.
    CAdoConnection::SetFailureLog([](const QString& text) { CLog().WriteSql(text); });
}

CStartup::~CStartup() = default;

bool CStartup::AcquireInstanceLock() {
    // Kept in m_lock so that Exit can release it at the end of the run.
    m_lock = std::make_unique<CInstanceLock>("Pavlin6");
    if (m_lock->TryLock())
        return true;
    Prompt().Message("Pavlin已经运行。", IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

StartupResult CStartup::ReadServerConfiguration(IServerSetupAsker& asker) {
    // skipTest is false here, so a failing connection is reported and asked for again.
    CServerINI ini(false, asker);
    if (ini.Terminated())
        return StartupResult::Terminated;
    // Only a completed setup reaches the shared state that every later step reads.
    CAppState::Instance().serverConfig = ini.Config();
    return StartupResult::Ok;
}

bool CStartup::LoadServerPaths() {
    const ServerConfigStruct& cfg = CAppState::Instance().serverConfig;
    CAdoConnection master;
    master.CreateConnection();
    // Only checks that the server can be reached; the master connection is closed right after.
    if (!ConfiguredServer().OpenMaster(master)) {
        fail(
            QString("连接服务器数据库失败，请检查数据库正确性。\n    数据库服务器：%1\n    数据库用户名：%2\n"
                    "    数据库密  码：*******\n")
                .arg(cfg.server, cfg.user));
        return false;
    }
    master.Close();
    // The embedded engine's files and the program's backups live in the data folder of this machine.
    QString root = QDir::cleanPath(CAppPaths::DataFolder());
    // Trailing slashes are trimmed but a lone root "/" is kept, so the folders below never start
    // with a doubled slash.
    while (root.endsWith('/') && root.size() > 1)
        root.chop(1);
    if (root.isEmpty()) {
        fail("取得服务器的安装目录为空。");
        return false;
    }
    ServerPathsStruct& paths = CAppState::Instance().serverPaths;
    paths.templateFolder = root + "/PavlinData";
    paths.dataFolder = root + "/PavlinData/Data";
    paths.backupFolder = root + "/PavlinData/BAK";
    for (const QString& folder : {paths.templateFolder, paths.dataFolder, paths.backupFolder})
        QDir().mkpath(folder);
    // LogText masks the password, so the program log gets only server and user.
    m_log.Write("LoadServerIni:" + cfg.LogText());
    return true;
}

bool CStartup::CheckSystemDatabase() {
    m_log.Write("CheckSysDB Begin");
    CDbServer server = ConfiguredServer();
    if (!server.DatabaseExists(kSystemDatabase)) {
        m_log.Write("SysDB Not Exist");
        m_log.Write("CreatePavlinSys Begin");
        QString error;
        if (!CreateSystemDatabase(server, error)) {
            m_log.Write("CreatePavlinSys Error End" + error);
            m_log.Write("Create SysDB Failed----" + error);
            fail("初始化系统数据库失败。\n" + error);
            return false;
        }
        m_log.Write("CreatePavlinSys End");
    }
    m_log.Write("CheckSysDB End");
    return true;
}

bool CStartup::CreateSystemDatabase(CDbServer& server, QString& error) {
    // The template is ensured first, and the database is then created from it. A failure of either
    // falls through to the race check below.
    if (CSchema::EnsureTemplate(CSchema::System, server, &error) &&
        server.CreateDatabase(kSystemDatabase, CSchema::TemplateName(CSchema::System)))
        return true;
    // Two workstations starting on a fresh server at once: the one that lost the race finds the database
    // the other one made, and goes on with it.
    if (server.DatabaseExists(kSystemDatabase)) {
        error.clear();
        return true;
    }
    // EnsureTemplate's own error takes precedence. Otherwise the server's last error explains a
    // failed CreateDatabase.
    if (error.isEmpty())
        error = server.LastError();
    return false;
}

bool CStartup::ConnectSystemDatabase() {
    m_log.Write("ConnectSysDB Begin");
    CAdoConnection& system = SystemConnection();
    // The cursor location is set before the connection is opened.
    system.SetCursorLocation(adUseClient);
    if (!ConfiguredServer().OpenDatabase(system, kSystemDatabase)) {
        const QString error = system.ErrorText();
        m_log.Write("ConnectSysDB Failed----" + error);
        fail("连接系统数据库失败。\n" + error);
        return false;
    }
    m_log.Write("ConnectSysDB End");
    return true;
}

bool CStartup::UpgradeSystemDatabase() {
    QString message;
    // The versioned upgrade runs first. Only then are the tables a database still lacks added.
    // Either failure leaves its text in message.
    if (!CDbUpgrade::UpgradeSystem(SystemConnection(), message) ||
        !CompleteSchema(CSchema::System, SystemConnection(), message)) {
        fail(message);
        return false;
    }
    return true;
}

bool CStartup::CompleteSchema(int kind, CAdoConnection& connection, QString& message) {
    QStringList created;
    QString error;
    // kind crosses the interface as an int and is cast back to CSchema::Kind here.
    if (!CSchema::ApplyMissing(static_cast<CSchema::Kind>(kind), connection, &created, &error)) {
        message = "升级数据库失败：" + error;
        return false;
    }
    // New tables are logged comma-separated. Nothing is logged when none were missing.
    if (!created.isEmpty())
        CLog().Write("SchemaTables Created: " + created.join(','));
    return true;
}

bool CStartup::PrepareAccount(CAdoConnection& account, QString& message) {
    return CDbUpgrade::UpgradeAccount(account, message) && CompleteSchema(CSchema::Account, account, message);
}

StartupResult CStartup::PrepareSystem(IServerSetupAsker& asker) {
    const StartupResult config = ReadServerConfiguration(asker);
    if (config != StartupResult::Ok)
        return config;
    // Each step runs only after the one before it succeeded, and each has already shown its own
    // failure message.
    if (!LoadServerPaths() || !CheckSystemDatabase() || !ConnectSystemDatabase() || !UpgradeSystemDatabase())
        return StartupResult::Failed;
    return StartupResult::Ok;
}

bool CStartup::ConnectAccount(int accountId, int userId) {
    StartupHooksStruct& hooks = StartupHooksStruct::Instance();
    // Registration comes before the connection. m_registered lets Exit unregister only when this
    // happened.
    if (hooks.registerWorkstation) {
        hooks.registerWorkstation(accountId, userId);
        m_registered = true;
    }
    m_ui->ShowSplash("正在连接账套数据库……");
    m_log.Write("InitConnectAcct Begin");
    CAppState& state = CAppState::Instance();
    state.currentUserID = userId;
    state.currentAccountID = accountId;
    CAdoConnection& account = AccountConnection();
    account.SetCursorLocation(adUseClient);
    // With no hook, or for an unknown account set, the name is empty. Then, as after a failed
    // open, the upgrade and loading hooks are skipped, and ConnectAccount still returns true.
    const QString name = hooks.accountDatabaseName ? hooks.accountDatabaseName(accountId) : QString();
    if (!name.isEmpty() && ConfiguredServer().OpenDatabase(account, name)) {
        m_ui->ShowSplash("正在升级数据库...");
        QString message;
        if (!PrepareAccount(account, message)) {
            fail(message);
            return false;
        }
        if (hooks.loadAccountDescription)
            hooks.loadAccountDescription();
        if (hooks.loadLedgerLinkAndCurrencies)
            hooks.loadLedgerLinkAndCurrencies();
    }
    m_log.Write("InitConnectAcct End");
    return true;
}

StartupResult CStartup::Run() {
    if (!AcquireInstanceLock())
        return StartupResult::AlreadyRunning;
    m_log.Write("InitStart");
    const StartupResult prepared = PrepareSystem(*m_ui);
    if (prepared != StartupResult::Ok)
        return prepared;

    m_log.Write("InitLogin Begin");
    const LoginResultStruct login = m_ui->RunLogin();
    if (login.cancelled)
        return StartupResult::Cancelled;
    m_log.Write("InitLogin End");
    m_ui->ShowSplash("正在初始化...");
    // Account 0 is system management: no account set is connected, and both IDs are reset.
    if (login.accountId == 0) {
        CAppState::Instance().currentAccountID = 0;
        CAppState::Instance().currentUserID = 0;
        m_log.Write("CheckPass");
    } else if (!ConnectAccount(login.accountId, login.userId)) {
        return StartupResult::Failed;
    }

    m_log.Write("InitRes");
    m_ui->ShowSplash("正在初始化资源...");
    // A narrow screen only gets a warning; start-up carries on.
    if (m_ui->ScreenWidth() < 800)
        Prompt().Message("该系统不支持800*600以下分辨率，请重新设置分辨率。", IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
    m_log.Write("InitCmdParse");
    m_log.Write("ProcessShellCommand");
    m_log.Write("CMDIChildWnd");
    if (!m_ui->CreateMainFrame())
        return StartupResult::Failed;
    m_log.Write("LoadTitle");

    CIniFile login_ini(CAppPaths::ConfigFile("Login.Dat"));
    login_ini.Load();
    // Tips are shown while TipInfo in the SETUP section of Login.Dat is 0 or missing.
    if (login_ini.GetInt("SETUP", "TipInfo", 0) == 0)
        m_ui->ShowTips();
    const StartupHooksStruct& hooks = StartupHooksStruct::Instance();
    // The initial setting runs only for an open account set, and only when the hook reports it is
    // needed.
    if (CurrentAccountID() > 0 && hooks.needsInitialSetting && hooks.needsInitialSetting())
        m_ui->RunInitialSetting();
    m_log.Write("return TRUE");
    return StartupResult::Ok;
}

void CStartup::Exit() {
    const StartupHooksStruct& hooks = StartupHooksStruct::Instance();
    // Unregistering needs the account connection still open, so it comes before the connections
    // are closed.
    if (m_registered && AccountConnection().IsOpen() && hooks.unregisterWorkstation)
        hooks.unregisterWorkstation();
    m_registered = false;
    if (AccountConnection().IsOpen())
        AccountConnection().Close();
    if (SystemConnection().IsOpen())
        SystemConnection().Close();
    // m_lock is null when AcquireInstanceLock never ran.
    if (m_lock)
        m_lock->Unlock();
}
