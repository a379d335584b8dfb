/*
 * Gates the saves of the journal setup dialogs. Each command first checks the user's right through
 * the context, then works on CAcctParam or a fresh CAcctPeriod on the context's connection. Any
 * refusal becomes a warning prompt. Refuse returns false, so it can end an || chain.
 */
#include "journal/AcctSetupFlow.h"

#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "platform/Prompt.h"

CAcctSetupFlow::CAcctSetupFlow(const JournalContext& context) : m_ctx(context) {}

bool CAcctSetupFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

bool CAcctSetupFlow::MaySetParams() {
    return m_ctx.CanIn(QStringLiteral("SETUP"), QStringLiteral("SETUPPARAM")) ||
           Refuse(QStringLiteral("您没有设置账套参数的权限。"));
}

bool CAcctSetupFlow::MaySetPeriods() {
    return m_ctx.CanIn(QStringLiteral("SETUP"), QStringLiteral("SETUPACCTPERIOD")) ||
           Refuse(QStringLiteral("您没有设置会计期间的权限。"));
}

bool CAcctSetupFlow::SaveParams(CAcctParam& param) {
    if (!MaySetParams())
        return false;
    if (param.acctSynClose) {
        // Every listed account must share the first one's period; an empty list passes.
        const QList<AcctInfoStruct> accts = CAcctInfo(&m_ctx.Conn()).List(AcctInfoStruct::Enabled, {0, 1, 3});
        for (const AcctInfoStruct& a : accts) {
            if (a.period != accts.first().period)
                return Refuse(QStringLiteral("账户【%1】的会计期间与其他账户不一致，不能设置同时结账。")
                                  .arg(a.acctName));
        }
    }
    // A failed save shows the parameter object's own error text.
    return param.Save() || Refuse(param.ErrorText());
}

bool CAcctSetupFlow::Result(CAcctPeriod& periods, bool ok) {
    return ok || Refuse(periods.ErrorText());
}

bool CAcctSetupFlow::SetEnd(int period, const QDate& end) {
    CAcctPeriod periods(&m_ctx.Conn());
    return MaySetPeriods() && Result(periods, periods.SetEnd(period, end));
}

bool CAcctSetupFlow::MoveEnd(int period, int days) {
    CAcctPeriod periods(&m_ctx.Conn());
    // DAYS may be negative. The current end is read only after the right check succeeds, because
    // && stops early.
    return MaySetPeriods() && Result(periods, periods.SetEnd(period, periods.End(period).addDays(days)));
}

bool CAcctSetupFlow::AdjustFollowing(int period) {
    CAcctPeriod periods(&m_ctx.Conn());
    return MaySetPeriods() && Result(periods, periods.AdjustFollowing(period));
}

bool CAcctSetupFlow::Natural(int year) {
    if (!MaySetPeriods())
        return false;
    // Any answer but Yes leaves the periods as they are, with no message.
    if (Prompt().Question(QStringLiteral("按自然月份设置会计期间会丢失现有的设置，确认要这样做吗？"),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    CAcctPeriod periods(&m_ctx.Conn());
    return Result(periods, periods.ResetNatural(year));
}
