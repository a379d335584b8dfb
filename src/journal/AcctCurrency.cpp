/*
 * Resolves an account's currency id through up to three fallbacks and reads its name from
 * CN_CurType.
 */
#include "journal/AcctCurrency.h"

#include "db/AdoConnection.h"
#include "journal/AcctInfoStruct.h"
#include "journal/AcctParam.h"

QString AcctCurrencyName(CAdoConnection& conn, const AcctInfoStruct& acct) {
    int id = acct.currencyId;
    if (id == 0)
        id = CAcctParam(&conn).IntValue(QStringLiteral("NaturalCur"));
    // This also covers an unset NaturalCur (0); the smallest ID in CN_CurType is then used.
    if (id == 0)
        id = conn.QueryLong(QStringLiteral("SELECT MIN(ID) FROM CN_CurType"));
    return conn.QueryString(QStringLiteral("SELECT CurTypeName FROM CN_CurType WHERE ID=?"), {id});
}
