/*
 * Computes one account's bank reconciliation figures up to a cutoff day from CN_AcctBook, and
 * lists its unreconciled rows. Rows with AcctType=2 are bank statement lines and the others are
 * journal entries. Compute gets each figure from its own SUM query through Sum, which chains an ok
 * flag: the first failure keeps its error and later queries are skipped. Items reads
 * CN_AcctBookView row by row. Both use the foreign-currency columns when BankBillIsForeign says
 * so, and both report failures into m_error through Fail.
 */
#include "reconcile/AcctBAInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "reconcile/BankBillSense.h"

// Combines two sets of figures field by field, rounding each sum with Round8.
void BAFiguresStruct::Add(const BAFiguresStruct& o) {
    bookBalance = CJournalAmount::Round8(bookBalance + o.bookBalance);
    bookAdd = CJournalAmount::Round8(bookAdd + o.bookAdd);
    bookSub = CJournalAmount::Round8(bookSub + o.bookSub);
    bookAdjusted = CJournalAmount::Round8(bookAdjusted + o.bookAdjusted);
    bankBalance = CJournalAmount::Round8(bankBalance + o.bankBalance);
    bankAdd = CJournalAmount::Round8(bankAdd + o.bankAdd);
    bankSub = CJournalAmount::Round8(bankSub + o.bankSub);
    bankAdjusted = CJournalAmount::Round8(bankAdjusted + o.bankAdjusted);
}

CAcctBAInfo::CAcctBAInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

// Takes the connection's error text; the overload below takes a given text. Both return false, so
// callers can write return Fail(...).
bool CAcctBAInfo::Fail() {
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctBAInfo::Fail(const QString& text) {
    m_error = text;
    return false;
}

// expression and where are spliced into the SQL text; only values go through params. Once ok is
// false, no query runs and 0 is returned. COALESCE turns an empty set into 0, so having no
// matching rows is not a failure.
double CAcctBAInfo::Sum(const QString& expression, const QString& where, const QVariantList& params,
                        bool& ok) {
    CAdoRecordSet rs(m_conn);
    if (!ok ||
        !rs.Open("SELECT COALESCE(SUM(" + expression + "),0) FROM CN_AcctBook WHERE " + where, params) ||
        rs.IsEOF()) {
        if (ok)
            Fail();
        ok = false;
        return 0;
    }
    return rs.Value(0).toDouble();
}

bool CAcctBAInfo::Compute(int acctId, const QDate& cutoff, BAFiguresStruct& f,
                          const QList<BookConditionStruct>& extra) {
    // Reset so nothing is left over from an earlier call.
    f = {};
    AcctInfoStruct acct;
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, acct))
        return Fail(accts.ErrorText());
    CAcctParam params(m_conn, 0, true);
    const bool foreign = BankBillIsForeign(acct, params.naturalCur);
    const CBankBillSense sense = CBankBillSense::FromConverse(params.bankBillConverse);
    const QString debit = foreign ? QStringLiteral("FDebit") : QStringLiteral("Debit");
    const QString credit = foreign ? QStringLiteral("FCredit") : QStringLiteral("Credit");
    const QString bookAmount = debit + '-' + credit;
    // When the statement is on the credit side, its lines count credit minus debit, receipts come
    // from credit and payments from debit. Journal entries always count debit minus credit.
    const QString lineAmount = sense.CreditSide() ? credit + '-' + debit : bookAmount;
    const QString receipt = sense.CreditSide() ? credit : debit;
    const QString payment = sense.CreditSide() ? debit : credit;
    const QVariant start = JournalDayText(acct.createDate.date());
    // The day after the cutoff, used with AcctDate<?, so every time on the cutoff day itself is
    // included.
    const QVariant end = JournalDayText(cutoff.addDays(1));

    // Ends in AND so each use appends one more condition; acctId and end always bind first.
    const QString base = QStringLiteral("AcctID=? AND IsDelete<>1 AND AcctDate<? AND ");
    QVariantList unreconciledParams{acctId, end};
    // %1 is filled later with "=2" or "<>2". BookConditionSql appends the extra conditions and
    // adds their values after acctId and end, so the same list fits both fillings.
    const QString unreconciled = base + QStringLiteral("RectifyType=0 AND CBCheckFlag=0 AND AcctType%1") +
                                 BookConditionSql(extra, unreconciledParams);
    bool ok = true;
    // Journal entries and statement lines dated from the account's creation day to the cutoff;
    // they are added to the opening book and bank balances.
    const double entries = Sum(bookAmount, base + "AcctDate>=? AND AcctType<>2", {acctId, end, start}, ok);
    const double lines = Sum(lineAmount, base + "AcctDate>=? AND AcctType=2", {acctId, end, start}, ok);
    // Entries ticked with no match row: the statement holds nothing for them, so the bank side counts them.
    const double oneSided = Sum(bookAmount,
                                base + "AcctType<>2 AND CBCheckFlag=1 AND NOT EXISTS (SELECT 1 FROM "
                                       "CN_CBRelate r WHERE r.CashID=CN_AcctBook.ID)",
                                {acctId, end}, ok);
    // The book side is adjusted by unreconciled statement lines: receipts add and payments
    // subtract. The bank side is adjusted by unreconciled journal entries through plain debit and
    // credit.
    f.bookAdd = Sum(receipt, unreconciled.arg(QStringLiteral("=2")), unreconciledParams, ok);
    f.bookSub = Sum(payment, unreconciled.arg(QStringLiteral("=2")), unreconciledParams, ok);
    f.bankAdd = Sum(debit, unreconciled.arg(QStringLiteral("<>2")), unreconciledParams, ok);
    f.bankSub = Sum(credit, unreconciled.arg(QStringLiteral("<>2")), unreconciledParams, ok);
    if (!ok)
        return false;
    f.bookBalance = CJournalAmount::Round8((foreign ? acct.fPreBalance : acct.preBalance) + entries);
    f.bankBalance =
        CJournalAmount::Round8((foreign ? acct.fPreBankBalance : acct.preBankBalance) + lines + oneSided);
    f.bookAdd = CJournalAmount::Round8(f.bookAdd);
    f.bookSub = CJournalAmount::Round8(f.bookSub);
    f.bankAdd = CJournalAmount::Round8(f.bankAdd);
    f.bankSub = CJournalAmount::Round8(f.bankSub);
    // For example, a book balance of 1000 with an unreconciled receipt of 200 and a payment of 50
    // gives 1000 + 200 - 50 = 1150.
    f.bookAdjusted = CJournalAmount::Round8(f.bookBalance + f.bookAdd - f.bookSub);
    f.bankAdjusted = CJournalAmount::Round8(f.bankBalance + f.bankAdd - f.bankSub);
    return true;
}

bool CAcctBAInfo::Items(int acctId, const QDate& cutoff, bool statement, QList<BankVerifyRowStruct>& rows,
                        const QList<BookConditionStruct>& extra) {
    rows.clear();
    AcctInfoStruct acct;
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, acct))
        return Fail(accts.ErrorText());
    CAcctParam params(m_conn, 0, true);
    const bool foreign = BankBillIsForeign(acct, params.naturalCur);
    // The extra conditions' values are appended after the two fixed ones, matching the order of
    // the placeholders in the SQL.
    QVariantList binds{acctId, JournalDayText(cutoff.addDays(1))};
    const QString sql =
        QStringLiteral("SELECT * FROM CN_AcctBookView WHERE AcctID=? AND IsDelete<>1 AND AcctDate<? "
                       "AND RectifyType=0 AND CBCheckFlag=0 AND AcctType") +
        (statement ? QStringLiteral("=2") : QStringLiteral("<>2")) + BookConditionSql(extra, binds) +
        QStringLiteral(" ORDER BY AcctDate ASC, ID ASC");
    const QDate start = acct.createDate.date();
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(sql, binds))
        return Fail();
    for (; !rs.IsEOF(); rs.MoveNext()) {
        BankVerifyRowStruct r;
        r.id = rs.Value(QStringLiteral("ID")).toInt();
        r.side = statement ? BankVerifyRowStruct::Statement : BankVerifyRowStruct::Journal;
        QDateTime date;
        // Read as a date-time; only the date part is kept.
        rs.GetValue(QStringLiteral("AcctDate"), date);
        r.date = date.date();
        r.settleTypeId = rs.Value(QStringLiteral("SettleTypeID")).toInt();
        r.settleMode = rs.Value(QStringLiteral("SettleModeName")).toString();
        r.settleId = rs.Value(QStringLiteral("SettleID")).toString();
        r.summary = rs.Value(QStringLiteral("Summary")).toString();
        r.unitName = rs.Value(QStringLiteral("UnitName")).toString();
        r.debit = rs.Value(foreign ? QStringLiteral("FDebit") : QStringLiteral("Debit")).toDouble();
        r.credit = rs.Value(foreign ? QStringLiteral("FCredit") : QStringLiteral("Credit")).toDouble();
        // Unlike Compute, there is no lower date bound here, so rows dated before the account's
        // creation are listed too and flagged as opening.
        r.opening = r.date < start;
        rows << r;
    }
    return true;
}
