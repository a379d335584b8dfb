/*
 * Builds the signed-in user's context and answers its right checks and its connection.
 */
#include "register/RegisterContext.h"

#include "account/ACLInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"

RegisterContext RegisterContext::Current(CAdoConnection* connection) {
    RegisterContext c;
    c.connection = connection ? connection : &AccountConnection();
    c.userId = CurrentUserID();
    c.userName = CUserInfo(c.connection).UserName(c.userId);
    // Wraps the global HasRight, so a copied context can have its rule replaced.
    c.hasRight = [](const QString& module, const QString& function, const QString& resource) {
        return HasRight(module, function, resource);
    };
    return c;
}

bool RegisterContext::Can(const QString& function, const QString& resource) const {
    return CanIn(QStringLiteral("NOTEMANAGE"), function, resource);
}

bool RegisterContext::CanIn(const QString& module, const QString& function, const QString& resource) const {
    // A context without a right test grants every right.
    return !hasRight || hasRight(module, function, resource);
}

CAdoConnection& RegisterContext::Conn() const {
    // A null connection again means the account-set connection.
    return connection ? *connection : AccountConnection();
}
