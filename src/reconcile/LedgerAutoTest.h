#pragma once

#include "platform/Prompt.h"
#include "reconcile/BankVerifyRow.h"
#include "reconcile/LedgerAutoRule.h"

#include <functional>

// The tests of the automatic ledger reconciliation for one journal entry and one ledger voucher line, in
// their order: amount, voucher number, settlement number, settlement mode, date window, confirmation.
// Both amounts read debit - credit (the cash subject's debit is the journal's receipt). Questions go to ASK.
class CLedgerAutoTest {
public:
    enum Verdict { Accept, Reject, Stop };
    using Ask = std::function<PromptAnswer(const QString& text, PromptButtons buttons)>;
    static constexpr double kTolerance = 0.0009;

    CLedgerAutoTest(const LedgerAutoRuleStruct& rule, Ask ask);

    const LedgerAutoRuleStruct& Rule() const { return m_rule; }
    // A journal entry the run takes at all: it carries what must agree.
    bool Eligible(const BankVerifyRowStruct& j) const;
    Verdict Test(const BankVerifyRowStruct& j, const BankVerifyRowStruct& v) const;

    bool Keyed() const { return m_rule.numberAgree; }
    QString Key(const BankVerifyRowStruct& row) const { return row.settleId.trimmed(); }
    double JournalAmount(const BankVerifyRowStruct& j) const { return j.Amount(); }
    double OtherAmount(const BankVerifyRowStruct& v) const { return v.Amount(); }

private:
    bool Confirm(const QString& text) const;

    LedgerAutoRuleStruct m_rule;
    Ask m_ask;
};
