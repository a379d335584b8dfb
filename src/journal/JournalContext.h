#pragma once

#include <QString>
#include <functional>

class CAdoConnection;

// Who works on which account set: the journal flows take it, so that tests and the command line can act as
// any user. By default: the account-set connection, the current user and HasRight.
struct JournalContext {
    using RightTest =
        std::function<bool(const QString& module, const QString& function, const QString& resource)>;
    CAdoConnection* connection = nullptr;
    int userId = 0;
    QString userName;
    int year = 0; // the account set's year (its natural periods); 0 unknown
    RightTest hasRight;

    static JournalContext Current(CAdoConnection* connection = nullptr);
    // A right of module "ACCT" / of another module; RESOURCE is an account ID for per-account rights.
    bool Can(const QString& function, const QString& resource = QString()) const;
    bool CanIn(const QString& module, const QString& function, const QString& resource = QString()) const;
    CAdoConnection& Conn() const;
};
