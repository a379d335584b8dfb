#pragma once

#include <QString>
#include <functional>

class CAdoConnection;

// Who works on which database: the flows of the register take it, so that tests and the command line
// can act as any user. By default: the account-set connection, the current user and HasRight.
struct RegisterContext {
    using RightTest =
        std::function<bool(const QString& module, const QString& function, const QString& resource)>;
    CAdoConnection* connection = nullptr;
    int userId = 0;
    QString userName;
    RightTest hasRight;

    // The current user's context on CONNECTION (the account-set connection when null).
    static RegisterContext Current(CAdoConnection* connection = nullptr);
    // A right of module "NOTEMANAGE" / of another module.
    bool Can(const QString& function, const QString& resource = QString()) const;
    bool CanIn(const QString& module, const QString& function, const QString& resource = QString()) const;
    CAdoConnection& Conn() const;
};
