/*
 * Guards register-account changes behind the NOTEMANAGEACCT right, checks names and writes through
 * CNoteManageInfo, with a prompt on each refusal or failure. Visible narrows the list by
 * NOTEMANAGEFILTER per account ID, but only when a journal is registered and its NoteAcctFilter is
 * on for the user.
 */
#include "register/NoteAcctFlow.h"

#include "platform/Prompt.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterSeams.h"

CNoteAcctFlow::CNoteAcctFlow(RegisterContext context) : m_ctx(std::move(context)) {}

// Shows the refusal itself, so callers only need to stop on false.
bool CNoteAcctFlow::Allowed() {
    if (m_ctx.Can("NOTEMANAGEACCT"))
        return true;
    Prompt().Message("您没有管理票据账户的权限。");
    return false;
}

bool CNoteAcctFlow::Save(ManageAcctInfoStruct& acct) {
    if (!Allowed())
        return false;
    // The trimmed name is written back into ACCT, so a name of only spaces is rejected and the
    // caller keeps the stored form.
    acct.manageAcctName = acct.manageAcctName.trimmed();
    if (acct.manageAcctName.isEmpty()) {
        Prompt().Message("请输入账户名称。");
        return false;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    // An ID above zero means an existing account; AddAcct counts as success only when it returns
    // above zero.
    const bool saved = acct.id > 0 ? info.UpdateAcct(acct) : info.AddAcct(acct) > 0;
    if (!saved)
        Prompt().Message("保存票据账户失败：" + info.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    return saved;
}

bool CNoteAcctFlow::Delete(int acctId) {
    // The ID check comes first, so an empty selection is reported before the right is checked.
    if (acctId <= 0) {
        Prompt().Message("请先选择一个票据账户。");
        return false;
    }
    if (!Allowed())
        return false;
    if (Prompt().Question("确定要删除票据管理账户吗？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    CNoteManageInfo info(&m_ctx.Conn());
    if (!info.DeleteAcct(acctId)) {
        Prompt().Message("删除票据账户失败：" + info.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    return true;
}

QList<ManageAcctInfoStruct> CNoteAcctFlow::Visible() {
    QList<ManageAcctInfoStruct> accts = CNoteManageInfo(&m_ctx.Conn()).ListAccts();
    IRegisterJournal* journal = CRegisterSeams::Journal();
    // Without a journal, or with its filter off for this user, every account is returned.
    if (!journal || !journal->NoteAcctFilter(m_ctx.userId))
        return accts;
    QList<ManageAcctInfoStruct> out;
    for (const ManageAcctInfoStruct& a : accts) {
        if (m_ctx.Can("NOTEMANAGEFILTER", QString::number(a.id)))
            out << a;
    }
    return out;
}
