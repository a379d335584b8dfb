/*
 * Finds the journal entries that disagree with the ledger voucher lines they are linked to, for
 * one period. RunLinks runs one joined query for a link table and folds its rows into groups,
 * keyed by the query's GroupKey column and kept in first-seen order. It then appends every entry
 * and voucher line of each group whose voucher is missing or whose sums differ, tagged with the
 * reason. Run calls RunLinks for matched links and then for made vouchers. A third query then adds
 * the entries flagged as made that have no link row at all. After a failed query, m_error holds
 * the connection's error text.
 */
#include "journal/AcctBalanceCheck.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctBookList.h"
#include "journal/JournalAmount.h"

#include <QMap>
#include <QSet>

namespace {

// One group's distinct entries and voucher lines. The join repeats an entry once per linked
// voucher line and a voucher line once per linked entry, so the ID sets drop those repeats.
// missing is set when any joined row of the group had no voucher line.
struct GroupStruct {
    QList<AcctBalanceCheckStruct> entries, vouchers;
    QSet<int> entryIds, voucherIds;
    bool missing = false;
};

// Reads the journal-entry columns of the current row (b.* plus AcctName and the AcctSubject
// alias). The last argument to CashNoText is 1 when CashStr is non-empty and 0 otherwise.
AcctBalanceCheckStruct entryLine(const CAdoRecordSet& rs) {
    AcctBalanceCheckStruct e;
    e.id = rs.Value("ID").toInt();
    e.acct = rs.Value("AcctName").toString();
    QDateTime d;
    rs.GetValue(QStringLiteral("AcctDate"), d);
    e.date = d.date();
    e.cashNo = CAcctBookList::CashNoText(rs.Value("CSNCashSign").toString(), rs.Value("CSNCashID").toInt(),
                                         rs.Value("CashStr").toString(), rs.Value("CashNum").toInt(),
                                         rs.Value("CashStr").toString().isEmpty() ? 0 : 1);
    e.voucherNo = rs.Value("VouchOutSignNum").toString();
    e.subject = rs.Value("AcctSubject").toString();
    e.summary = rs.Value("Summary").toString();
    e.debit = rs.Value("Debit").toDouble();
    e.credit = rs.Value("Credit").toDouble();
    return e;
}

// Reads the voucher columns under their aliases (GID, GSubject, GDebit and so on). The voucher
// number joins the sign and the number, so sign "X" and number 12 give "X-12".
AcctBalanceCheckStruct voucherLine(const CAdoRecordSet& rs) {
    AcctBalanceCheckStruct v;
    v.voucher = true;
    v.id = rs.Value("GID").toInt();
    v.acct = rs.Value("AcctName").toString();
    QDateTime d;
    rs.GetValue(QStringLiteral("VouchDate"), d);
    v.date = d.date();
    v.voucherNo =
        QStringLiteral("%1-%2").arg(rs.Value("VouchSign").toString()).arg(rs.Value("VouchNum").toInt());
    v.subject = rs.Value("GSubject").toString();
    v.summary = rs.Value("GSummary").toString();
    v.debit = rs.Value("GDebit").toDouble();
    v.credit = rs.Value("GCredit").toDouble();
    return v;
}

// The filter and the parameters must agree: an acctId above 0 adds both the placeholder and its
// value, and 0 or less adds neither. Period comes first because its placeholder precedes the
// filter in both queries.
QString acctFilter(int acctId) {
    return acctId > 0 ? QStringLiteral(" AND b.AcctID=?") : QString();
}

QVariantList acctParams(int period, int acctId) {
    return acctId > 0 ? QVariantList{period, acctId} : QVariantList{period};
}

} // namespace

// A null connection falls back to AccountConnection().
CAcctBalanceCheck::CAcctBalanceCheck(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

// For made vouchers, CN_VARelate links by AcctBookID to VouchID; otherwise CN_CARelate links by
// CashID to AccountID. For made vouchers the group key is the job number when it is positive, and
// otherwise the negated entry ID, so entry 57 without a job becomes key -57 and cannot collide
// with a real job.
bool CAcctBalanceCheck::RunLinks(bool made, int period, int acctId, QList<AcctBalanceCheckStruct>& rows) {
    const QString link = made ? QStringLiteral("CN_VARelate r ON r.AcctBookID=b.ID")
                              : QStringLiteral("CN_CARelate r ON r.CashID=b.ID");
    const QString voucher = made ? QStringLiteral("r.VouchID") : QStringLiteral("r.AccountID");
    // A made voucher without a job number stands alone with its entry.
    const QString group =
        made ? QStringLiteral("CASE WHEN r.JobID>0 THEN r.JobID ELSE -b.ID END") : QStringLiteral("r.JobID");
    CAdoRecordSet rs(m_conn);
    // The relation table is inner-joined, so entries with no link row never appear here; Run's
    // third query covers them. The LEFT JOIN on CN_GLVouch leaves the g columns null when the
    // linked voucher line is gone. The group key is column 0 and is read by index below.
    if (!rs.Open(QStringLiteral(
                     "SELECT %1 AS GroupKey, b.*, a.AcctName, a.SubjectCode AS AcctSubject, g.ID AS GID, "
                     "g.VouchDate, g.VouchSign, g.VouchNum, g.SubjectCode AS GSubject, g.Summary AS "
                     "GSummary, g.Debit AS GDebit, g.Credit AS GCredit FROM CN_AcctBook b JOIN %2 "
                     "JOIN CN_AcctInfo a ON a.ID=b.AcctID LEFT JOIN CN_GLVouch g ON g.ID=%3 "
                     "WHERE b.Period=? AND b.IsDelete<>1 AND b.AcctType<>2%4 ORDER BY b.ID, g.ID")
                     .arg(group, link, voucher, acctFilter(acctId)),
                 acctParams(period, acctId))) {
        m_error = m_conn->ErrorText();
        return false;
    }
    // A QMap iterates in key order, so order keeps the groups in first-seen order, which is
    // ascending entry ID.
    QMap<int, GroupStruct> groups;
    QList<int> order;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int key = rs.Value(0).toInt();
        if (!groups.contains(key))
            order << key;
        GroupStruct& g = groups[key];
        const int id = rs.Value("ID").toInt();
        if (!g.entryIds.contains(id)) {
            g.entryIds.insert(id);
            g.entries << entryLine(rs);
        }
        // A null or zero GID marks the whole group as missing its voucher, even if other rows of
        // the group have one.
        if (rs.Value("GID").isNull() || rs.Value("GID").toInt() == 0) {
            g.missing = true;
        } else if (!g.voucherIds.contains(rs.Value("GID").toInt())) {
            g.voucherIds.insert(rs.Value("GID").toInt());
            g.vouchers << voucherLine(rs);
        }
    }
    for (int key : order) {
        GroupStruct& g = groups[key];
        QString reason;
        // A missing voucher takes precedence, and no sums are compared for that group.
        if (g.missing) {
            reason = QStringLiteral("凭证丢失");
        } else {
            double debit = 0, credit = 0, gDebit = 0, gCredit = 0;
            for (const auto& e : g.entries) {
                debit += e.debit;
                credit += e.credit;
            }
            for (const auto& v : g.vouchers) {
                gDebit += v.debit;
                gCredit += v.credit;
            }
            // A group agrees only when CJournalAmount::AtMost holds, with tolerance 0.000001, for
            // both the debit sums and the credit sums. The reason text differs between matched and
            // made links.
            if (!CJournalAmount::AtMost(debit, gDebit, 0.000001) ||
                !CJournalAmount::AtMost(credit, gCredit, 0.000001))
                reason = made ? QStringLiteral("金额不等") : QStringLiteral("金额不相等");
        }
        if (reason.isEmpty())
            continue;
        // Each line is taken by value, so setting the reason does not change the group. Entries
        // come first, then voucher lines.
        for (auto e : g.entries + g.vouchers) {
            e.reason = reason;
            rows << e;
        }
    }
    return true;
}

// The output is cleared first. A failing query stops the run and returns false, and any rows
// already appended stay in the output.
bool CAcctBalanceCheck::Run(int period, int acctId, QList<AcctBalanceCheckStruct>& rows) {
    rows.clear();
    if (!RunLinks(false, period, acctId, rows) || !RunLinks(true, period, acctId, rows))
        return false;
    // Marked as made into a voucher, but no voucher is linked.
    CAdoRecordSet rs(m_conn);
    // These are entries flagged IsRegGLVouch=1 that have no CN_VARelate row, so the inner joins in
    // RunLinks never see them. The account filter is appended after the subquery and still applies
    // to the outer WHERE.
    if (!rs.Open(
            "SELECT b.*, a.AcctName, a.SubjectCode AS AcctSubject FROM CN_AcctBook b JOIN CN_AcctInfo a ON "
            "a.ID=b.AcctID WHERE b.Period=? AND b.IsDelete<>1 AND b.AcctType<>2 AND b.IsRegGLVouch=1 AND "
            "NOT EXISTS (SELECT 1 FROM CN_VARelate r WHERE r.AcctBookID=b.ID)" +
                acctFilter(acctId) + " ORDER BY b.ID",
            acctParams(period, acctId))) {
        m_error = m_conn->ErrorText();
        return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        AcctBalanceCheckStruct e = entryLine(rs);
        e.reason = QStringLiteral("凭证丢失");
        rows << e;
    }
    return true;
}
