/*
 * Turns a bookkeeping request, field values as text keyed by name, into journal entries. A bank
 * entry is made when the deposit side moves and a cash entry when the cash side does. Each is
 * built through the entry flow, then all are added and, when there are two, paired inside one
 * transaction. ReRecord rewrites an entry and its partners from new values after checking that
 * every one may still change. Refusals reach the user as warning prompts; a hook set by
 * SetEntryHook may veto an entry before it is checked.
 */
#include "journal/AcctBookMaker.h"

#include "basedata/BaseArchive.h"
#include "basedata/BaseFactory.h"
#include "billform/DateText.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"

#include <QRegularExpression>

namespace {
// The function-local static holds the one hook shared by every maker; it stays empty until
// SetEntryHook assigns it.
CAcctBookMaker::EntryHook& entryHook() {
    static CAcctBookMaker::EntryHook hook;
    return hook;
}
} // namespace

void CAcctBookMaker::SetEntryHook(EntryHook hook) {
    entryHook() = std::move(hook);
}

CAcctBookMaker::CAcctBookMaker(const JournalContext& context) : m_ctx(context) {}

bool CAcctBookMaker::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// Example: "￥1,234.50" becomes "1234.50", giving 1234.5. Text left empty after removal fails to
// convert.
bool CAcctBookMaker::ParseMoney(const QString& text, double& value) {
    // Grouping commas, currency signs and blanks are decoration of the printed amount.
    static const QRegularExpression decoration(QStringLiteral("[,\\s￥¥$]"));
    QString plain = text;
    plain.remove(decoration);
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok;
}

// Checked in order: frozen, then paused, then the edit right. An empty result means booking may go
// ahead.
QString CAcctBookMaker::BankRefusal(const AcctInfoStruct& a) {
    if (a.isFreeze)
        return QStringLiteral("“%1”银行账户已经冻结，所以没有办法记账。").arg(a.acctName);
    if (a.isUsed == AcctInfoStruct::Paused)
        return QStringLiteral("“%1”银行账户处于暂停状态，所以没有办法记账。").arg(a.acctName);
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(a.id)))
        return QStringLiteral("你没有对“%1”银行账户编辑的权限，所以没有办法记账。").arg(a.acctName);
    return {};
}

// A blank name gives 0 without a query. The queries order by ID, so a duplicate name resolves to
// its lowest ID.
int CAcctBookMaker::LookUp(const QString& sql, const QString& name) {
    if (name.trimmed().isEmpty())
        return 0;
    return m_ctx.Conn().QueryLong(sql, {name.trimmed()});
}

// The first custom column shows a record of the archive class bound to it for the account.
int CAcctBookMaker::CustomItem(int acctId, const QString& value) {
    if (value.trimmed().isEmpty())
        return 0;
    // Only the first rule for custom column 1 with a class is used. A negative search result
    // becomes 0.
    for (const AcctCustomRuleStruct& rule : CAcctInfo(&m_ctx.Conn()).CustomRules(acctId)) {
        if (rule.customColId != 1 || rule.classId <= 0)
            continue;
        std::unique_ptr<CBaseArchive> archive = CBaseFactory::Create(rule.classId, -1, &m_ctx.Conn());
        return archive ? std::max(0, archive->FindByName(value.trimmed())) : 0;
    }
    return 0;
}

// Only keys present in V change the entry, so fields absent from the map keep their values. A date
// that does not parse is ignored as well.
void CAcctBookMaker::Apply(const QMap<QString, QString>& v, AcctBookStruct& e, int direction) {
    CAcctParam params(&m_ctx.Conn());
    const QDate date = CDateText::Parse(v.value(QStringLiteral("Date")));
    if (date.isValid())
        e.acctDate = date;
    if (v.contains(QStringLiteral("CashNum"))) {
        const QString cash = v.value(QStringLiteral("CashNum")).trimmed();
        // Under CashNumType 1 the text is stored. Otherwise only a positive number replaces the
        // entry's number.
        if (params.IntValue(QStringLiteral("CashNumType")) == 1)
            e.cashStr = cash;
        else if (cash.toInt() > 0)
            e.cashNum = cash.toInt();
    }
    if (v.contains(QStringLiteral("Voucher"))) {
        const QString voucher = v.value(QStringLiteral("Voucher")).trimmed();
        if (params.IntValue(QStringLiteral("VouchNumType")) == 1)
            e.voucherStr = voucher;
        else
            e.voucherNum = std::max(0, voucher.toInt());
    }
    if (v.contains(QStringLiteral("SettleID")))
        e.settleId = v.value(QStringLiteral("SettleID")).trimmed();
    if (v.contains(QStringLiteral("Summary")))
        e.summary = v.value(QStringLiteral("Summary")).trimmed();
    // Each row pairs a key with the entry field it fills and the query that turns its name into an
    // ID.
    const struct {
        const char* key;
        int AcctBookStruct::*field;
        const char* sql;
    } named[] = {
        {"SettleMode", &AcctBookStruct::settleTypeId,
         "SELECT ID FROM CN_SettleMode WHERE SettleModeName=? AND IsCancel=0 ORDER BY ID"},
        {"Dept", &AcctBookStruct::deptId,
         "SELECT ID FROM CN_LevelList WHERE ClassID=2 AND LevelName=? AND IsCancel=0 ORDER BY ID"},
        {"Person", &AcctBookStruct::personId,
         "SELECT ID FROM CN_Person WHERE PersonName=? AND IsCancel=0 ORDER BY ID"},
        {"Project", &AcctBookStruct::projectId,
         "SELECT ID FROM CN_Project WHERE ProjectName=? AND IsCancel=0 ORDER BY ID"},
        {"OpUnit", &AcctBookStruct::unitId,
         "SELECT ID FROM CN_Unit WHERE UnitName=? AND IsCancel=0 ORDER BY ID"},
    };
    for (const auto& n : named) {
        const QString key = QString::fromLatin1(n.key);
        if (v.contains(key))
            e.*n.field = LookUp(QString::fromLatin1(n.sql), v.value(key));
    }
    if (v.contains(QStringLiteral("Custom1")))
        e.customCol1 = CustomItem(e.acctId, v.value(QStringLiteral("Custom1")));
    // One amount fills home and foreign sides alike. Direction 1 is a debit and any other value a
    // credit, so direction 2 with "1,000" gives credit 1000 after ToFen.
    double money = 0;
    if (v.contains(QStringLiteral("Money")) && ParseMoney(v.value(QStringLiteral("Money")), money)) {
        money = CJournalAmount::ToFen(money);
        e.debit = e.fDebit = direction == 1 ? money : 0;
        e.credit = e.fCredit = direction == 1 ? 0 : money;
    }
}

// Order matters: a new entry dated today, the request's values, numbering, a fallback cashier
// number, the hook, the check, then the amounts.
bool CAcctBookMaker::Build(const AcctInfoStruct& a, int direction, const AcctBookMakeStruct& request,
                           AcctBookStruct& e) {
    CAcctBookEntryFlow flow(m_ctx);
    e = flow.NewEntry(a.id, QDate::currentDate());
    e.sourceType = request.sourceType;
    Apply(request.values, e, direction);
    flow.Number(e);
    CAcctParam params(&m_ctx.Conn(), m_ctx.userId);
    // A note's entry always gets a cashier number, typed in the note or the next free one.
    if (e.cashNum <= 0 && e.cashStr.isEmpty() && params.IntValue(QStringLiteral("IsUseCashWord")) != 1 &&
        params.IntValue(QStringLiteral("CashNumType")) != 1 && e.period > 0)
        e.cashNum = CAcctBookInfo(&m_ctx.Conn()).NextCashNum(e.acctId, e.period);
    // The hook runs only when RegAcctBookIsShow is 1. A veto returns false without a prompt.
    if (params.IntValue(QStringLiteral("RegAcctBookIsShow")) == 1 && entryHook() && !entryHook()(m_ctx, e))
        return false;
    const QString refusal = flow.Check(e, false);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    flow.SetAmounts(e, false);
    return true;
}

QList<int> CAcctBookMaker::Make(const AcctBookMakeStruct& request) {
    CAcctInfo accts(&m_ctx.Conn());
    // A request that moves neither side is refused before any account is read.
    if (request.cash == 0 && request.deposit == 0)
        return Refuse(QStringLiteral("记账规则既不改变现金也不改变银行存款，没有可记的日记账。")),
               QList<int>();
    AcctInfoStruct bank;
    // A bank account given by ID is loaded and checked even when only cash moves, so a frozen bank
    // account refuses the whole request.
    if (request.bankAcctId > 0 || request.deposit != 0) {
        if (!accts.Load(request.bankAcctId, bank))
            return Refuse(QStringLiteral("没有找到记账的银行账户。")), QList<int>();
        const QString refusal = BankRefusal(bank);
        if (!refusal.isEmpty())
            return Refuse(refusal), QList<int>();
    }
    AcctInfoStruct cash;
    if (request.cash != 0) {
        if (request.cashAcctId <= 0 || !accts.Load(request.cashAcctId, cash))
            return Refuse(QStringLiteral("没有现金账户，无法添加日记账！")), QList<int>();
        if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(cash.id)))
            return Refuse(QStringLiteral("您没有编辑所选择账户的权限。")), QList<int>();
    }
    QList<AcctBookStruct> entries;
    AcctBookStruct e;
    // The bank entry comes before the cash entry; E is reused because Build replaces it entirely.
    if (request.deposit != 0) {
        if (!Build(bank, request.deposit, request, e))
            return {};
        entries << e;
    }
    if (request.cash != 0) {
        if (!Build(cash, request.cash, request, e))
            return {};
        entries << e;
    }
    CAcctBookInfo book(&m_ctx.Conn());
    CDbTransaction tx(m_ctx.Conn());
    QList<int> ids;
    bool ok = tx.IsActive();
    // After the first failed add the chain stops adding, and the transaction is never committed.
    for (AcctBookStruct& entry : entries) {
        ok = ok && book.Add(entry) > 0;
        if (ok)
            ids << entry.id;
    }
    // Pairing runs only for two entries; a single entry has no partner.
    ok = ok && (ids.size() < 2 || book.Pair(ids) > 0) && tx.Commit();
    if (!ok) {
        Prompt().Message(QStringLiteral("记账失败：") + m_ctx.Conn().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return {};
    }
    return ids;
}

// The first failing check decides the message. A date in another period than the entry's is
// refused before the entry's own flags are looked at.
QString CAcctBookMaker::ReRecordRefusal(const AcctBookStruct& e, const QDate& date, bool verified) {
    if (date.isValid() && CAcctPeriod(&m_ctx.Conn()).PeriodOf(date) != e.period)
        return QStringLiteral("要重新记账的信息不在同一会计期间，无法重记账");
    if (verified)
        return QStringLiteral("此记账已核销，无法重记账");
    if (e.isAudited)
        return QStringLiteral("此记账信息已过账,无法重记账");
    if (e.isRegGLVouch)
        return QStringLiteral("日记账已“制单”，无法重记账");
    if (e.rectifyType != AcctBookStruct::Plain)
        return QStringLiteral("日记账已“冲账”，无法重记账");
    if (e.caCheckFlag || m_ctx.Conn().HasRows("SELECT ID FROM CN_CARelate WHERE CashID=?", {e.id}))
        return QStringLiteral("日记账已与总账对账，无法重记账");
    if (e.cbCheckFlag)
        return QStringLiteral("日记账已与对帐单对账，无法重记账");
    return {};
}

// The entry and all its partners are checked before any is changed. They are then updated together
// in one transaction, so a partial rewrite is never committed.
bool CAcctBookMaker::ReRecord(int id, const QMap<QString, QString>& values, bool verified) {
    CAcctBookInfo book(&m_ctx.Conn());
    QList<AcctBookStruct> group;
    for (int member : QList<int>{id} + book.Partners(id)) {
        AcctBookStruct e;
        if (!book.Load(member, e))
            return Refuse(book.ErrorText());
        group << e;
    }
    const QDate date = CDateText::Parse(values.value(QStringLiteral("Date")));
    for (const AcctBookStruct& e : group) {
        const QString refusal = ReRecordRefusal(e, date, verified);
        if (!refusal.isEmpty())
            return Refuse(refusal);
    }
    CAcctBookEntryFlow flow(m_ctx);
    for (AcctBookStruct& e : group) {
        if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(e.acctId)))
            return Refuse(QStringLiteral("您没有编辑该账户的权限。"));
        // The side is kept: a debit of at most zero is treated as a credit (2), anything else as a
        // debit (1).
        Apply(values, e, CJournalAmount::AtMost(e.debit, 0, 0.000001) ? 2 : 1);
        const QString refusal = flow.Check(e, false);
        if (!refusal.isEmpty())
            return Refuse(refusal);
        flow.SetAmounts(e, false);
    }
    CDbTransaction tx(m_ctx.Conn());
    bool ok = tx.IsActive();
    for (const AcctBookStruct& e : group)
        ok = ok && book.Update(e);
    if (!(ok && tx.Commit())) {
        Prompt().Message(QStringLiteral("重记账失败：") + book.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    return true;
}
