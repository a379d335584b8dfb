/*
 * Gates and stores single statement lines of a bank account. MayEdit needs the account to load,
 * the ACCTBANKBILL right on it and no freeze. MayEditLine adds that the line is unreconciled and
 * not a reversal. Save runs those gates, then Check, then SetAmounts and the period, before adding
 * or updating. Delete and Reverse gate each line through MayEditLine, while CancelReversal uses
 * only MayEdit. Refusals show warnings and storage failures show errors.
 */
#include "reconcile/BankBillFlow.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "reconcile/BankBillSense.h"

CBankBillFlow::CBankBillFlow(const JournalContext& context) : m_ctx(context) {}

bool CBankBillFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

bool CBankBillFlow::MayEdit(int acctId) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    // The right is checked with the account ID as its object, so it is granted per account.
    if (!m_ctx.Can(QStringLiteral("ACCTBANKBILL"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有编辑的权限。"));
    if (a.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结。"));
    return true;
}

// Fills LINE from the store as it checks; Save relies on this to keep the stored account.
bool CBankBillFlow::MayEditLine(int id, AcctBookStruct& line) {
    CAcctBankBillInfo bills(&m_ctx.Conn());
    if (!bills.Load(id, line))
        return Refuse(bills.ErrorText());
    if (!MayEdit(line.acctId))
        return false;
    // A reconciled line would leave its match rows behind; a reversed one its partner.
    if (line.cbCheckFlag != 0 || line.rectifyType != AcctBookStruct::Plain)
        return Refuse(QStringLiteral("不能修改已对账或冲账的对账单。"));
    return true;
}

bool CBankBillFlow::IsForeign(const AcctInfoStruct& acct) {
    // The natural currency is read from the parameters on every call.
    return BankBillIsForeign(acct, CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("NaturalCur")));
}

// Falls back to 1 when the query fails, when no currency has that ID, and when its stored rate is
// zero or negative.
double CBankBillFlow::Rate(int currencyId) {
    CAdoRecordSet rs(&m_ctx.Conn());
    if (!rs.Open(QStringLiteral("SELECT ExchangeRate FROM CN_CurType WHERE ID=?"), {currencyId}) ||
        rs.IsEOF())
        return 1;
    const double rate = rs.Value(0).toDouble();
    return rate > 0 ? rate : 1;
}

AcctBookStruct CBankBillFlow::NewLine(int acctId, const QDate& date) {
    // Amounts stay at their defaults; SetAmounts or the editor fills them later.
    AcctBookStruct l;
    l.acctId = acctId;
    l.acctType = AcctBookStruct::StatementLine;
    l.acctDate = date;
    l.period = CAcctPeriod(&m_ctx.Conn()).PeriodOf(date);
    l.cashier = m_ctx.userName;
    return l;
}

void CBankBillFlow::SetAmounts(AcctBookStruct& l) {
    AcctInfoStruct a;
    const bool foreign = CAcctInfo(&m_ctx.Conn()).Load(l.acctId, a) && IsForeign(a);
    ApplyRate(l, foreign, foreign ? Rate(a.currencyId) : 1);
}

// For a foreign line, the F columns are rounded by ToFen first and the local ones derived from
// them. For example, an F debit of 12.5 at rate 7.1 gives a debit of ToFen(88.75).
void CBankBillFlow::ApplyRate(AcctBookStruct& l, bool foreign, double rate) {
    if (foreign) {
        l.exchangeRate = rate;
        l.fDebit = CJournalAmount::ToFen(l.fDebit);
        l.fCredit = CJournalAmount::ToFen(l.fCredit);
        l.debit = CJournalAmount::ToFen(l.fDebit * l.exchangeRate);
        l.credit = CJournalAmount::ToFen(l.fCredit * l.exchangeRate);
    } else {
        // A local line gets rate 1 whatever RATE says; the local amounts are rounded and copied
        // into the F columns.
        l.exchangeRate = 1;
        l.debit = l.fDebit = CJournalAmount::ToFen(l.debit);
        l.credit = l.fCredit = CJournalAmount::ToFen(l.credit);
    }
}

// Returns the first failed rule in order: the account loads, a date is given, the date is not
// before creation, exactly one side is nonzero.
QString CBankBillFlow::Check(const AcctBookStruct& l) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(l.acctId, a))
        return accts.ErrorText();
    if (!l.acctDate.isValid())
        return QStringLiteral("请输入日期。");
    // Lines before the start are the opening items, entered with the account's opening data.
    if (l.acctDate < a.createDate.date())
        return QStringLiteral("对账单日期不能早于账户“%1”的建账日期。").arg(a.acctName);
    const bool foreign = IsForeign(a);
    // A side counts as zero when AtMost(amount, 0, 0.000001) holds; a foreign account is judged by
    // its F columns.
    const bool d = !CJournalAmount::AtMost(foreign ? l.fDebit : l.debit, 0, 0.000001);
    const bool c = !CJournalAmount::AtMost(foreign ? l.fCredit : l.credit, 0, 0.000001);
    // Both zero and both nonzero are refused, so every line is either a receipt or a payment.
    if (d == c)
        return QStringLiteral("借贷金额不能全为零或全不为零。");
    return {};
}

bool CBankBillFlow::Save(AcctBookStruct& l) {
    if (l.id > 0) {
        AcctBookStruct before;
        if (!MayEditLine(l.id, before))
            return false;
        // An existing line keeps its stored account even if the caller changed acctId.
        l.acctId = before.acctId;
    } else if (!MayEdit(l.acctId)) {
        return false;
    }
    // The type is forced before Check, so Save stores only statement lines.
    l.acctType = AcctBookStruct::StatementLine;
    if (const QString refusal = Check(l); !refusal.isEmpty())
        return Refuse(refusal);
    SetAmounts(l);
    l.period = CAcctPeriod(&m_ctx.Conn()).PeriodOf(l.acctDate);
    CAcctBankBillInfo bills(&m_ctx.Conn());
    // Update reports success as a bool; Add reports it as a new ID greater than zero.
    const bool ok = l.id > 0 ? bills.Update(l) : bills.Add(l) > 0;
    if (!ok)
        Prompt().Message(bills.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return ok;
}

int CBankBillFlow::Delete(const QList<int>& ids) {
    if (ids.isEmpty())
        return 0;
    // Declining returns -1 before any line is examined.
    if (Prompt().Question(QStringLiteral("是否确认要删除选择的对账单？"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return -1;
    CAcctBankBillInfo bills(&m_ctx.Conn());
    int done = 0;
    for (int id : ids) {
        AcctBookStruct line;
        if (!MayEditLine(id, line))
            continue;
        if (!bills.Delete(id)) {
            Prompt().Message(bills.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            // A failed delete stops the loop and returns the count reached so far.
            return done;
        }
        ++done;
    }
    return done;
}

int CBankBillFlow::Reverse(int id, const QDate& date, const QString& text) {
    AcctBookStruct line;
    if (!MayEditLine(id, line))
        return 0;
    CAcctBankBillInfo bills(&m_ctx.Conn());
    // The reversing line takes DATE, TEXT and the current user; a result of 0 or below shows the
    // store's error.
    const int r = bills.Reverse(id, date, text, m_ctx.userName);
    if (r <= 0)
        Refuse(bills.ErrorText());
    return r;
}

bool CBankBillFlow::CancelReversal(int id) {
    CAcctBankBillInfo bills(&m_ctx.Conn());
    AcctBookStruct line;
    if (!bills.Load(id, line))
        return Refuse(bills.ErrorText());
    if (!MayEdit(line.acctId))
        return false;
    // MayEditLine is not used here because it refuses any line whose rectifyType is not Plain. A
    // failed cancel shows the store's error and returns false.
    return bills.CancelReversal(id) || Refuse(bills.ErrorText());
}
