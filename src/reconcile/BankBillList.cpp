/*
 * Builds the statement window's list for one account and date range. Load reads the account, the
 * balance side from the account-set parameters and the currency name. It then derives the opening
 * balance from the stored statement opening plus every line between the account's start and the
 * day before the range. It appends an opening row, each line in the range with its running
 * balance, and a total row. Title and Heading read the side, account and range that the last Load
 * stored, so they should be called after it.
 */
#include "reconcile/BankBillList.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "reconcile/AcctBankBillInfo.h"
#include "journal/AcctCurrency.h"

namespace {

QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

CBankBillList::CBankBillList(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CBankBillList::Fail(const QString& text) {
    m_error = text;
    return false;
}

// An invalid end is open: only FROM valid gives the "greater than" text, only TO valid the "less
// than" text, and neither gives "all".
QString CBankBillList::RangeText(const QDate& from, const QDate& to) {
    if (!from.isValid() && !to.isValid())
        return QStringLiteral("日期范围：全部");
    if (!to.isValid())
        return QStringLiteral("日期范围：大于%1").arg(day(from));
    if (!from.isValid())
        return QStringLiteral("日期范围：小于%1").arg(day(to));
    return QStringLiteral("日期范围：%1-%2").arg(day(from), day(to));
}

QString CBankBillList::Title() const {
    return QStringLiteral("银行对账单") + QString::fromUtf8(m_sense.SideText());
}

QStringList CBankBillList::Heading() const {
    return {QStringLiteral("账户名称：%1%2  账号：%3").arg(m_acct.acctName, QString(), m_acct.bankAcct),
            QStringLiteral("对应总账科目：%1-%2").arg(m_acct.subjectCode, QString()),
            QStringLiteral("币种：%1").arg(m_currency), RangeText(m_from, m_to)};
}

// The direction comes from the sense and the magnitude is shown rounded, so on a debit side -250
// reads "贷" with 250; a flat direction forces 0, so a residue such as 0.000003 never shows.
BankBillListRowStruct CBankBillList::Shown(BankBillListRowStruct row, double balance) const {
    row.direction = QString::fromUtf8(m_sense.DirectionText(balance));
    row.balance = CJournalAmount::Round8(std::abs(balance));
    if (row.direction == QStringLiteral("平"))
        row.balance = 0;
    return row;
}

// Rows and error are cleared first, so after a failure Rows() is empty and ErrorText() holds the
// reason.
bool CBankBillList::Load(int acctId, const QDate& from, const QDate& to) {
    m_rows.clear();
    m_error.clear();
    m_from = from;
    m_to = to;
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, m_acct))
        return Fail(accts.ErrorText());
    CAcctParam params(m_conn, 0, true);
    m_sense = CBankBillSense::FromConverse(params.bankBillConverse);
    const bool foreign = BankBillIsForeign(m_acct, params.naturalCur);
    m_currency = AcctCurrencyName(*m_conn, m_acct);
    const QDate start = m_acct.createDate.date();
    // The range starts at the later of FROM and the account's creation day, and an invalid FROM
    // means that day, so no line before the start is ever counted.
    const QDate first = from.isValid() && from > start ? from : start;

    // What precedes the range from the start on.
    CAcctBankBillInfo bills(m_conn);
    double balance = foreign ? m_acct.fPreBankBalance : m_acct.preBankBalance;
    // Only a range starting after the account's start leaves a gap to sum, from the start to the
    // day before FIRST; on a debit side, 500 debited and 200 credited there raise the opening by
    // 300.
    if (first > start) {
        CAcctBankBillInfo::SumsStruct before;
        if (!bills.Sums({acctId, start, first.addDays(-1)}, before))
            return Fail(bills.ErrorText());
        balance += foreign ? m_sense.Amount(before.fDebit, before.fCredit)
                           : m_sense.Amount(before.debit, before.credit);
    }
    BankBillListRowStruct opening;
    opening.kind = BankBillListRowStruct::Opening;
    opening.summary = QStringLiteral("期初余额");
    m_rows << Shown(opening, balance);

    BankBillListRowStruct total;
    total.kind = BankBillListRowStruct::Total;
    total.summary = QStringLiteral("合计");
    CAcctBankBillInfo::FilterStruct f{acctId, first, to};
    const QList<BankBillRowStruct> lines = bills.List(f, {{CAcctBankBillInfo::ByAcctDate, false}});
    if (!bills.ErrorText().isEmpty())
        return Fail(bills.ErrorText());
    for (const BankBillRowStruct& b : lines) {
        BankBillListRowStruct r;
        r.id = b.line.id;
        r.date = b.line.acctDate;
        r.settleMode = b.settleModeName;
        r.settleId = b.line.settleId;
        r.summary = b.line.summary;
        r.cashier = b.line.cashier;
        r.unitName = b.unitName;
        r.debit = foreign ? b.line.fDebit : b.line.debit;
        r.credit = foreign ? b.line.fCredit : b.line.credit;
        r.checkFlag = b.line.cbCheckFlag;
        r.rectifyType = b.line.rectifyType;
        // Rounding at each step keeps floating-point drift from building up over many lines.
        balance = CJournalAmount::Round8(balance + m_sense.Amount(r.debit, r.credit));
        total.debit += r.debit;
        total.credit += r.credit;
        m_rows << Shown(r, balance);
    }
    total.debit = CJournalAmount::Round8(total.debit);
    total.credit = CJournalAmount::Round8(total.credit);
    // The total row carries the closing balance: the balance after the last line, or the opening
    // one when the range has no lines.
    m_rows << Shown(total, balance);
    return true;
}
