/*
 * Runs the first-start walk through the opening-data windows. Completion is recorded as the
 * InitSetup parameter through CAcctParam.
 */
#include "journal/AcctInitialSetting.h"

#include "journal/AcctParam.h"
#include "platform/Prompt.h"

CAcctInitialSetting::CAcctInitialSetting(const JournalContext& context) : m_ctx(context) {}

bool CAcctInitialSetting::Needed() {
    CAcctParam param(&m_ctx.Conn(), m_ctx.userId);
    // When the structure check fails, setup counts as not needed, and start-up continues without
    // asking.
    return param.CheckStructure() && param.IntValue(QStringLiteral("InitSetup")) == 0;
}

bool CAcctInitialSetting::Run(const StepsStruct& steps) {
    // A missing step counts as stopped. The first false ends the run before the flag is stored, so
    // the next start asks again.
    for (const Step& step : {steps.params, steps.periods, steps.accounts})
        if (!step || !step())
            return false;
    CAcctParam param(&m_ctx.Conn(), m_ctx.userId);
    if (!param.SetValue(QStringLiteral("InitSetup"), 1)) {
        Prompt().Message(QStringLiteral("保存期初设置状态失败：") + param.ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    return true;
}
