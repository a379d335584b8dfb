/*
 * Keeps the process-wide hook set. By default only the account database name is filled in, looked
 * up in the CN_Account row of the system database.
 */
#include "app/StartupHooks.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

namespace {
QString defaultDatabaseName(int accountId) {
    CAdoRecordSet rs(&SystemConnection());
    if (!rs.Open("SELECT ID, AcctYear FROM CN_Account WHERE ID=?", {accountId}) || rs.IsEOF())
        return QString();
    int year = 0;
    rs.GetValue("AcctYear", year);
    // For account 5 with AcctYear 10 the name is "Pavlin_005_10". A failed query or a missing row
    // gives an empty name.
    return QString::asprintf("Pavlin_%.3d_%d", accountId, year);
}
} // namespace

StartupHooksStruct& StartupHooksStruct::Instance() {
    // The other six hooks start empty until a subsystem sets them.
    static StartupHooksStruct hooks{defaultDatabaseName, {}, {}, {}, {}, {}, {}};
    return hooks;
}
