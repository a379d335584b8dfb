#pragma once

#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"

class CAcctParam;

// The account-set settings of the journals as their dialogs save them: the parameters ("账套参数") and the
// periods, each behind its right, with the refusals through the prompt interface.
class CAcctSetupFlow {
public:
    explicit CAcctSetupFlow(const JournalContext& context);
    bool MaySetParams();
    bool MaySetPeriods();
    // Saves every key of PARAM. Turning on "所有账户必须同时结账" is refused while enabled accounts stand in
    // different periods.
    bool SaveParams(CAcctParam& param);
    // The period editor's commands; each refusal is shown.
    bool SetEnd(int period, const QDate& end);
    bool MoveEnd(int period, int days);
    bool AdjustFollowing(int period);
    bool Natural(int year);

private:
    bool Refuse(const QString& text);
    bool Result(CAcctPeriod& periods, bool ok);

    JournalContext m_ctx;
};
