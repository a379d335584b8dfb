#include "journal/JournalYearClose.h"

#include "account/AccountInfo.h"
#include "account/YearClose.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"

namespace {

// The same periods a year later; a period ending on its month's last day ends on that month's last day,
// so that February follows leap years.
QList<CAcctPeriod::Range> nextYear(const QList<CAcctPeriod::Range>& ranges) {
    QList<CAcctPeriod::Range> out;
    for (const CAcctPeriod::Range& r : ranges) {
        const QDate end = r.second.addYears(1);
        const bool monthEnd = r.second.day() == r.second.daysInMonth();
        const QDate newEnd = monthEnd ? QDate(end.year(), end.month(), end.daysInMonth()) : end;
        out << CAcctPeriod::Range(out.isEmpty() ? r.first.addYears(1) : out.last().second.addDays(1), newEnd);
    }
    return out;
}

bool movePeriods(const YearCloseContextStruct& context, QDate& newStart, QString& error) {
    CAdoConnection& db = *context.successor;
    QList<CAcctPeriod::Range> ranges;
    CAcctPeriod periods(&db);
    // A set whose journals were never opened has no periods yet: the successor gets its natural months.
    if (!db.HasRows("SELECT ID FROM CN_AcctPeriod")) {
        const int year = context.system ? CAccountInfo(context.system).AccountYear(context.newId) : 0;
        newStart = QDate(year, 1, 1);
        return year <= 0 || periods.CreateNatural(year);
    }
    if (!periods.LoadAll(ranges)) {
        error = periods.ErrorText();
        return false;
    }
    ranges = nextYear(ranges);
    newStart = ranges.first().first;
    if (!db.Execute("DELETE FROM CN_AcctPeriod"))
        return false;
    for (int i = 0; i < ranges.size(); ++i) {
        if (!db.Execute(
                "INSERT INTO CN_AcctPeriod (ID,DateBegin,DateEnd) VALUES (?,?,?)",
                {i + 1, CAcctPeriod::DateText(ranges[i].first), CAcctPeriod::DateText(ranges[i].second)}))
            return false;
    }
    return true;
}

// Book balances at year end, before any row goes: opening balance and every entry from the start on
// (rows dated before the start are inside the opening balance).
bool carryBalances(CAdoConnection& db, const QDate& newStart) {
    for (const AcctInfoStruct& a :
         CAcctInfo(&db).ListOfTypes({AcctInfoStruct::Cash, AcctInfoStruct::Bank, AcctInfoStruct::Fiscal})) {
        const QVariantList params{a.id, JournalDayText(a.createDate.date())};
        const QString where =
            QStringLiteral(" FROM CN_AcctBook WHERE AcctID=? AND AcctType<>2 AND IsDelete<>1 "
                           "AND AcctDate>=?");
        const double local = db.QueryDouble("SELECT COALESCE(SUM(Debit-Credit),0)" + where, params);
        const double foreign = db.QueryDouble("SELECT COALESCE(SUM(FDebit-FCredit),0)" + where, params);
        if (!db.Execute(
                "UPDATE CN_AcctInfo SET PreBalance=?, FPreBalance=?, PreDebit=0, PreCredit=0, "
                "FPreDebit=0, FPreCredit=0, CreateDate=?, Period=CASE WHEN Period>0 THEN 1 ELSE 0 END "
                "WHERE ID=?",
                {a.preBalance + local, a.fPreBalance + foreign, JournalDayText(newStart), a.id}))
            return false;
    }
    return true;
}

bool dropSettledRows(CAdoConnection& db) {
    QStringList batch = {
        // Kept: the bank journal's live entries that the statement has not matched.
        "DELETE FROM CN_AcctBook WHERE AcctType<>2 AND NOT (AcctType=1 AND IsDelete=0 AND RectifyType=0 AND "
        "CBCheckFlag=0 AND AcctID IN (SELECT ID FROM CN_AcctInfo WHERE AcctType=1))",
        "UPDATE CN_AcctBook SET Period=0 WHERE AcctType<>2",
        "DELETE FROM CN_AcctBookInnerRelate WHERE JobID IN (SELECT r.JobID FROM CN_AcctBookInnerRelate r "
        "WHERE "
        "NOT EXISTS (SELECT 1 FROM CN_AcctBook b WHERE b.ID=r.AcctBookID))",
        "DELETE FROM CN_CARelate WHERE NOT EXISTS (SELECT 1 FROM CN_AcctBook b WHERE "
        "b.ID=CN_CARelate.CashID)",
        "DELETE FROM CN_CashCheck",
    };
    if (db.TableExists(QStringLiteral("CN_NoteLinkage")))
        batch << "UPDATE CN_NoteLinkage SET AcctBookID=0 WHERE AcctBookID>0 AND NOT EXISTS (SELECT 1 FROM "
                 "CN_AcctBook b WHERE b.ID=CN_NoteLinkage.AcctBookID)";
    for (const QString& sql : batch) {
        if (!db.Execute(sql))
            return false;
    }
    return true;
}

// The statement balance that the books and the remaining opening items call for.
bool balanceStatements(CAdoConnection& db) {
    CAcctInfo accts(&db);
    const bool bankCredit = CAcctParam(&db).IntValue(QStringLiteral("BankBillConverse")) == 1;
    for (const AcctInfoStruct& a :
         accts.ListOfTypes({AcctInfoStruct::Cash, AcctInfoStruct::Bank, AcctInfoStruct::Fiscal})) {
        const double local = accts.OpeningDifference(a, true, bankCredit);
        const double foreign = accts.OpeningDifference(a, false, bankCredit);
        if (!db.Execute("UPDATE CN_AcctInfo SET PreBankBalance=?, FPreBankBalance=? WHERE ID=?",
                        {a.preBankBalance + local, a.fPreBankBalance + foreign, a.id}))
            return false;
    }
    return true;
}

} // namespace

bool CJournalYearClose::CarryForward(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& db = *context.successor;
    if (!db.TableExists(QStringLiteral("CN_AcctInfo")))
        return true; // an account set without journals
    CDbTransaction tx(db);
    QDate newStart;
    bool ok = tx.IsActive() && movePeriods(context, newStart, error);
    // Without periods and without the successor's year there is no new start to carry to.
    if (ok && newStart.isValid())
        ok = carryBalances(db, newStart) && dropSettledRows(db) && balanceStatements(db);
    ok = ok && tx.Commit();
    if (!ok && error.isEmpty())
        error = QStringLiteral("结转日记账失败：") + db.ErrorText();
    return ok;
}
