/*
 * Runs the steps of entering a journal entry. MayAdd and MayEdit gate the dialogs, and NewEntry
 * builds a fresh entry. Save loads the stored state, checks that the entry may still change, runs
 * Check, then SetAmounts, Number with the earlier state, and Store. SavePair does the same for two
 * entries and writes both, plus their pair link, in one transaction. Methods returning bool show
 * their refusal through Prompt, while Check and AccountRefusal return the text instead. Each
 * helper opens its own account or parameter reader on the context's connection, so every call
 * reads current values.
 */
#include "journal/AcctBookEntryFlow.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/CashWordInfo.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"

#include <utility>

CAcctBookEntryFlow::CAcctBookEntryFlow(const JournalContext& context) : m_ctx(context) {}

// It always returns false, so callers can write return Refuse(...).
bool CAcctBookEntryFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// The checks run in this order: account load, then permission, then freeze. The first failure is
// the only one shown.
bool CAcctBookEntryFlow::MayAdd(int acctId) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有编辑该账户的权限。"));
    if (a.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结，不能增加。"));
    return true;
}

bool CAcctBookEntryFlow::MayEdit(int entryId) {
    CAcctBookInfo book(&m_ctx.Conn());
    AcctBookStruct e;
    if (!book.Load(entryId, e))
        return Refuse(book.ErrorText());
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(e.acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(e.acctId)))
        return Refuse(QStringLiteral("您没有编辑该账户的权限。"));
    if (a.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结，不能编辑。"));
    if (!book.MayChange(entryId))
        return Refuse(QStringLiteral("不能修改已过账、对账或冲账的账目。"));
    return true;
}

// The account is foreign only when both currency IDs are set and they differ. A currency of 0, or
// no NaturalCur parameter value, counts as local.
bool CAcctBookEntryFlow::IsForeign(const AcctInfoStruct& acct) {
    const int local = CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("NaturalCur"));
    return acct.currencyId != 0 && local != 0 && acct.currencyId != local;
}

// If the account fails to load, the entry keeps its default type, unit type and project class. The
// rate is 0 for an exchange entry and 1 otherwise.
AcctBookStruct CAcctBookEntryFlow::NewEntry(int acctId, const QDate& date, bool exchange) {
    AcctBookStruct e;
    e.acctId = acctId;
    AcctInfoStruct a;
    if (CAcctInfo(&m_ctx.Conn()).Load(acctId, a)) {
        e.acctType =
            a.acctType == AcctInfoStruct::Cash ? AcctBookStruct::CashEntry : AcctBookStruct::BankEntry;
        e.unitType = a.unitType;
        e.projectClass = a.projectClass;
    }
    e.acctDate = date;
    e.exchangeRate = exchange ? 0 : 1;
    e.cashier = m_ctx.userName;
    Number(e);
    return e;
}

// A period of 0 or less leaves both numbering schemes untouched. In word mode the plain cash
// number is cleared. A word number is drawn when there is none yet, or when the word, period or
// account differs from BEFORE.
void CAcctBookEntryFlow::Number(AcctBookStruct& e, const AcctBookStruct& before) {
    CAdoConnection& conn = m_ctx.Conn();
    e.period = CAcctPeriod(&conn).PeriodOf(e.acctDate);
    if (e.period <= 0)
        return;
    CAcctParam params(&conn, m_ctx.userId);
    CAcctBookInfo book(&conn);
    if (params.IntValue(QStringLiteral("IsUseCashWord")) == 1) {
        e.cashNum = 0;
        const bool moved =
            e.csnCashSign != before.csnCashSign || e.period != before.period || e.acctId != before.acctId;
        if (!e.csnCashSign.isEmpty() && (e.csnCashId <= 0 || moved))
            e.csnCashId = book.NextWordNum(e.acctId, e.period, e.csnCashSign);
        return;
    }
    // Plain numbering clears any word number the entry carried.
    e.csnCashSign.clear();
    e.csnCashId = 0;
    const bool automatic = params.IntValue(QStringLiteral("CashNumAtuo")) == 1;
    const bool text = params.IntValue(QStringLiteral("CashNumType")) == 1;
    const bool moved = e.period != before.period || e.acctId != before.acctId;
    // A number shown in an open dialog may have been taken meanwhile by another entry.
    const bool taken =
        e.cashNum > 0 && conn.HasRows("SELECT ID FROM CN_AcctBook WHERE AcctID=? AND Period=? AND "
                                      "CashNum=? AND ID<>? AND AcctType<>2",
                                      {e.acctId, e.period, e.cashNum, e.id});
    // Numbers are drawn only when numbering is automatic and numeric; text numbering never
    // auto-numbers. Example: an edited entry (BEFORE has ID 5) moved from period 3 to 4 gets the
    // next number of period 4. With the default BEFORE (ID 0), a move alone does not renumber.
    if (automatic && !text && (e.cashNum <= 0 || taken || (before.id > 0 && moved)))
        e.cashNum = book.NextCashNum(e.acctId, e.period);
}

// If the account fails to load, the entry is treated as local. Example for a foreign account:
// 100.00 at rate 7.1234 gives a local debit of 712.34.
void CAcctBookEntryFlow::SetAmounts(AcctBookStruct& e, bool exchange) {
    AcctInfoStruct a;
    const bool foreign = CAcctInfo(&m_ctx.Conn()).Load(e.acctId, a) && IsForeign(a);
    if (exchange) {
        e.exchangeRate = 0;
        e.fDebit = e.fCredit = 0;
        e.debit = CJournalAmount::ToFen(e.debit);
        e.credit = CJournalAmount::ToFen(e.credit);
    } else if (foreign) {
        e.fDebit = CJournalAmount::ToFen(e.fDebit);
        e.fCredit = CJournalAmount::ToFen(e.fCredit);
        e.debit = CJournalAmount::ToFen(e.fDebit * e.exchangeRate);
        e.credit = CJournalAmount::ToFen(e.fCredit * e.exchangeRate);
    } else {
        e.exchangeRate = 1;
        e.debit = e.fDebit = CJournalAmount::ToFen(e.debit);
        e.credit = e.fCredit = CJournalAmount::ToFen(e.credit);
    }
}

// The order is frozen, then not enabled, then an invalid date or one before the account's
// creation, then a period of 0 or one before a.period. Only the first failing test is reported.
QString CAcctBookEntryFlow::AccountRefusal(const AcctInfoStruct& a, const QDate& date, bool adding) {
    if (a.isFreeze)
        return adding ? QStringLiteral("账户已经冻结，不能增加。")
                      : QStringLiteral("账户已经冻结，不能编辑。");
    if (a.isUsed != AcctInfoStruct::Enabled)
        return QStringLiteral("账户“%1”尚未启用或已暂停，不能记账。").arg(a.acctName);
    if (!date.isValid() || date < a.createDate.date())
        return QStringLiteral("日记账日期不能早于账户“%1”的建账日期。").arg(a.acctName);
    const int period = CAcctPeriod(&m_ctx.Conn()).PeriodOf(date);
    if (period == 0 || period < a.period)
        return QStringLiteral("日记账日期不在账户“%1”未结账的会计期间内。").arg(a.acctName);
    return {};
}

// An entry with ID 0 counts as being added, which chooses the wording of the frozen message.
QString CAcctBookEntryFlow::Check(const AcctBookStruct& e, bool exchange) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(e.acctId, a))
        return accts.ErrorText();
    const QString refusal = AccountRefusal(a, e.acctDate, e.id == 0);
    if (!refusal.isEmpty())
        return refusal;
    // Exactly one side: judged on the amounts the user typed (the account currency's for a foreign account).
    const bool foreign = !exchange && IsForeign(a);
    // Each side counts as set unless CJournalAmount::AtMost against 0, with tolerance 0.000001,
    // holds. If both sides or neither side is set, the entry is refused.
    const bool debit = !CJournalAmount::AtMost(foreign ? e.fDebit : e.debit, 0, 0.000001);
    const bool credit = !CJournalAmount::AtMost(foreign ? e.fCredit : e.credit, 0, 0.000001);
    if (debit == credit)
        return QStringLiteral("借贷金额不能全为零或全不为零。");
    CAcctParam p(&m_ctx.Conn(), m_ctx.userId);
    const bool vouchText = p.IntValue(QStringLiteral("VouchNumType")) == 1;
    // Each requirement applies only when its parameter is 1, and the first empty field in table
    // order is reported. With text voucher numbers, voucherStr is tested; otherwise voucherNum is
    // tested.
    const struct {
        const char* key;
        bool empty;
        const char* text;
    } required[] = {
        {"NeedVoucher", vouchText ? e.voucherStr.trimmed().isEmpty() : e.voucherNum <= 0, "凭证号不能为空。"},
        {"NeedTleType", e.settleTypeId <= 0, "结算方式不能为空。"},
        {"NeedTleID", e.settleId.trimmed().isEmpty(), "结算号不能为空。"},
        {"NeedSummary", e.summary.trimmed().isEmpty(), "摘要不能为空。"},
        {"NeedDept", e.deptId <= 0, "部门不能为空。"},
        {"NeedPerson", e.personId <= 0, "报销/付款人不能为空。"},
        {"NeedOpUnit", e.unitId <= 0, "往来单位不能为空。"},
        {"NeedProject", e.projectId <= 0, "核算项目不能为空。"},
    };
    for (const auto& r : required) {
        if (r.empty && p.IntValue(QString::fromLatin1(r.key)) == 1)
            return QString::fromUtf8(r.text);
    }
    // Exchange entries are skipped because their rate is 0 by design.
    if (!exchange && e.exchangeRate <= 0)
        return QStringLiteral("汇率不能小于等于零。");
    // The counter subject's leaf test needs the ledger link, which this workstation does not have.
    if (p.IntValue(QStringLiteral("NeedUnitType")) == 1 && e.unitType != 0 && e.unitType != 1)
        return QStringLiteral("往来单位类型不能为空。");
    // The cash category word must exist only while word numbering is in use.
    if (p.IntValue(QStringLiteral("IsUseCashWord")) == 1 &&
        !CCashWordInfo(&m_ctx.Conn()).Exists(e.csnCashSign))
        return QStringLiteral("选择的出纳类别字无效。");
    return {};
}

// An entry with ID 0 is added, and success means Add returned a positive value; any other entry is
// updated. A failure is shown as an error prompt.
bool CAcctBookEntryFlow::Store(AcctBookStruct& e) {
    CAcctBookInfo book(&m_ctx.Conn());
    const bool ok = e.id == 0 ? book.Add(e) > 0 : book.Update(e);
    if (!ok)
        Prompt().Message(book.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return ok;
}

// BEFORE is loaded first so that Number can tell what changed. Check runs before SetAmounts so it
// judges the amounts as typed. A new typed entry with no cashier gets the current user.
bool CAcctBookEntryFlow::Save(AcctBookStruct& e, bool exchange) {
    AcctBookStruct before;
    if (e.id > 0 && !CAcctBookInfo(&m_ctx.Conn()).Load(e.id, before))
        return Refuse(QStringLiteral("日记账不存在。"));
    if (e.id > 0 && !CAcctBookInfo(&m_ctx.Conn()).MayChange(e.id))
        return Refuse(QStringLiteral("不能修改已过账、对账或冲账的账目。"));
    const QString refusal = Check(e, exchange);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    SetAmounts(e, exchange);
    Number(e, before);
    if (e.id == 0 && e.sourceType == AcctBookStruct::Typed && e.cashier.isEmpty())
        e.cashier = m_ctx.userName;
    return Store(e);
}

// Both accounts are checked before anything is written. The partner copies the numbered entry with
// ID 0, the other account and type, swapped sides and cleared numbers, and is then numbered for
// its own account.
bool CAcctBookEntryFlow::SavePair(AcctBookStruct& e, int otherAcctId, int* partnerId) {
    AcctInfoStruct other;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(otherAcctId, other))
        return Refuse(accts.ErrorText());
    const QString refusal = Check(e, false);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    const QString otherRefusal = AccountRefusal(other, e.acctDate, true);
    if (!otherRefusal.isEmpty())
        return Refuse(otherRefusal);
    SetAmounts(e, false);
    Number(e);
    AcctBookStruct p = e;
    p.id = 0;
    p.acctId = otherAcctId;
    p.acctType =
        other.acctType == AcctInfoStruct::Cash ? AcctBookStruct::CashEntry : AcctBookStruct::BankEntry;
    std::swap(p.debit, p.credit);
    std::swap(p.fDebit, p.fCredit);
    p.cashNum = 0;
    p.csnCashId = 0;
    Number(p);
    // If numbering left the partner with neither a cash number nor a word, it is given the next
    // cash number anyway.
    if (p.cashNum <= 0 && p.csnCashSign.isEmpty())
        p.cashNum = CAcctBookInfo(&m_ctx.Conn()).NextCashNum(p.acctId, p.period);

    // If the transaction did not start, nothing is stored. The two stores and the pair link either
    // all commit or none do. Store shows its own error, so the connection's error is shown only
    // when the failure came after both stores.
    CDbTransaction tx(m_ctx.Conn());
    const bool stored = tx.IsActive() && Store(e) && Store(p);
    if (!stored || CAcctBookInfo(&m_ctx.Conn()).Pair({e.id, p.id}) <= 0 || !tx.Commit()) {
        if (stored)
            Prompt().Message(m_ctx.Conn().ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        e.id = 0; // rolled back: nothing of either side was kept
        return false;
    }
    if (partnerId)
        *partnerId = p.id;
    return true;
}

// Each row becomes an (ID, name) pair, ordered by name and then by ID.
QList<QPair<int, QString>> CAcctBookEntryFlow::Departments() {
    return ReadRows(
        &m_ctx.Conn(),
        "SELECT ID, LevelName FROM CN_LevelList WHERE ClassID=2 AND IsCancel=0 ORDER BY LevelName, ID", {},
        [](const CAdoRecordSet& rs) { return qMakePair(rs.Value(0).toInt(), rs.Value(1).toString()); });
}
