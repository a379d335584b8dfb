/*
 * Runs the write-off of used notes. Start lists an account's used entries. Open finds an entry by
 * number or ID, checks it with Allowed, and asks for confirmation on a pre-issued note. WriteOff
 * reloads the entry, checks it again, validates the amount against its ceiling and saves the
 * dialog's values. Writing off an entry that is already written off is allowed.
 */
#include "register/NoteWriteOffFlow.h"

#include "platform/Prompt.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterClock.h"

CNoteWriteOffFlow::CNoteWriteOffFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNoteWriteOffFlow::Start(int acctId, QList<ManageNoteInfoStruct>& offered) {
    // Cleared first, so every refused return leaves the list empty.
    offered.clear();
    if (!m_ctx.Can("NOTEMANAGEWRITEOFF")) {
        Prompt().Message("您没有报销票据的权限。");
        return false;
    }
    if (acctId <= 0) {
        Prompt().Message("请先选择一个票据账户，或者在【管理任务】中新建票据账户。");
        return false;
    }
    offered = CNoteManageInfo(&m_ctx.Conn()).ListByState(acctId, 3, kStateUsed);
    if (offered.isEmpty()) {
        Prompt().Message("没有需要报销的票据。");
        return false;
    }
    return true;
}

bool CNoteWriteOffFlow::Allowed(const ManageNoteInfoStruct& e) {
    if (!m_ctx.Can("NOTEMANAGEWRITEOFF")) {
        // The message names a repeated write-off when the entry is already written off; the
        // permission checked is the same in both cases.
        Prompt().Message(e.stateId == kStateWrittenOff ? "您没有重复报销票据的权限。"
                                                       : "您没有报销票据的权限。");
        return false;
    }
    // Only used, pre-issued or written-off entries that are not cancelled pass; blank and verified
    // entries are refused.
    if (e.isCancel ||
        (e.stateId != kStateUsed && e.stateId != kStatePreIssued && e.stateId != kStateWrittenOff)) {
        Prompt().Message("只有未作废的已领用、预开或已报销的票据才能报销。");
        return false;
    }
    return true;
}

bool CNoteWriteOffFlow::Open(int acctId, const QString& number, ManageNoteInfoStruct& entry) {
    const int id = CNoteManageInfo(&m_ctx.Conn()).EntryID(acctId, number);
    // An ID of zero or below means the number was not found in that account.
    if (id <= 0) {
        Prompt().Message("此票据不存在");
        return false;
    }
    return Open(id, entry);
}

bool CNoteWriteOffFlow::Open(int entryId, ManageNoteInfoStruct& entry) {
    if (!CNoteManageInfo(&m_ctx.Conn()).LoadEntry(entryId, entry)) {
        Prompt().Message("此票据不存在");
        return false;
    }
    if (!Allowed(entry))
        return false;
    // A pre-issued note shows its due date and goes ahead only on Yes.
    if (entry.stateId == kStatePreIssued) {
        const QString text =
            "这是一张预开支票，到期时间为:" + entry.remitDate.toString("【yyyy年MM月dd日】") +
            "          确实要报销吗？";
        if (Prompt().Question(text, PromptButtons::YesNo) != PromptAnswer::Yes)
            return false;
    }
    return true;
}

bool CNoteWriteOffFlow::WriteOff(const NoteWriteOffStruct& w) {
    CNoteManageInfo info(&m_ctx.Conn());
    ManageNoteInfoStruct entry;
    // The entry is reloaded and checked again here, because its state may have changed since Open.
    // The pre-issue question is not asked a second time.
    if (!info.LoadEntry(w.entryId, entry)) {
        Prompt().Message("此票据不存在");
        return false;
    }
    if (!Allowed(entry))
        return false;
    // The amount must be above zero. Example: with a ceiling of 1000, 1000 passes and 1000.01 is
    // refused; with no ceiling, any positive amount passes.
    if (w.money < 0.000001) {
        Prompt().Message("报销金额不能为零。");
        return false;
    }
    if (entry.limitation > 0.00001 && w.money > entry.limitation) {
        Prompt().Message("报销金额不能大于限额");
        return false;
    }
    entry.payee = w.payee;
    entry.payeeAcct = w.payeeAcct;
    entry.payeeId = w.payeeId;
    entry.payer = w.payer;
    entry.payerAcct = w.payerAcct;
    entry.payerId = w.payerId;
    entry.purpose = w.purpose;
    entry.money = w.money;
    entry.remitDate = w.remitDate;
    entry.remark = w.remark;
    entry.writeOffUser = w.writeOffUser;
    // An invalid write-off date means the write-off happens now on the register clock.
    entry.writeOffDate = w.writeOffDate.isValid() ? w.writeOffDate : CRegisterClock::Now();
    if (!info.WriteWriteOff(entry)) {
        Prompt().Message("保存票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}
