#pragma once

#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"

#include <QList>

// Creating, editing and deleting register accounts ("票据管理账户编辑"), and the accounts a user sees.
class CNoteAcctFlow {
public:
    explicit CNoteAcctFlow(RegisterContext context);
    // Adds (ACCT.id 0) or rewrites the account; its new ID set in ACCT.
    bool Save(ManageAcctInfoStruct& acct);
    // After the user's yes: the account with its templates and every entry, in one transaction.
    bool Delete(int acctId);
    // The accounts the user sees: all, or with the journals' NoteAcctFilter on, those the user is allowed
    // by NOTEMANAGEFILTER.
    QList<ManageAcctInfoStruct> Visible();

private:
    bool Allowed();
    RegisterContext m_ctx;
};
