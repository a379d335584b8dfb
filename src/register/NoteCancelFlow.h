#pragma once

#include "register/RegisterContext.h"

class CAdoConnection;

// Cancel ("作废票据") and restore ("取消作废") of an entry, with the journal entries and print records
// linked to it, in one transaction.
class CNoteCancelFlow {
public:
    explicit CNoteCancelFlow(RegisterContext context);
    bool Cancel(int entryId);
    bool Restore(int entryId);

private:
    bool Apply(int entryId, bool cancel);
    RegisterContext m_ctx;
};
