#pragma once

#include "platform/Prompt.h"
#include "reconcile/BankAutoRule.h"
#include "reconcile/BankBillSense.h"
#include "reconcile/BankVerifyRow.h"

#include <functional>

// The tests of the automatic reconciliation for one journal row and one statement line, in their order:
// amount, settlement number, settlement mode, counter-party, date window, confirmation. Questions go to ASK.
class CBankAutoTest {
public:
    enum Verdict { Accept, Reject, Stop };
    using Ask = std::function<PromptAnswer(const QString& text, PromptButtons buttons)>;
    // The tolerance of an automatic match.
    static constexpr double kTolerance = 0.0009;

    CBankAutoTest(const BankAutoRuleStruct& rule, CBankBillSense sense, bool settleId4, Ask ask);

    const BankAutoRuleStruct& Rule() const { return m_rule; }
    // A journal row the run takes at all: it carries what must agree.
    bool Eligible(const BankVerifyRowStruct& j) const;
    // A statement line's amount as the journal reads it.
    double BookAmount(const BankVerifyRowStruct& s) const { return m_sense.Amount(s.debit, s.credit); }
    bool AmountAgrees(const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) const;
    // The part of a settlement number that is compared (the last four characters with SettleID4).
    QString NumberKey(const QString& settleId) const;
    // What the indexed walk asks: whether the number must agree, a row's number, the two amounts.
    bool Keyed() const { return m_rule.numberAgree; }
    QString Key(const BankVerifyRowStruct& row) const { return NumberKey(row.settleId); }
    double JournalAmount(const BankVerifyRowStruct& j) const { return j.Amount(); }
    double OtherAmount(const BankVerifyRowStruct& s) const { return BookAmount(s); }
    // Every test in order; may ask.
    Verdict Test(const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) const;

private:
    bool Confirm(const QString& text) const;

    BankAutoRuleStruct m_rule;
    CBankBillSense m_sense;
    bool m_settleId4;
    Ask m_ask;
};
