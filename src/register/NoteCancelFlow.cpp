/*
 * Cancels or restores a register entry together with everything its link rows name. Cancel and
 * Restore each load the entry, refuse when it is missing or already in the requested state, ask
 * for confirmation, and then hand over to Apply. Apply reads the entry's links and checks that the
 * journal seam and the print-record canceller exist for the kinds present. It then warns what will
 * be touched and changes the entry flag, each linked journal entry and each print record inside
 * one transaction on the context's connection.
 */
#include "register/NoteCancelFlow.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "platform/Prompt.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterSeams.h"

CNoteCancelFlow::CNoteCancelFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNoteCancelFlow::Cancel(int entryId) {
    CNoteManageInfo info(&m_ctx.Conn());
    ManageNoteInfoStruct entry;
    if (!info.LoadEntry(entryId, entry)) {
        Prompt().Message("此票据不存在");
        return false;
    }
    if (entry.isCancel) {
        Prompt().Message("此票据已作废。");
        return false;
    }
    if (Prompt().Question("您确定要作废这张票据吗？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    return Apply(entryId, true);
}

bool CNoteCancelFlow::Restore(int entryId) {
    CNoteManageInfo info(&m_ctx.Conn());
    ManageNoteInfoStruct entry;
    if (!info.LoadEntry(entryId, entry)) {
        Prompt().Message("此票据不存在");
        return false;
    }
    if (!entry.isCancel) {
        Prompt().Message("此票据没有作废。");
        return false;
    }
    if (Prompt().Question("您确定要取消作废这张票据吗？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    return Apply(entryId, false);
}

bool CNoteCancelFlow::Apply(int entryId, bool cancel) {
    bool ok = false;
    // The example sets only manageId, so every link row of this entry is returned; ok tells a
    // failed read from an entry that has no links at all.
    const QList<StuLinkInfo> links = CNoteLinkage(&m_ctx.Conn()).Query({0, entryId, 0, 0, 0}, &ok);
    if (!ok) {
        Prompt().Message("读取票据关联失败：" + m_ctx.Conn().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    IRegisterJournal* journal = CRegisterSeams::Journal();
    const CRegisterSeams::PrintRecordCancel& printCancel = CRegisterSeams::CancelPrintRecord();
    bool hasJournal = false, hasPrint = false;
    for (const StuLinkInfo& l : links) {
        hasJournal |= l.acctBookId > 0;
        hasPrint |= l.printInfoId > 0;
    }
    if (hasJournal && !journal) {
        Prompt().Message("日记账功能不可用，不能更改关联的日记账。");
        return false;
    }
    for (const StuLinkInfo& l : links) {
        // Only cancelling asks the journal whether an entry may still change; restoring skips this
        // check. journal is non-null whenever acctBookId > 0 here, because the check above
        // returned otherwise.
        if (cancel && l.acctBookId > 0 && !journal->MayChange(l.acctBookId)) {
            Prompt().Message("关联的日记账已经过账或对账，因此不能作废相应的票据。");
            return false;
        }
    }
    if (hasPrint && !printCancel) {
        Prompt().Message("票据打印记录功能不可用，不能更改关联的打印记录。");
        return false;
    }
    if (cancel && hasJournal && hasPrint)
        Prompt().Message("作废票据将自动删除关联的日记账并作废票据打印记录。");
    else if (cancel && hasJournal)
        Prompt().Message("作废票据将自动删除关联的日记账。");
    else if (cancel && hasPrint)
        Prompt().Message("作废票据将自动作废关联的票据打印记录。");

    // The entry flag is written first; once done turns false the remaining links are skipped and
    // Commit is never reached, so nothing is committed.
    CDbTransaction tx(m_ctx.Conn());
    bool done = tx.IsActive() && CNoteManageInfo(&m_ctx.Conn()).SetCancel(entryId, cancel);
    for (const StuLinkInfo& l : links) {
        if (done && l.acctBookId > 0)
            done = cancel ? journal->CancelEntry(l.acctBookId) : journal->RestoreEntry(l.acctBookId);
        if (done && l.printInfoId > 0)
            done = printCancel(l.printInfoId, cancel);
    }
    if (!done || !tx.Commit()) {
        Prompt().Message(QString(cancel ? "作废票据失败：" : "取消作废失败：") + m_ctx.Conn().ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}
