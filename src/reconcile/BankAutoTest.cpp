/*
 * Decides whether one bank journal row and one statement line reconcile. Test rejects first on the
 * amount, then lets AgreeOrAsk settle the number, mode and counter-party checks, then applies the
 * optional date window, and can finally ask for confirmation of each match. All questions go
 * through the Ask callback; the first check that rejects ends the test.
 */
#include "reconcile/BankAutoTest.h"

#include "journal/JournalAmount.h"
#include "reconcile/AgreeOrAsk.h"

namespace {

QString money(double v) {
    // The fixed two decimals are used only for text in questions, never for comparison.
    return QString::number(v, 'f', 2);
}

} // namespace

CBankAutoTest::CBankAutoTest(const BankAutoRuleStruct& rule, CBankBillSense sense, bool settleId4, Ask ask)
    : m_rule(rule), m_sense(sense), m_settleId4(settleId4), m_ask(std::move(ask)) {
    // The rule is normalised on this object's copy, so a caller's rule with a zero window still
    // tests against seven days here.
    m_rule.Normalise();
}

// Each field the rule requires must be present: a trimmed non-empty number or unit, and a nonzero
// settlement type, since 0 means none.
bool CBankAutoTest::Eligible(const BankVerifyRowStruct& j) const {
    if (m_rule.numberAgree && j.settleId.trimmed().isEmpty())
        return false;
    if (m_rule.unitAgree && j.unitName.trimmed().isEmpty())
        return false;
    if (m_rule.modeAgree && j.settleTypeId == 0)
        return false;
    return true;
}

bool CBankAutoTest::AmountAgrees(const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) const {
    // The journal amount is compared with the statement amount as the journal reads it, within
    // kTolerance.
    return CJournalAmount::AtMost(j.Amount(), BookAmount(s), kTolerance);
}

QString CBankAutoTest::NumberKey(const QString& settleId) const {
    const QString t = settleId.trimmed();
    // A number shorter than four characters is compared whole.
    return m_settleId4 ? t.right(4) : t;
}

bool CBankAutoTest::Confirm(const QString& text) const {
    // Only Yes counts as agreement; No, or any other answer, is false.
    return m_ask(text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

CBankAutoTest::Verdict CBankAutoTest::Test(const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) const {
    if (!AmountAgrees(j, s))
        return Reject;
    // The amounts are written only into a question.
    const auto jAmount = [&j] { return money(j.Amount()); };
    const auto sAmount = [this, &s] { return money(BookAmount(s)); };

    const QString jn = NumberKey(j.settleId), sn = NumberKey(s.settleId);
    // Besides the rule flag and whether the keys differ, AgreeOrAsk is told whether both keys are
    // non-empty; the question is built only if it is called.
    if (!AgreeOrAsk(m_rule.numberAgree, jn != sn, !jn.isEmpty() && !sn.isEmpty(), [&] {
            return Confirm(
                QStringLiteral(
                    "银行日记账与银行对账单的发生金额一致但结算号不同，请确认是否匹配\n\n银行日记账\t"
                    "摘要:%1\t结算号:%"
                    "2\t金额:%3\t往来单位:%4\n\r银行对账单\t\t结算号:%5\t金额:%6\t往来单位:%7")
                    .arg(j.summary, j.settleId, jAmount(), j.unitName, s.settleId, sAmount(), s.unitName));
        }))
        return Reject;

    if (!AgreeOrAsk(
            m_rule.modeAgree, j.settleTypeId != s.settleTypeId, j.settleTypeId != 0 && s.settleTypeId != 0,
            [&] {
                return Confirm(
                    QStringLiteral(
                        "银行日记账与银行对账单的发生金额一致但结算方式不同，请确认是否匹配\n\n银行日记账"
                        "\t摘要:%1\t结算方"
                        "式:%2\t金额:%3\t往来单位:%4\n\r银行对账单\t\t结算方式 :%5\t金额:%6\t往来单位:%7")
                        .arg(j.summary, j.settleMode, jAmount(), j.unitName, s.settleMode, sAmount(),
                             s.unitName));
            }))
        return Reject;

    // Counter-parties are compared after trimming, so surrounding spaces never cause a mismatch.
    const QString ju = j.unitName.trimmed(), su = s.unitName.trimmed();
    if (!AgreeOrAsk(m_rule.unitAgree, ju != su, !ju.isEmpty() && !su.isEmpty(), [&] {
            return Confirm(
                QStringLiteral(
                    "银行日记账与银行对账单的发生金额一致但往来单位不同，请确认是否匹配\n\n银行日记账"
                    "\t摘要:%1\t结算方"
                    "式:%2\t金额:%3\t往来单位:%4\n\r银行对账单\t\t结算方式 :%5\t金额:%6\t往来单位:%7")
                    .arg(j.summary, j.settleMode, jAmount(), j.unitName, s.settleMode, sAmount(),
                         s.unitName));
        }))
        return Reject;

    // The distance counts in either direction. With a 7-day window, dates 7 days apart pass and 8
    // days apart are rejected.
    if (m_rule.dateWindow && std::abs(j.date.daysTo(s.date)) > m_rule.days)
        return Reject;

    if (m_rule.confirmEach) {
        const QString q =
            QStringLiteral("银行日记账\t摘要:%1\t结算号:%2\t金额:%3\n\r银行对账单\t\t结算号:%4\t金额:%5\t"
                           "往来单位:%6\n\r请确认……\n\r按【取消】可中止自动对账。")
                .arg(j.summary, j.settleId, jAmount(), s.settleId, sAmount(), s.unitName);
        // Yes accepts the match and Cancel stops the whole run. Any other answer, such as No,
        // rejects just this pair.
        switch (m_ask(q, PromptButtons::YesNoCancel)) {
        case PromptAnswer::Yes:
            return Accept;
        case PromptAnswer::Cancel:
            return Stop;
        default:
            return Reject;
        }
    }
    return Accept;
}
