#pragma once

#include "journal/JournalContext.h"

#include <QList>

// Month-end closing and reverse closing of accounts ("期末结账" / "反结账"). Every account is checked, in
// list order, before any moves; the first refusal stops the whole command and nothing is closed. Moving the
// accounts is one transaction.
class CAcctCloseFlow {
public:
    explicit CAcctCloseFlow(const JournalContext& context);
    // The accounts the close dialog lists (enabled ones, by name) and whether the user may untick them:
    // with "所有账户必须同时结账" every account is ticked and stays so.
    QList<int> Accounts();
    bool AllTickedFixed();
    bool Close(const QList<int>& ids);
    bool ReverseClose(const QList<int>& ids);

private:
    bool Refuse(const QString& text);
    bool Move(const QList<int>& ids, int step);

    JournalContext m_ctx;
};
