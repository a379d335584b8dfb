/*
 * Builds the default context from the application state and answers right checks through the
 * context's own hasRight function, so a caller can replace the user, the connection or the right
 * test.
 */
#include "journal/JournalContext.h"

#include "account/ACLInfo.h"
#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"

JournalContext JournalContext::Current(CAdoConnection* connection) {
    JournalContext c;
    c.connection = connection ? connection : &AccountConnection();
    c.userId = CurrentUserID();
    c.userName = CUserInfo(c.connection).UserName(c.userId);
    // The year stays 0 when no account set is current.
    if (CurrentAccountID() > 0)
        c.year = CAccountInfo().AccountYear(CurrentAccountID());
    c.hasRight = [](const QString& module, const QString& function, const QString& resource) {
        return HasRight(module, function, resource);
    };
    return c;
}

bool JournalContext::Can(const QString& function, const QString& resource) const {
    return CanIn(QStringLiteral("ACCT"), function, resource);
}

bool JournalContext::CanIn(const QString& module, const QString& function, const QString& resource) const {
    // An empty hasRight grants every right, so a hand-built context that sets no test is
    // unrestricted.
    return !hasRight || hasRight(module, function, resource);
}

CAdoConnection& JournalContext::Conn() const {
    // A default-constructed context has a null connection, so the account-set connection is used.
    return connection ? *connection : AccountConnection();
}
