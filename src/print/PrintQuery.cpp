/*
 * Runs a built query plan against the database and converts what it reads into typed result rows.
 * Run builds the statements with a run tag from host, time and a counter, then opens a read
 * transaction. Inside it, the create, main, per-sub-table and result steps run in that order. Run
 * then reads the rows and, when the plan has a sums statement, one sums row, and it rolls back
 * whenever the transaction began. Each step's time is recorded in the result, and Normalize and
 * ParseStamp turn driver values into integers, doubles, date-times or strings.
 */
#include "print/PrintQuery.h"

#include "db/AdoConnection.h"
#include "platform/HostName.h"
#include "print/PrintQuerySql.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The number written by count ASCII digits at pos, or -1.
int digits(const QString& text, int pos, int count) {
    // The caller must keep pos + count within text; ParseStamp checks the length before each call.
    int n = 0;
    for (int i = pos; i < pos + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

bool separatorsAt(const QString& text, std::initializer_list<std::pair<int, char16_t>> marks) {
    for (const auto& [pos, c] : marks)
        if (text.at(pos).unicode() != c)
            return false;
    return true;
}
} // namespace

// Read field by field: a query reads up to millions of these, and the general date parser was most of its
// time.
QDateTime CPrintQuery::ParseStamp(const QString& text) {
    if (text.size() < 10 || !separatorsAt(text, {{4, u'-'}, {7, u'-'}}))
        return {};
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const QDate date(y, mo, d);
    // A field holding a non-digit reads as -1, and QDate rejects impossible days such as month 13
    // or day 31 in a 30-day month.
    if (y < 0 || mo < 0 || d < 0 || !date.isValid())
        return {};
    // A date followed by a space and hh:mm:ss adds that time; a missing or invalid time part falls
    // back to midnight rather than failing.
    if (text.size() >= 19 && separatorsAt(text, {{10, u' '}, {13, u':'}, {16, u':'}})) {
        const int h = digits(text, 11, 2), m = digits(text, 14, 2), s = digits(text, 17, 2);
        const QTime time(h, m, s);
        if (h >= 0 && m >= 0 && s >= 0 && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime(date, QTime(0, 0));
}

CPrintQuery::CPrintQuery(CAdoConnection& connection, PrintStoreKind kind)
    : m_conn(connection), m_kind(kind) {}

QVariant CPrintQuery::Normalize(const QVariant& value, int dataType) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (dataType) {
    case 1:
        return value.toLongLong();
    case 2: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QDateTime t = ParseStamp(value.toString());
        // A date text that does not parse becomes null rather than an invalid date-time.
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case 3:
    case 4:
        return value.toDouble();
    default:
        return value.toString();
    }
}

bool CPrintQuery::Step(const QString& name, const QList<SqlStatement>& statements,
                       PrintQueryResultStruct& result) {
    QElapsedTimer timer;
    timer.start();
    for (const SqlStatement& s : statements) {
        // Empty statements are skipped, so a plan may leave a step blank.
        if (s.sql.isEmpty())
            continue;
        if (!m_conn.Execute(s.sql, s.params)) {
            // The first failing statement stops the step; its time is not recorded and the hook is
            // not called.
            result.error = m_conn.ErrorText();
            return false;
        }
    }
    result.stepMicroseconds << qMakePair(name, timer.nsecsElapsed() / 1000);
    if (m_hook)
        m_hook(name);
    return true;
}

bool CPrintQuery::Read(const SqlStatement& statement, const QList<PrintQueryColumnStruct>& columns,
                       QList<QVariantList>& rows, QString& error) {
    QSqlQuery q(m_conn.Database());
    q.setForwardOnly(true);
    if (!m_conn.Exec(q, statement.sql, statement.params)) {
        error = m_conn.ErrorText();
        return false;
    }
    const int n = columns.size();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        // Values are converted by position, so columns must follow the statement's select list.
        for (int i = 0; i < n; ++i)
            row << Normalize(q.value(i), columns[i].dataType);
        rows << row;
    }
    return true;
}

PrintQueryResultStruct CPrintQuery::Run(const QString& noteId, const QList<PrintQueryPartStruct>& parts,
                                        const PrintQueryFilterStruct& filter, const QString& hostName) {
    PrintQueryResultStruct result;
    const QString host = hostName.isEmpty() ? PavlinHostName() : hostName;
    const PrintQueryPlanStruct plan =
        CPrintQuerySql(m_conn.Dialect(), m_kind)
            .Build(noteId, parts, filter, CPrintQuerySql::RunTag(host, QDateTime::currentDateTime()));
    result.columns = plan.columns;
    // The plan's columns are copied before any failure check, so an error result still carries
    // them.
    if (!plan.error.isEmpty()) {
        result.error = plan.error;
        return result;
    }
    if (m_conn.BeginReadTrans() <= 0) {
        result.error = m_conn.ErrorText();
        return result;
    }
    bool ok = Step(QStringLiteral("create"), plan.create, result) &&
              Step(QStringLiteral("main"), {plan.main}, result);
    // Stops on the first failed step, so no later step runs.
    for (int n = 0; ok && n < plan.subTables.size(); ++n)
        ok = Step(QStringLiteral("sub%1").arg(n + 1), {plan.subTables[n]}, result);
    if (ok && !plan.result.isEmpty())
        ok = Step(QStringLiteral("result"), plan.result, result);
    if (ok) {
        QElapsedTimer timer;
        timer.start();
        ok = Read(plan.rows, plan.columns, result.rows, result.error);
        result.stepMicroseconds << qMakePair(QStringLiteral("rows"), timer.nsecsElapsed() / 1000);
    }
    if (ok && !plan.sums.sql.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        QList<PrintQueryColumnStruct> summed;
        for (const PrintQueryColumnStruct& c : plan.columns) {
            if (c.isSum)
                summed << c;
        }
        QList<QVariantList> sums;
        ok = Read(plan.sums, summed, sums, result.error);
        if (ok && !sums.isEmpty()) {
            result.hasSums = true;
            // The sums row holds only the summed columns, in plan order; it is spread back so
            // result.sums has one entry per column, null where a column is not summed.
            int k = 0;
            for (const PrintQueryColumnStruct& c : plan.columns)
                result.sums << (c.isSum ? sums.first().value(k++) : QVariant());
        }
        result.stepMicroseconds << qMakePair(QStringLiteral("sums"), timer.nsecsElapsed() / 1000);
    }
    // The work tables go with the transaction.
    m_conn.RollbackTrans();
    result.ok = ok;
    // A failed run returns no partial rows.
    if (!ok)
        result.rows.clear();
    return result;
}
