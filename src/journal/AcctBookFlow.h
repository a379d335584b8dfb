#pragma once

#include "journal/JournalContext.h"

#include <QList>

// Journal commands on selected entries, with their rights, questions and reports through the prompt
// interface.
class CAcctBookFlow {
public:
    explicit CAcctBookFlow(const JournalContext& context);
    // "删除": only entries that may be changed; an entry a note produced is canceled with its register entry
    // and print record, the others removed. The number removed or canceled.
    int Delete(const QList<int>& ids);

private:
    bool Refuse(const QString& text);
    // Cancels ID with the register entry and print record linked to it (one transaction).
    bool CancelLinked(int id, const QList<int>& manageIds, const QList<int>& printIds);

    JournalContext m_ctx;
};
