#pragma once

#include "register/NoteAcctRuleInfo.h"
#include "register/RegisterContext.h"

// The rules dialog's decisions ("管理记账规则"): unique names, a rule that changes nothing or both
// accounts alike only on the user's yes, delete on the user's yes.
class CNoteAcctRuleFlow {
public:
    explicit CNoteAcctRuleFlow(RegisterContext context);
    // Right "NOTEACCTRULE" of module "NOTE", checked before the dialog opens.
    bool Start();
    // Adds (RULE.id 0, its new ID set) or rewrites the rule.
    bool Save(NoteAcctRuleStruct& rule);
    bool Delete(int id);

private:
    RegisterContext m_ctx;
};
