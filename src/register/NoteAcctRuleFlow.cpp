/*
 * Decides rule edits for the rules dialog: Start checks the right, Save fills a blank name with
 * the next free default and refuses duplicates, and Delete asks before removing. Each refusal or
 * failure is shown here.
 */
#include "register/NoteAcctRuleFlow.h"

#include "platform/Prompt.h"

CNoteAcctRuleFlow::CNoteAcctRuleFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNoteAcctRuleFlow::Start() {
    if (m_ctx.CanIn("NOTE", "NOTEACCTRULE"))
        return true;
    Prompt().Message("您没有管理记账规则的权限。");
    return false;
}

bool CNoteAcctRuleFlow::Save(NoteAcctRuleStruct& rule) {
    CNoteAcctRuleInfo info(&m_ctx.Conn());
    rule.ruleName = rule.ruleName.trimmed();
    // A blank name becomes the next free default, not an error.
    if (rule.ruleName.isEmpty())
        rule.ruleName = info.NewName();
    // The rule's own ID is excluded, so an existing rule may keep its name.
    if (info.NameUsed(rule.ruleName, rule.id)) {
        Prompt().Message("指定的规则名称与现有规则名称重名，请重新指定规则名称", "重命名",
                         PromptIcon::Warning);
        return false;
    }
    // Cash and deposit set alike, both None included, are saved only after a yes.
    if (rule.cash == rule.deposit && Prompt().Question("无效规则设置，是否确定更改?", PromptButtons::YesNo,
                                                       "确认规则更改") != PromptAnswer::Yes)
        return false;
    const bool saved = rule.id > 0 ? info.Update(rule) : info.Add(rule) > 0;
    if (!saved)
        Prompt().Message("保存记账规则失败：" + info.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    return saved;
}

bool CNoteAcctRuleFlow::Delete(int id) {
    if (Prompt().Question("确定要删除该条规则吗?", PromptButtons::YesNo, "确认规则删除") != PromptAnswer::Yes)
        return false;
    CNoteAcctRuleInfo info(&m_ctx.Conn());
    if (!info.Delete(id)) {
        Prompt().Message("删除记账规则失败：" + info.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    return true;
}
