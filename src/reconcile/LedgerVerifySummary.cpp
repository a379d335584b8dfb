/*
 * Builds the summary table by comparing, for each cash, bank or fiscal account with a ledger
 * subject, the net of its journal entries with the net of the subject's voucher lines over the
 * same periods. Rows are built in account order and sorted at the end; the first database error
 * ends the computation, leaving only the rows built so far.
 */
#include "reconcile/LedgerVerifySummary.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "reconcile/BankBillSense.h"

#include <algorithm>

QString LedgerVerifySummaryRowStruct::ResultText() const {
    return balanced ? QStringLiteral("平") : QStringLiteral("不平");
}

QString CLedgerVerifySummary::BusyText() {
    return QStringLiteral("正在计算总账金额，请稍后……");
}

CLedgerVerifySummary::CLedgerVerifySummary(CAdoConnection* connection, int year)
    : m_conn(connection ? connection : &AccountConnection()), m_year(year) {}

bool CLedgerVerifySummary::Compute(int periodFrom, int periodTo, QList<LedgerVerifySummaryRowStruct>& rows) {
    rows.clear();
    m_error.clear();
    CAcctInfo accts(m_conn);
    const QList<AcctInfoStruct> all =
        accts.ListOfTypes({AcctInfoStruct::Cash, AcctInfoStruct::Bank, AcctInfoStruct::Fiscal});
    if (!accts.ErrorText().isEmpty()) {
        m_error = accts.ErrorText();
        return false;
    }
    const int naturalCur = CAcctParam(m_conn, 0, true).naturalCur;
    for (const AcctInfoStruct& a : all) {
        const QString subject = a.subjectCode.trimmed();
        // An account without a subject has nothing to compare and gets no row.
        if (subject.isEmpty())
            continue;
        const QString net = BankBillIsForeign(a, naturalCur) ? QStringLiteral("SUM(FDebit-FCredit)")
                                                             : QStringLiteral("SUM(Debit-Credit)");
        LedgerVerifySummaryRowStruct r;
        r.acctId = a.id;
        r.subjectCode = subject;
        r.acctName = a.acctName;
        // COALESCE makes an account without entries read 0 rather than null.
        r.amount = m_conn->QueryDouble("SELECT COALESCE(" + net +
                                           ",0) FROM CN_AcctBook WHERE AcctID=? AND AcctType<>2 AND "
                                           "IsDelete<>1 AND Period>=? AND Period<=?",
                                       {a.id, periodFrom, periodTo});
        QString ledgerSql =
            "SELECT COALESCE(" + net + ",0) FROM CN_GLVouch WHERE SubjectCode=? AND Period>=? AND Period<=?";
        QVariantList params{subject, periodFrom, periodTo};
        // A year of 0 sums every year of the subject.
        if (m_year > 0) {
            ledgerSql += QStringLiteral(" AND IYear=?");
            params << m_year;
        }
        r.ledger = m_conn->QueryDouble(ledgerSql, params);
        if (!m_conn->ErrorText().isEmpty()) {
            m_error = m_conn->ErrorText();
            return false;
        }
        r.difference = CJournalAmount::Round8(r.amount - r.ledger);
        // Example: an amount of 1000 against a ledger of 999.99 gives a difference of 0.01 and 不平.
        r.balanced = CJournalAmount::AtMost(r.amount, r.ledger, kTolerance);
        rows << r;
    }
    // Stable, so accounts equal in subject and name keep their listing order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
        return x.subjectCode != y.subjectCode ? x.subjectCode < y.subjectCode : x.acctName < y.acctName;
    });
    return true;
}
