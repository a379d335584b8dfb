/*
 * Gathers the running session's status texts from the app state, the account and user data, the
 * host name and the server configuration, and formats them for the status bar.
 */
#include "shell/SessionStatus.h"

#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "db/ConnectionText.h"
#include "platform/HostName.h"

SessionStatusStruct SessionStatusStruct::Current() {
    SessionStatusStruct status;
    const int accountId = CurrentAccountID();
    // Without an account set, or when the account cannot be read, company and account set stay
    // empty and Texts leaves them out.
    if (accountId > 0) {
        AccountStruct account;
        if (CAccountInfo().GetAccount(accountId, account) == 0) {
            status.company = account.unitName;
            status.accountSet =
                QString("[%1] %2 %3年").arg(account.number, account.acctName).arg(account.acctYear);
        }
        status.user =
            CurrentUserID() == 0 ? QStringLiteral("系统管理员") : CUserInfo().UserName(CurrentUserID());
    } else {
        status.user = QStringLiteral("系统管理员");
    }
    status.workstation = PavlinHostName();
    status.database = DatabaseText(CAppState::Instance().serverConfig.server);
    return status;
}

QStringList SessionStatusStruct::Texts() const {
    QStringList texts;
    if (!company.isEmpty())
        texts << QString("单位：%1").arg(company);
    if (!accountSet.isEmpty())
        texts << QString("账套：%1").arg(accountSet);
    texts << QString("用户：%1").arg(user) << QString("站点：%1").arg(workstation)
          << QString("数据库：%1").arg(database);
    return texts;
}

QString SessionStatusStruct::DatabaseText(const QString& server) {
    // An embedded server is named as such and has no host or port.
    if (IsEmbeddedServer(server))
        return QStringLiteral("嵌入式数据库");
    ConnectionTextStruct text;
    text.server = server;
    // Other servers are shown by the host and port that ConnectionTextStruct parses from the
    // server text.
    return QString("PostgreSQL %1:%2").arg(text.Host()).arg(text.Port());
}
