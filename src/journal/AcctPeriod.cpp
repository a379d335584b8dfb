/*
 * Keeps the twelve rows of CN_AcctPeriod and the Period column of CN_AcctBook in step. SetEnd,
 * SetBegin and AdjustFollowing each follow the same path: load all twelve ranges with LoadAll,
 * refuse through ClosedFrom, change the ranges in memory, check them with CheckContiguous and pass
 * them to Write. Write rewrites the table and re-files journal rows in one transaction. Every
 * refusal goes through Fail, so the caller reads the reason afterwards with ErrorText.
 */
#include "journal/AcctPeriod.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"

CAcctPeriod::CAcctPeriod(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CAcctPeriod::DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QList<CAcctPeriod::Range> CAcctPeriod::NaturalMonths(int year) {
    QList<Range> months;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        months << Range(first, QDate(year, m, first.daysInMonth()));
    }
    return months;
}

bool CAcctPeriod::Fail(const QString& text) {
    m_error = text;
    return false;
}

QDate CAcctPeriod::Begin(int period) {
    return m_conn->QueryDate("SELECT DateBegin FROM CN_AcctPeriod WHERE ID=?", {period}).date();
}

QDate CAcctPeriod::End(int period) {
    return m_conn->QueryDate("SELECT DateEnd FROM CN_AcctPeriod WHERE ID=?", {period}).date();
}

int CAcctPeriod::PeriodOf(const QDate& date) {
    return m_conn->QueryLong("SELECT ID FROM CN_AcctPeriod WHERE ? BETWEEN DateBegin AND DateEnd",
                             {DateText(date)});
}

bool CAcctPeriod::LoadAll(QList<Range>& ranges) {
    // Rows come in ID order, so the list index is the period number minus one. The list is filled
    // even when the count check below fails.
    ranges = ReadRows(m_conn, "SELECT DateBegin, DateEnd FROM CN_AcctPeriod ORDER BY ID", {},
                      [](const CAdoRecordSet& rs) {
                          QDateTime b, e;
                          rs.GetValue(0, b);
                          rs.GetValue(1, e);
                          return Range(b.date(), e.date());
                      });
    if (ranges.size() == 12)
        return true;
    return Fail(QStringLiteral("发现会计期间数不为12"));
}

bool CAcctPeriod::CreateNatural(int year) {
    // Any existing row, however many, counts as done and nothing is written. Unlike ResetNatural,
    // no closed-account check is made here.
    if (m_conn->HasRows("SELECT ID FROM CN_AcctPeriod"))
        return true;
    return Write(NaturalMonths(year));
}

bool CAcctPeriod::ResetNatural(int year) {
    return Rebuild(NaturalMonths(year));
}

bool CAcctPeriod::ClosedFrom(int period) {
    // Refuses when any account's Period in CN_AcctInfo is above the argument. With 0, any account
    // with a positive Period blocks the change.
    if (m_conn->HasRows("SELECT ID FROM CN_AcctInfo WHERE Period > ?", {period}))
        return Fail(QStringLiteral("有账户在此期间已经结账，不能修改！"));
    return true;
}

bool CAcctPeriod::CheckContiguous(const QList<Range>& ranges) {
    if (ranges.size() != 12)
        return Fail(QStringLiteral("发现会计期间数不为12"));
    for (int i = 0; i < 12; ++i) {
        // Only the count and each range on its own are checked here; gaps or overlaps between
        // neighbouring periods are checked only by Rebuild.
        if (!ranges[i].first.isValid() || !ranges[i].second.isValid() || ranges[i].first > ranges[i].second)
            return Fail(QStringLiteral("第%1期的起始日期不能晚于截至日期。").arg(i + 1));
    }
    return true;
}

bool CAcctPeriod::SetEnd(int period, const QDate& end) {
    QList<Range> ranges;
    if (period < 1 || period > 12 || !LoadAll(ranges))
        return m_error.isEmpty() ? Fail(QStringLiteral("期间无效。")) : false;
    if (!ClosedFrom(period))
        return false;
    ranges[period - 1].second = end;
    // The next period is pulled along: ending period 3 on the 25th makes period 4 begin on the
    // 26th. Period 12 has no successor.
    if (period < 12)
        ranges[period].first = end.addDays(1);
    return CheckContiguous(ranges) && Write(ranges);
}

bool CAcctPeriod::SetBegin(int period, const QDate& begin) {
    QList<Range> ranges;
    if (period < 1 || period > 12 || !LoadAll(ranges))
        return m_error.isEmpty() ? Fail(QStringLiteral("期间无效。")) : false;
    // Moving a begin also moves the previous period's end, so the closed check starts from that
    // earlier period.
    if (!ClosedFrom(period > 1 ? period - 1 : period))
        return false;
    ranges[period - 1].first = begin;
    if (period > 1)
        ranges[period - 2].second = begin.addDays(-1);
    return CheckContiguous(ranges) && Write(ranges);
}

bool CAcctPeriod::AdjustFollowing(int period) {
    QList<Range> ranges;
    if (period < 1 || period > 12 || !LoadAll(ranges))
        return m_error.isEmpty() ? Fail(QStringLiteral("期间无效。")) : false;
    if (!ClosedFrom(period))
        return false;
    // Example: if period 1 ends on the 31st, each later period begins the day after the already
    // updated previous end. It then ends on the 31st of its old end month, clamped to 30 or to
    // February's length.
    const int day = ranges[period - 1].second.day();
    for (int p = period + 1; p <= 12; ++p) {
        ranges[p - 1].first = ranges[p - 2].second.addDays(1);
        // Period 12 only gets its new begin, so the year's last day stays fixed.
        if (p == 12)
            break;
        const QDate month = ranges[p - 1].second;
        ranges[p - 1].second = QDate(month.year(), month.month(), qMin(day, month.daysInMonth()));
    }
    return CheckContiguous(ranges) && Write(ranges);
}

bool CAcctPeriod::Clear() {
    if (!ClosedFrom(0))
        return false;
    if (m_conn->Execute("DELETE FROM CN_AcctPeriod"))
        return true;
    return Fail(m_conn->ErrorText());
}

bool CAcctPeriod::Rebuild(const QList<Range>& ranges) {
    if (!CheckContiguous(ranges))
        return false;
    for (int i = 1; i < 12; ++i) {
        if (ranges[i].first != ranges[i - 1].second.addDays(1))
            return Fail(QStringLiteral("第%1期的起始日期应为上期截至日期的次日。").arg(i + 1));
    }
    if (!ClosedFrom(0))
        return false;
    return Write(ranges);
}

// Rewrites the table and puts every journal row dated inside a period into that period.
bool CAcctPeriod::Write(const QList<Range>& ranges) {
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return Fail(m_conn->ErrorText());
    if (!m_conn->Execute("DELETE FROM CN_AcctPeriod"))
        return Fail(m_conn->ErrorText());
    for (int i = 0; i < ranges.size(); ++i) {
        const QString begin = DateText(ranges[i].first), end = DateText(ranges[i].second);
        // Journal rows dated from the begin up to, but not including, the day after the end get
        // this period, so rows timed during the end day still count. Rows already in the period
        // are skipped. A failed statement returns before Commit.
        if (!m_conn->Execute("INSERT INTO CN_AcctPeriod (ID,DateBegin,DateEnd) VALUES (?,?,?)",
                             {i + 1, begin, end}) ||
            !m_conn->Execute(
                "UPDATE CN_AcctBook SET Period=? WHERE AcctDate >= ? AND AcctDate < ? AND Period<>?",
                {i + 1, begin, DateText(ranges[i].second.addDays(1)), i + 1}))
            return Fail(m_conn->ErrorText());
    }
    return tx.Commit() || Fail(m_conn->ErrorText());
}
