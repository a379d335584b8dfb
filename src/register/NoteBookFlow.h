#pragma once

#include "register/NoteAcctRuleInfo.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"
#include "register/RegisterSeams.h"

#include <QList>

// What "记账" needs after its first checks: the entry, its register account's bank account and the
// rules and cash accounts the user picks from.
struct NoteBookPlanStruct {
    ManageNoteInfoStruct entry;
    JournalAcctStruct bankAcct;
    QList<NoteAcctRuleStruct> rules;
    QList<JournalAcctStruct> cashAccts;
    // The link rows the new journal entries go into: those that carry the earlier journal entry, or for a
    // first booking the entry's link rows without one.
    QList<StuLinkInfo> booked;
};

// A journal entry made from a register entry ("记账"), through the journals' seam.
class CNoteBookFlow {
public:
    explicit CNoteBookFlow(RegisterContext context);
    static bool Available() { return CRegisterSeams::Journal() != nullptr; }
    // The refusals and the question of re-booking, in order; the plan for the rule and cash choices.
    bool Prepare(int entryId, NoteBookPlanStruct& plan);
    // Makes the entries with RULEID (and CASHACCTID when the rule changes cash), links them, "制单成功。".
    bool Book(const NoteBookPlanStruct& plan, int ruleId, int cashAcctId);

private:
    RegisterContext m_ctx;
};
