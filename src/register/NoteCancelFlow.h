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
    // What voiding or restoring a print record does to its register entries (called by the print records,
    // inside their transaction).
    static bool FollowPrintRecord(CAdoConnection& connection, int printInfoId, bool cancel);

private:
    bool Apply(int entryId, bool cancel);
    RegisterContext m_ctx;
};
