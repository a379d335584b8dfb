#pragma once

#include "journal/AcctReportRuleInfo.h"

// The statement list's column settings per account and user, kept with the journal reports' column rules
// (report type 2): a user without settings sees those of the lowest user ID that has some. A stored key that
// no column of the list has is reported ("没有与关键字对应的列(20071229125606)") and left out.
class CBankBillColumnStore : public IListColumnStore {
public:
    static constexpr int kReportType = 2;
    CBankBillColumnStore(CAdoConnection* connection, int acctId, int userId);

    ListColumns Load(const ListColumns& defaults) override;
    bool Save(const ListColumns& columns) override;
    bool Reset() override;

private:
    CAcctReportRuleInfo m_rules;
};
