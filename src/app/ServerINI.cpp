/*
 * Makes sure Server.Dat exists, asking for the settings on first use. It loads the file and,
 * unless skipTest is set, tries to open the server's maintenance database. On failure it shows why
 * and asks once more. AskAndSave is the only place that sets m_terminated, so a cancel in either
 * ask leaves Terminated() true.
 */
#include "app/ServerINI.h"

#include "app/ServerSetupAsker.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "platform/Prompt.h"

CServerINI::CServerINI(bool skipTest, IServerSetupAsker& asker) {
    if (!ServerConfigStruct::FileExists()) {
        Prompt().Message("首次使用请先配置数据库连接参数。", IPrompt::DefaultCaption(),
                         PromptIcon::Information);
        m_config = ServerConfigStruct();
        // A cancel here returns before loading, leaving m_config at its defaults.
        if (!AskAndSave(asker))
            return;
    }
    // Read back from the file even right after saving.
    m_config = ServerConfigStruct::Load();
    if (skipTest)
        return;
    QString errorText;
    if (TestConnection(m_config, &errorText))
        return;
    Prompt().Message(FailureMessage(errorText), IPrompt::DefaultCaption(), PromptIcon::Warning);
    // The connection is not tested again in this run: the user's new values are taken as they are.
    AskAndSave(asker);
}

bool CServerINI::AskAndSave(IServerSetupAsker& asker) {
    if (!asker.AskServerSetup(m_config)) {
        m_terminated = true;
        return false;
    }
    // Forced to match what Save writes in any case.
    m_config.port = 1344;
    m_config.Save();
    return true;
}

QString CServerINI::FailureMessage(const QString& errorText) {
    // "Native: 6" must not match "Native: 60…": the number ends at the comma of the error line.
    if (errorText.contains(QString("Native: %1,").arg(kNativeServerUnreachable)))
        return "数据库服务器不存在。\n请检查数据库是否启动或重新配置数据库连接参数。";
    if (errorText.contains(QString("Native: %1,").arg(kNativeLoginRefused)))
        return "数据库登录用户名或密码错误。\n请检查数据库账号或重新配置数据库连接参数。";
    return QString("数据库连接失败。请重新配置数据库连接参数。\n%1").arg(errorText);
}

bool CServerINI::TestConnection(const ServerConfigStruct& config, QString* errorText) {
    // A connection used only for the test. The error text is read before Close, and the connection
    // is closed on both outcomes.
    CAdoConnection connection;
    connection.CreateConnection();
    CDbServer server(config.server, config.user, config.password, config.Integrated());
    const bool ok = server.OpenMaster(connection);
    if (!ok && errorText)
        *errorText = connection.ErrorText();
    connection.Close();
    return ok;
}
