/*
 * Decides whether one cashier journal entry and one ledger voucher line may be matched, and
 * screens out journal entries that lack a value the rule requires to agree. Test runs its checks
 * in a fixed order and returns Reject at the first that fails, so a question is only asked about a
 * pair that passed every earlier check; every question goes through the injected Ask callback.
 */
#include "reconcile/LedgerAutoTest.h"

#include "journal/JournalAmount.h"
#include "reconcile/AgreeOrAsk.h"

namespace {

// Two decimals, for the amounts shown in questions.
QString money(double v) {
    return QString::number(v, 'f', 2);
}

} // namespace

CLedgerAutoTest::CLedgerAutoTest(const LedgerAutoRuleStruct& rule, Ask ask)
    : m_rule(rule), m_ask(std::move(ask)) {
    // Every test reads this normalised copy, never the caller's rule.
    m_rule.Normalise();
}

// Only the journal side is checked: a required field that is blank after trimming, or a settlement
// type of 0, excludes the entry.
bool CLedgerAutoTest::Eligible(const BankVerifyRowStruct& j) const {
    if (m_rule.voucherAgree && j.voucher.trimmed().isEmpty())
        return false;
    if (m_rule.numberAgree && j.settleId.trimmed().isEmpty())
        return false;
    if (m_rule.modeAgree && j.settleTypeId == 0)
        return false;
    return true;
}

bool CLedgerAutoTest::Confirm(const QString& text) const {
    return m_ask(text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

CLedgerAutoTest::Verdict CLedgerAutoTest::Test(const BankVerifyRowStruct& j,
                                               const BankVerifyRowStruct& v) const {
    // The amounts must agree within kTolerance before any question is asked.
    if (!CJournalAmount::AtMost(j.Amount(), v.Amount(), kTolerance))
        return Reject;
    if (m_rule.voucherAgree && j.voucher.trimmed() != v.voucher.trimmed())
        return Reject;

    const QString jn = j.settleId.trimmed(), vn = v.settleId.trimmed();
    // AgreeOrAsk gets the rule flag, whether the trimmed numbers differ and whether both are
    // present; it may ask through Confirm, and a false result rejects the pair.
    if (!AgreeOrAsk(m_rule.numberAgree, jn != vn, !jn.isEmpty() && !vn.isEmpty(), [&] {
            return Confirm(
                QStringLiteral("总账凭证与出纳日记账的发生金额一致但结算号不同，请确认是否匹配\n\n"
                               "总账凭证\t摘要:%1\t结算号:%2\t金额:%3\n\r"
                               "出纳日记账\t摘要:%4\t结算号:%5\t金额:%6")
                    .arg(v.summary, v.settleId, money(v.Amount()), j.summary, j.settleId, money(j.Amount())));
        }))
        return Reject;

    if (!AgreeOrAsk(m_rule.modeAgree, j.settleTypeId != v.settleTypeId,
                    j.settleTypeId != 0 && v.settleTypeId != 0, [&] {
                        return Confirm(
                            QStringLiteral(
                                "总账凭证与出纳日记账的发生金额一致但结算方式不同，请确认是否匹配\n\n"
                                "总账凭证\t摘要:%1\t结算方式:%2\t结算号:%3\t金额:%4\n\r"
                                "出纳日记账\t摘要:%5\t结算方式:%6\t结算号:%7\t金额:%8")
                                .arg(v.summary, v.settleMode, v.settleId, money(v.Amount()), j.summary,
                                     j.settleMode, j.settleId, money(j.Amount())));
                    }))
        return Reject;

    if (m_rule.dateWindow) {
        // A line without a settlement date cannot be within a window measured to it.
        const QDate other = m_rule.bySettleDate ? v.settleDate : v.date;
        // Example: with days 3, an entry on the 10th against a line on the 14th gives 4 > 3, so
        // Reject.
        if (!other.isValid() || std::abs(j.date.daysTo(other)) > m_rule.days)
            return Reject;
    }

    if (m_rule.confirmEach) {
        const QString q =
            QStringLiteral("总账凭证\t摘要:%1\t结算号:%2\t金额:%3\n\r"
                           "出纳日记账\t摘要:%4\t结算号:%5\t金额:%6\n\r请确认……")
                .arg(v.summary, v.settleId, money(v.Amount()), j.summary, j.settleId, money(j.Amount()));
        // Yes accepts, Cancel stops the whole run, and No or any other answer rejects only this
        // pair.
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
