/*
 * Runs the bulk verify, un-verify and delete actions on note entries. Each action checks the
 * context's permission, asks for confirmation with singular or plural wording, and then calls
 * CNoteManageInfo; a failure is reported with that object's error text.
 */
#include "register/NoteVerifyFlow.h"

#include "platform/Prompt.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterClock.h"

CNoteVerifyFlow::CNoteVerifyFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNoteVerifyFlow::Ask(const char* one, const char* several, int count) {
    // A count of exactly 1 picks the singular wording; any other count, including 0, picks the
    // plural.
    return Prompt().Question(QString::fromUtf8(count == 1 ? one : several), PromptButtons::YesNo) ==
           PromptAnswer::Yes;
}

bool CNoteVerifyFlow::Verify(const QList<int>& ids) {
    if (!m_ctx.Can("NOTEMANAGEVERIFY")) {
        Prompt().Message("您没有核销票据的权限。");
        return false;
    }
    // An empty selection returns false without asking anything.
    if (ids.isEmpty() || !Ask("您确定要核销这张票据吗？", "您确定要核销这些票据吗？", ids.size()))
        return false;
    CNoteManageInfo info(&m_ctx.Conn());
    if (!info.Verify(ids, m_ctx.userName, CRegisterClock::Now())) {
        Prompt().Message("核销票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}

bool CNoteVerifyFlow::VerifyByStates(int acctId, const QList<int>& states, bool includeCanceled,
                                     int* changed) {
    // CHANGED is zeroed before any check, so it reads 0 on every refused or empty call.
    if (changed)
        *changed = 0;
    if (!m_ctx.Can("NOTEMANAGEVERIFY")) {
        Prompt().Message("您没有核销票据的权限。");
        return false;
    }
    if (acctId <= 0) {
        Prompt().Message("请先选择一个票据账户。");
        return false;
    }
    // An empty state list counts as success and touches nothing.
    if (states.isEmpty())
        return true;
    CNoteManageInfo info(&m_ctx.Conn());
    if (!info.VerifyByStates(acctId, states, includeCanceled, m_ctx.userName, CRegisterClock::Now(),
                             changed)) {
        Prompt().Message("核销票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}

bool CNoteVerifyFlow::Unverify(const QList<int>& ids) {
    if (!m_ctx.Can("NOTEMANAGEVERIFY")) {
        Prompt().Message("您没有反核销票据的权限。");
        return false;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    QList<int> verified;
    // Each ID's state is read separately, so only entries that are verified at this moment are
    // counted and confirmed.
    for (int id : ids) {
        if (info.StateOf(id) == kStateVerified)
            verified << id;
    }
    if (verified.isEmpty()) {
        Prompt().Message("所选票据没有已核销的票据。");
        return false;
    }
    // The question counts only the entries that will actually change, not the whole selection.
    if (!Ask("您确定要反核销这张票据吗？", "您确定要反核销这些票据吗？", verified.size()))
        return false;
    if (!info.Unverify(verified)) {
        Prompt().Message("反核销票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}

bool CNoteVerifyFlow::Delete(const QList<int>& ids) {
    if (!m_ctx.Can("NOTEMANAGEDEL")) {
        Prompt().Message("您没有删除票据的权限。");
        return false;
    }
    if (ids.isEmpty() || !Ask("您确定要删除这张票据吗？", "您确定要删除这些票据吗？", ids.size()))
        return false;
    CNoteManageInfo info(&m_ctx.Conn());
    if (!info.DeleteEntries(ids)) {
        Prompt().Message("删除票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}
