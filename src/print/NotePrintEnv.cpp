/*
 * Builds the default NotePrintEnvStruct for the current user. The connection, user name, host name
 * and account name are read once. Rights, limits, approvers, printers and the clock are wrapped as
 * functions that call the account, ACL and printer classes only when the flow needs them. Conn
 * falls back to the account-set connection whenever no connection was given.
 */
#include "print/NotePrintContext.h"

#include "account/ACLInfo.h"
#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "note/PrinterInfo.h"
#include "platform/HostName.h"

NotePrintEnvStruct NotePrintEnvStruct::Current(CAdoConnection* connection) {
    NotePrintEnvStruct env;
    // The limit and approver functions capture this pointer, so the connection must outlive the
    // environment.
    env.connection = connection ? connection : &AccountConnection();
    env.userId = CurrentUserID();
    env.userName = CUserInfo(env.connection).UserName(env.userId);
    env.hostName = PavlinHostName();
    AccountStruct account;
    // The account name stays empty when no account is current or when GetAccount returns non-zero.
    if (CurrentAccountID() > 0 && CAccountInfo().GetAccount(CurrentAccountID(), account) == 0)
        env.accountName = account.acctName;
    env.hasRight = [](const QString& module, const QString& function, const QString& resource) {
        return HasRight(module, function, resource);
    };
    CAdoConnection* db = env.connection;
    env.noteLimit = [db](const QString& noteId) { return CACLInfo(db).NoteLimit(noteId); };
    const int self = env.userId;
    // Passes the caller's own ID on to UsersAboveLimit; a name is listed only once, even when
    // several rows map to it.
    env.approvers = [db, self](const QString& noteId, double amount) {
        CACLInfo acl(db);
        const int module = acl.ModuleID("NOTE");
        QStringList names;
        CUserInfo users(db);
        for (const UserLimitStruct& u :
             acl.UsersAboveLimit(module, acl.FunctionID(module, "NOTELIMIT"), noteId, amount, self)) {
            const QString name = users.UserName(u.userId);
            if (!names.contains(name))
                names << name;
        }
        return names;
    };
    env.defaultPrinter = [] { return CPrinterInfo().GetDefaultPrinter(); };
    env.driverOf = [](const QString& printer) {
        return printer.isEmpty() ? QString() : CPrinterInfo().GetDriverName(printer);
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    return env;
}

CAdoConnection& NotePrintEnvStruct::Conn() const {
    return connection ? *connection : AccountConnection();
}
