/*
 * Turns the rows of an import table into checked drafts without touching the database. The
 * constructor settles once which column holds which field, from the job's columns or else from the
 * heading row, and which direction text means debit. Read then classifies each later row as empty,
 * bad with a question for the user, or good. The reader keeps a reference to the job, so the job
 * must outlive it.
 */
#include "reconcile/BankBillRowReader.h"

#include "journal/JournalAmount.h"
#include "journal/JournalDate.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Indexed by Field, entry 0 standing for None; the static_assert keeps the table as long as the
// enum.
const char* const kFieldNames[] = {
    "",       "日期",     "日期--月日:MMDD", "日期--年月日:YYYYMMDD",
    "结算号", "结算方式", "往来单位",        "借方",
    "贷方",   "金额",     "借贷方向",        "摘要",
};
static_assert(std::size(kFieldNames) == BankBillImportStruct::FieldCount);

const QString kSkipOrStop = QStringLiteral("\n按【确定】忽略错误继续导入\n按【取消】中止导入");

QDate parseYmd(const QString& text) {
    const QString t = text.trimmed();
    return t.size() == 8 ? QDate::fromString(t, QStringLiteral("yyyyMMdd")) : QDate();
}

// The places the decimal point moves for the unit: 角 and 分 to the left, 万元 to the right.
int shiftOf(int unit) {
    // Unit codes as in BankBillImportStruct::unit; any other code leaves the amount as written,
    // and under 分 the text 12345 reads as 123.45.
    switch (unit) {
    case 1:
        return -1;
    case 2:
        return -2;
    case 3:
        return 4;
    default:
        return 0;
    }
}

} // namespace

CBankBillRowReader::CBankBillRowReader(const BankBillImportStruct& job, int year, const QDate& start,
                                       std::function<int(const QDate&)> periodOf)
    : m_job(job), m_year(year), m_start(start), m_periodOf(std::move(periodOf)) {
    QMap<int, int> columns = job.columns;
    // Without given columns, each heading of row 0 that names a field takes its column; other
    // headings give None (0) and are skipped.
    if (columns.isEmpty() && !job.rows.isEmpty()) {
        const QStringList& headings = job.rows.first();
        for (int c = 0; c < headings.size(); ++c) {
            if (const int f = FieldOf(headings[c]))
                columns.insert(c, f);
        }
    }
    // Inverted to field -> column; when two columns name the same field, the higher column index
    // wins, as QMap iterates keys in ascending order.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        m_at.insert(it.value(), it.key());
    m_debitMark = job.debitMark.trimmed();
    // Without a given mark, the text between the quotes of the direction column's heading is used,
    // so a heading made by DirectionHeading gives its mark back.
    if (m_debitMark.isEmpty() && Has(BankBillImportStruct::DebitDirect) && !job.rows.isEmpty()) {
        static const QRegularExpression quoted(QStringLiteral("[“\"](.+)[”\"]"));
        const int c = m_at.value(BankBillImportStruct::DebitDirect);
        if (c < job.rows.first().size()) {
            const QRegularExpressionMatch m = quoted.match(job.rows.first()[c]);
            if (m.hasMatch())
                m_debitMark = m.captured(1).trimmed();
        }
    }
    if (m_debitMark.isEmpty())
        m_debitMark = QStringLiteral("借");
}

QString CBankBillRowReader::FieldName(int field) {
    return field > 0 && field < BankBillImportStruct::FieldCount ? QString::fromUtf8(kFieldNames[field])
                                                                 : QString();
}

QString CBankBillRowReader::DirectionHeading(const QString& debitMark) {
    return QStringLiteral("借贷方向:“%1”为借其它为贷").arg(debitMark);
}

// A trailing unit note in either bracket form is dropped, so "借方（单位：元）" reads as "借方"; any heading
// starting with "借贷方向" is the direction field whatever it quotes, and the rest must equal a table
// name exactly.
int CBankBillRowReader::FieldOf(const QString& heading) {
    static const QRegularExpression unit(QStringLiteral("[(（]单位[:：][^)）]*[)）]$"));
    QString h = heading.trimmed();
    h.remove(unit);
    h = h.trimmed();
    if (h.startsWith(QStringLiteral("借贷方向")))
        return BankBillImportStruct::DebitDirect;
    for (int f = 1; f < BankBillImportStruct::FieldCount; ++f) {
        if (h == QString::fromUtf8(kFieldNames[f]))
            return f;
    }
    return BankBillImportStruct::None;
}

// Two forms: month and day of one or two digits joined by "-", "/", "." or "月" with an optional
// "日", or exactly four digits as MMDD; an impossible day such as 2-30 gives an invalid date.
QDate CBankBillRowReader::MonthDay(const QString& text, int year) {
    const QString t = text.trimmed();
    static const QRegularExpression md(QStringLiteral("^(\\d{1,2})[-/.月](\\d{1,2})日?$"));
    const QRegularExpressionMatch m = md.match(t);
    if (m.hasMatch())
        return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    if (digits.match(t).hasMatch())
        return QDate::fromString(QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(t),
                                 QStringLiteral("yyyy-MMdd"));
    return {};
}

QDate CBankBillRowReader::ParseDate(const QString& text) {
    return CJournalDate::FromText(text);
}

QString CBankBillRowReader::Cell(const QStringList& row, int field) const {
    const int c = m_at.value(field, -1);
    // A field without a column, or a row shorter than that column, reads as blank.
    return c >= 0 && c < row.size() ? row[c].trimmed() : QString();
}

QDate CBankBillRowReader::ReadDate(const QStringList& row) const {
    using F = BankBillImportStruct;
    // A Date column wins and its dateKind decides, ByField and AsDate both going to ParseDate;
    // then the YMD column, then the MMDD one; with none the date is invalid and the row fails as a
    // date format error.
    if (Has(F::Date)) {
        const QString t = Cell(row, F::Date);
        switch (m_job.dateKind) {
        case F::AsMMDD:
            return MonthDay(t, m_year);
        case F::AsYMD:
            return parseYmd(t);
        default:
            return ParseDate(t);
        }
    }
    if (Has(F::DateYMD))
        return parseYmd(Cell(row, F::DateYMD));
    if (Has(F::DateMMDD))
        return MonthDay(Cell(row, F::DateMMDD), m_year);
    return {};
}

// The question for a bad row; empty when the row is good (its date and amounts then in DRAFT).
QString CBankBillRowReader::Problem(const QStringList& row, BankBillDraftStruct& d) const {
    using F = BankBillImportStruct;
    d.date = ReadDate(row);
    if (!d.date.isValid())
        return QStringLiteral("日期格式错误。") + kSkipOrStop;
    // The checks run in this order, so a row with a bad date or range is never checked for
    // amounts.
    if (d.date < m_start || m_periodOf(d.date) == 0)
        return QStringLiteral("日期范围错误。") + kSkipOrStop;
    bool number = true;
    // Text that is not a number counts as 0 and clears NUMBER; the check waits until every amount
    // is read.
    const auto amount = [&](int field) {
        const std::optional<double> v = CJournalAmount::FromText(Cell(row, field), shiftOf(m_job.unit));
        number = number && v.has_value();
        return v.value_or(0);
    };
    if (Has(F::Money)) {
        // The mark is never empty after construction, so with no direction column the amount
        // always goes to credit.
        const double m = amount(F::Money);
        (Cell(row, F::DebitDirect) == m_debitMark ? d.debit : d.credit) = m;
    } else {
        d.debit = Has(F::Debit) ? amount(F::Debit) : 0;
        d.credit = Has(F::Credit) ? amount(F::Credit) : 0;
    }
    const bool hasDebit = !CJournalAmount::AtMost(d.debit, 0, 0.000001);
    const bool hasCredit = !CJournalAmount::AtMost(d.credit, 0, 0.000001);
    // Non-numeric text is reported before the zero checks, quoting the whole row joined by spaces.
    if (!number)
        return QStringLiteral("金额错误，[%1]不是数字。").arg(row.join(' ')) + kSkipOrStop;
    if (!hasDebit && !hasCredit)
        return QStringLiteral("金额错误，不能全为零。") + kSkipOrStop;
    if (hasDebit && hasCredit)
        return QStringLiteral("金额错误，不能全不为零。") + kSkipOrStop;
    return {};
}

CBankBillRowReader::Result CBankBillRowReader::Read(int r, BankBillDraftStruct& draft,
                                                    QString& problem) const {
    using F = BankBillImportStruct;
    // R must index the table; the draft is reset so an empty or bad row keeps nothing of an
    // earlier good one.
    draft = {};
    problem.clear();
    const QStringList& row = m_job.rows[r];
    if (std::all_of(row.begin(), row.end(), [](const QString& s) { return s.trimmed().isEmpty(); }))
        return Empty;
    draft.row = r;
    problem = Problem(row, draft);
    if (!problem.isEmpty())
        return Bad;
    draft.settleId = Cell(row, F::SettleId);
    draft.settleMode = Cell(row, F::SettleMode);
    draft.unitName = Cell(row, F::Unit);
    draft.summary = Cell(row, F::Summary);
    return Good;
}
