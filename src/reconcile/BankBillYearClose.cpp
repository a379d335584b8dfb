/*
 * Carries the statement forward on the successor database in one transaction: settled lines are
 * removed first, then each bank account's statement opening balance is adjusted. A database
 * without CN_AcctInfo is left as is and reported as success.
 */
#include "reconcile/BankBillYearClose.h"

#include "account/YearClose.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"

namespace {

bool dropSettledLines(CAdoConnection& db) {
    // Order matters: matches whose journal entry is gone are removed first, so their ticked
    // statement lines count as unmatched and go in the second statement; the third drops matches
    // left pointing at removed lines, and the lines that remain are set to period 0.
    const QStringList batch = {
        // A match whose journal entry is gone is over; its lines are settled.
        "DELETE FROM CN_CBRelate WHERE NOT EXISTS (SELECT 1 FROM CN_AcctBook b WHERE "
        "b.ID=CN_CBRelate.CashID)",
        "DELETE FROM CN_AcctBook WHERE AcctType=2 AND (IsDelete=1 OR RectifyType<>0 OR (CBCheckFlag=1 AND "
        "NOT "
        "EXISTS (SELECT 1 FROM CN_CBRelate r WHERE r.BankID=CN_AcctBook.ID)))",
        "DELETE FROM CN_CBRelate WHERE NOT EXISTS (SELECT 1 FROM CN_AcctBook b WHERE "
        "b.ID=CN_CBRelate.BankID)",
        "UPDATE CN_AcctBook SET Period=0 WHERE AcctType=2",
    };
    for (const QString& sql : batch) {
        if (!db.Execute(sql))
            return false;
    }
    return true;
}

bool balanceStatements(CAdoConnection& db) {
    CAcctInfo accts(&db);
    const bool bankCredit = CAcctParam(&db).IntValue(QStringLiteral("BankBillConverse")) == 1;
    for (const AcctInfoStruct& a : accts.ListOfTypes({AcctInfoStruct::Bank})) {
        // Each difference is added to the stored balance, local and foreign separately, on the
        // side the account set uses.
        const double local = accts.OpeningDifference(a, true, bankCredit);
        const double foreign = accts.OpeningDifference(a, false, bankCredit);
        if (!db.Execute("UPDATE CN_AcctInfo SET PreBankBalance=?, FPreBankBalance=? WHERE ID=?",
                        {a.preBankBalance + local, a.fPreBankBalance + foreign, a.id}))
            return false;
    }
    return true;
}

} // namespace

bool CBankBillYearClose::CarryForward(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& db = *context.successor;
    if (!db.TableExists(QStringLiteral("CN_AcctInfo")))
        return true; // an account set without journals
    CDbTransaction tx(db);
    // Commit is reached only when the transaction started and every step succeeded.
    const bool ok = tx.IsActive() && dropSettledLines(db) && balanceStatements(db) && tx.Commit();
    if (!ok)
        error = QStringLiteral("结转银行对账单失败：") + db.ErrorText();
    return ok;
}
