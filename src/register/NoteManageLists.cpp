// The lists of CNoteManageInfo: entries by state, due entries and the account summary.
#include "register/NoteManageInfo.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"

#include <QHash>

namespace {
// Due pre-issued cheques: due by the end of NOW's day (half-open: before the next day begins).
QString endOfDay(const QDateTime& now) {
    // Returns midnight at the start of the day after NOW, for use with a strict "<": NOW at 14:30
    // on the 5th gives 00:00 on the 6th, so anything dated at any time on the 5th or earlier
    // counts as due.
    return CSqlDialect::DateTimeText(QDateTime(now.date().addDays(1), QTime(0, 0)));
}
} // namespace

QList<ManageNoteInfoStruct> CNoteManageInfo::ListByState(int acctId, int mode, int state) {
    const QString order = QStringLiteral("L.NoteNumber ASC");
    switch (mode) {
    case 0:
        // Mode 0 ignores STATE and IsCancel and lists every state-2 entry of the account.
        return Entries("L.ManageAcctID=? AND L.StateID=2", {acctId}, order);
    case 1:
        return Entries("L.ManageAcctID=? AND L.StateID=? AND L.IsCancel=1", {acctId, state}, order);
    case 2:
        return Entries("L.ManageAcctID=? AND L.StateID=? AND L.IsCancel=0", {acctId, state}, order);
    case 3:
        // Mode 3 adds pre-issued entries to STATE; with STATE 5 it returns the same rows as mode
        // 2.
        return Entries("L.ManageAcctID=? AND (L.StateID=? OR L.StateID=5) AND L.IsCancel=0", {acctId, state},
                       order);
    // Any other mode returns an empty list without querying.
    default:
        return {};
    }
}

QList<ManageNoteInfoStruct> CNoteManageInfo::ListAll(int acctId) {
    // Ordered by ID rather than by number, unlike ListByState.
    return Entries("L.ManageAcctID=?", {acctId}, "L.ID");
}

QList<ManageNoteInfoStruct> CNoteManageInfo::DueWriteOff(int acctId, const QDateTime& now) {
    // A reminder equal to NOW is not yet due because of the strict "<"; ties on RemindDate are
    // kept in ID order.
    return Entries("L.ManageAcctID=? AND L.StateID=2 AND L.IsCancel=0 AND L.RemindDate < ?",
                   {acctId, CSqlDialect::DateTimeText(now)}, "L.RemindDate, L.ID");
}

QList<ManageNoteInfoStruct> CNoteManageInfo::DuePreIssued(int acctId, const QDateTime& now) {
    QString where = "L.StateID=5 AND L.IsCancel=0 AND L.RemitDate < ?";
    QVariantList params{endOfDay(now)};
    // Any ACCTID of zero or below drops the account condition, so entries of every account are
    // listed.
    if (acctId > 0) {
        where += " AND L.ManageAcctID=?";
        params << acctId;
    }
    return Entries(where, params, "L.RemitDate, L.ID");
}

QList<ManageNoteInfoStruct> CNoteManageInfo::PreIssuedByDueDate() {
    return Entries("L.StateID=5 AND L.IsCancel=0", {}, "L.RemitDate, L.ManageAcctID, L.NoteNumber");
}

// Works in three steps: list the accounts, read their LowStock parameters, then run one grouped
// aggregate over the entries. The account list decides which rows come out and in what order.
// Accounts with no entries get zero counts, and aggregate groups whose ManageAcctID is not among
// the listed accounts are dropped.
QList<NoteAcctSummaryStruct> CNoteManageInfo::Summary(const QDateTime& now, bool* ok) {
    bool listed = false;
    const QList<ManageAcctInfoStruct> accts = ListAccts(&listed);
    QHash<int, int> lowStock;
    CAdoRecordSet params(m_conn);
    // If the parameter query fails, every threshold stays 0 and OK is unaffected. If an account
    // has more than one row, the last row read wins.
    if (listed &&
        params.Open("SELECT NoteAcctID,ParaValue FROM CN_NoteManageParam WHERE ParaName='LowStock' AND "
                    "UserID=0")) {
        for (; !params.IsEOF(); params.MoveNext()) {
            int acct = 0;
            QString value;
            params.GetValue(0, acct);
            params.GetValue(1, value);
            // A value that is not a number converts to 0, which means no threshold.
            lowStock[acct] = value.toInt();
        }
    }
    CAdoRecordSet rs(m_conn);
    // The two bound values follow the placeholders in order: NOW for the RemindDate test, then the
    // end of NOW's day for the RemitDate test.
    const bool opened =
        listed && rs.Open("SELECT ManageAcctID,"
                          "SUM(CASE WHEN IsCancel=0 AND StateID IN (2,3,4) THEN Money ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=0 AND StateID=0 THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=0 AND StateID=5 THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=0 AND StateID=2 THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=1 AND StateID<>4 THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN StateID<>4 THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=0 AND StateID=2 AND RemindDate < ? THEN 1 ELSE 0 END),"
                          "SUM(CASE WHEN IsCancel=0 AND StateID=5 AND RemitDate < ? THEN 1 ELSE 0 END) "
                          "FROM CN_NoteManageList GROUP BY ManageAcctID",
                          {CSqlDialect::DateTimeText(now), endOfDay(now)});
    // OK is true only when both the account list and the aggregate succeed. If the aggregate alone
    // fails, every listed account is still returned with zero counts.
    if (ok)
        *ok = opened;
    QHash<int, NoteAcctSummaryStruct> counts;
    for (; opened && !rs.IsEOF(); rs.MoveNext()) {
        NoteAcctSummaryStruct s;
        rs.GetValue(0, s.acctId);
        rs.GetValue(1, s.money);
        rs.GetValue(2, s.blank);
        rs.GetValue(3, s.preIssued);
        rs.GetValue(4, s.awaiting);
        rs.GetValue(5, s.canceled);
        rs.GetValue(6, s.total);
        rs.GetValue(7, s.dueWriteOff);
        rs.GetValue(8, s.duePreIssued);
        // Total and canceled both exclude state 4, and blank covers uncanceled state 0, so issued
        // counts the uncanceled entries in states 1, 2, 3 and 5. For example, total 10, canceled 2
        // and blank 3 give issued 5.
        s.issued = s.total - s.canceled - s.blank;
        counts.insert(s.acctId, s);
    }
    QList<NoteAcctSummaryStruct> out;
    for (const ManageAcctInfoStruct& a : accts) {
        // An account missing from COUNTS gets a default-constructed struct, so all of its counts
        // and money are 0.
        NoteAcctSummaryStruct s = counts.value(a.id);
        s.acctId = a.id;
        s.name = a.manageAcctName;
        s.lowStock = lowStock.value(a.id);
        out << s;
    }
    return out;
}
