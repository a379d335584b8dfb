/*
 * Books a register entry into the journal in two steps. Prepare loads the entry, its link rows,
 * its account's bank account, the rules for the note type and the cash accounts into a plan,
 * stopping with a message at each failed check. Book turns the chosen rule and cash account into a
 * JournalRequestStruct, has the registered journal make the entries and links each one to the
 * register entry, all in one transaction.
 */
#include "register/NoteBookFlow.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "platform/Prompt.h"
#include "register/NoteAcctAssistant.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterClock.h"

#include <algorithm>

CNoteBookFlow::CNoteBookFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNoteBookFlow::Prepare(int entryId, NoteBookPlanStruct& plan) {
    IRegisterJournal* journal = CRegisterSeams::Journal();
    // Without a registered journal nothing can be booked.
    if (!journal) {
        Prompt().Message("日记账功能不可用，无法记账。");
        return false;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    if (!info.LoadEntry(entryId, plan.entry)) {
        Prompt().Message("此票据不存在");
        return false;
    }
    if (plan.entry.isCancel) {
        Prompt().Message("此票据已作废,不能记账");
        return false;
    }
    CNoteLinkage links(&m_ctx.Conn());
    // A non-empty AcctBook result marks a re-booking, which needs the user's yes.
    plan.booked = links.QueryPresent({0, entryId, 0, 0, 0}, CNoteLinkage::AcctBook);
    const bool rebooking = !plan.booked.isEmpty();
    // A first booking writes into the entry's existing link rows (the one its print made).
    if (!rebooking)
        plan.booked = links.Query({0, entryId, 0, 0, 0});
    if (rebooking &&
        Prompt().Question("此票据已记过账，您确认重新记账？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    ManageAcctInfoStruct acct;
    // The account must load, have an acctId above zero, and that bank account must be known to the
    // journal.
    if (!info.LoadAcct(plan.entry.manageAcctId, acct) || acct.acctId <= 0 ||
        !journal->BankAcct(acct.acctId, plan.bankAcct)) {
        Prompt().Message("该票据账户没有关联银行账户，无法记账。");
        return false;
    }
    const QString name = plan.bankAcct.name;
    if (plan.bankAcct.frozen) {
        Prompt().Message(QStringLiteral("“%1”银行账户已经冻结，所以没有办法记账。").arg(name));
        return false;
    }
    if (plan.bankAcct.paused) {
        Prompt().Message(QStringLiteral("“%1”银行账户处于暂停状态，所以没有办法记账。").arg(name));
        return false;
    }
    // The edit right is checked for this bank account's ID within module ACCT.
    if (!m_ctx.CanIn("ACCT", "ACCTBOOKEDIT", QString::number(plan.bankAcct.id))) {
        Prompt().Message(QStringLiteral("你没有对“%1”银行账户编辑的权限，所以没有办法记账。").arg(name));
        return false;
    }
    plan.rules = CNoteAcctRuleInfo(&m_ctx.Conn()).RulesOfType(acct.noteTypeId);
    plan.cashAccts = journal->CashAccts();
    return true;
}

bool CNoteBookFlow::Book(const NoteBookPlanStruct& plan, int ruleId, int cashAcctId) {
    IRegisterJournal* journal = CRegisterSeams::Journal();
    const auto rule = std::find_if(plan.rules.begin(), plan.rules.end(),
                                   [&](const NoteAcctRuleStruct& r) { return r.id == ruleId; });
    if (!journal || rule == plan.rules.end()) {
        Prompt().Message("请选择一个记账规则。");
        return false;
    }
    // Only a rule that changes cash needs a cash account; with None both checks are skipped and
    // cashAcctId 0 is sent.
    if (rule->cash != NoteAcctRuleStruct::None && plan.cashAccts.isEmpty()) {
        Prompt().Message("没有现金账户，无法添加日记账！");
        return false;
    }
    if (rule->cash != NoteAcctRuleStruct::None && cashAcctId <= 0) {
        Prompt().Message("请选择一个现金账户。");
        return false;
    }
    const ManageNoteInfoStruct& e = plan.entry;
    JournalRequestStruct request;
    request.manageId = e.id;
    request.bankAcctId = plan.bankAcct.id;
    request.cashAcctId = rule->cash != NoteAcctRuleStruct::None ? cashAcctId : 0;
    request.cash = rule->cash;
    request.deposit = rule->deposit;
    request.money = e.money;
    // Without a use date the booking is dated now.
    request.date = e.useDate.isValid() ? e.useDate : CRegisterClock::Now();
    request.summary = e.purpose;
    request.opUnit = e.payee;
    request.opUnitAcct = e.payeeAcct;
    request.settleId = e.noteNumber;
    request.noteId = e.noteId;
    // Maps each scheme key to the template part that carries it.
    for (const NoteRelateStruct& m : CNoteAcctAssistant(&m_ctx.Conn()).List(e.noteId))
        request.schemeParts[m.keyValue] = m.partName;

    CDbTransaction tx(m_ctx.Conn());
    // If the transaction did not start, no entries are made and the booking fails.
    const QList<int> made = tx.IsActive() ? journal->MakeEntries(request) : QList<int>();
    bool done = !made.isEmpty();
    CNoteLinkage links(&m_ctx.Conn());
    // A re-booking points the existing link rows at the new entry; otherwise one row per entry made.
    for (int i = 0; done && i < made.size(); ++i) {
        // Example: with one existing link and two entries made, the link is rewritten to made[0]
        // and a new row is inserted for made[1].
        if (i < plan.booked.size()) {
            StuLinkInfo link = plan.booked[i];
            link.acctBookId = made[i];
            done = links.Update(link);
        } else {
            done = links.Insert({0, e.id, 0, made[i], 0}) > 0;
        }
    }
    // A failed link write or a failed commit reports the connection's error.
    if (!done || !tx.Commit()) {
        Prompt().Message("记账失败：" + m_ctx.Conn().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    Prompt().Message("制单成功。");
    return true;
}
