/*
 * Computes the rows of a journal list without touching the database. Build walks the date-ordered
 * entries once and adds each one to a running balance and to day, month and year sums. At each
 * change of date it emits a day total, and at each change of month a month total and a year total.
 * Every row's balance and direction go through setBalance, so Shown and Direction decide how
 * near-zero balances appear.
 */
#include "journal/AcctBookBalance.h"

#include "journal/JournalAmount.h"

#include <cmath>

namespace {

// Four accumulators, local and foreign. Brace initialisation fills them in the order debit,
// credit, fDebit, fCredit, which the seeding in Build relies on.
struct SumsStruct {
    double debit = 0, credit = 0, fDebit = 0, fCredit = 0;
    void Add(const AcctBookRowStruct& e) {
        debit += e.debit;
        credit += e.credit;
        fDebit += e.fDebit;
        fCredit += e.fCredit;
    }
};

AcctBookRowStruct totalRow(int kind, const QString& caption, const QDate& date, const SumsStruct& s) {
    AcctBookRowStruct r;
    r.kind = kind;
    r.date = date;
    r.summary = caption;
    r.debit = s.debit;
    r.credit = s.credit;
    r.fDebit = s.fDebit;
    r.fCredit = s.fCredit;
    return r;
}

// The direction is taken from the already shown balance, so a balance that snapped to 0 reads "平".
void setBalance(AcctBookRowStruct& r, double balance, double fBalance) {
    r.balance = CAcctBookBalance::Shown(balance);
    r.fBalance = CAcctBookBalance::Shown(fBalance);
    r.direction = CAcctBookBalance::Direction(r.balance);
    r.fDirection = CAcctBookBalance::Direction(r.fBalance);
}

bool sameMonth(const QDate& a, const QDate& b) {
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace

double CAcctBookBalance::Shown(double balance) {
    const double b = CJournalAmount::Round8(balance);
    return std::fabs(b) <= 0.00001 ? 0.0 : b;
}

// Shown returns either 0 or a value more than 0.00001 from zero, so in practice the middle band
// only catches 0 and only the sign decides between "借" and "贷".
QString CAcctBookBalance::Direction(double balance) {
    const double b = Shown(balance);
    if (b > 0.000001)
        return QStringLiteral("借");
    if (b >= -0.000001)
        return QStringLiteral("平");
    return QStringLiteral("贷");
}

QList<AcctBookRowStruct> CAcctBookBalance::Build(const AcctBookSeedStruct& seed,
                                                 QList<AcctBookRowStruct> entries) {
    QList<AcctBookRowStruct> rows;
    // Entries plus a day total per entry at most, the opening row and the month and year totals.
    rows.reserve(2 * entries.size() + 25);
    AcctBookRowStruct opening;
    opening.kind = AcctBookRowStruct::Opening;
    opening.date = seed.from;
    opening.summary = QStringLiteral("期初余额");
    setBalance(opening, seed.balance, seed.fBalance);
    rows << opening;

    double balance = seed.balance, fBalance = seed.fBalance;
    // The year sums start from the seed's year to date. The month sums are seeded only when the
    // first entry falls in the same month as seed.from; otherwise they start at zero.
    SumsStruct day, month, year{seed.yearDebit, seed.yearCredit, seed.fYearDebit, seed.fYearCredit};
    // The month of the first day was partly before the list: its total covers the whole month so far.
    if (!entries.isEmpty() && sameMonth(entries.first().date, seed.from))
        month = {seed.monthDebit, seed.monthCredit, seed.fMonthDebit, seed.fMonthCredit};

    for (int i = 0; i < entries.size(); ++i) {
        AcctBookRowStruct& e = entries[i];
        // A positive balance means the debit side.
        balance += e.debit - e.credit;
        fBalance += e.fDebit - e.fCredit;
        setBalance(e, balance, fBalance);
        day.Add(e);
        month.Add(e);
        year.Add(e);
        // The date is copied before the move, because e is moved-from once it is appended. The
        // entries list is Build's own by-value copy, so moving out of it is allowed.
        const QDate date = e.date;
        rows << std::move(e);

        const bool last = i + 1 == entries.size();
        // For the last entry, next is an invalid date, but last already decides both tests.
        const QDate next = last ? QDate() : entries[i + 1].date;
        if (last || next != date) {
            AcctBookRowStruct r = totalRow(AcctBookRowStruct::DayTotal, QStringLiteral("日合计"), date, day);
            setBalance(r, balance, fBalance);
            rows << r;
            day = {};
        }
        // sameMonth compares both year and month, so December of two different years counts as a
        // change. Only the month sums reset; the year sums keep accumulating across a new year.
        if (last || !sameMonth(next, date)) {
            AcctBookRowStruct m =
                totalRow(AcctBookRowStruct::MonthTotal, QStringLiteral("月合计"), date, month);
            setBalance(m, balance, fBalance);
            rows << m;
            AcctBookRowStruct y =
                totalRow(AcctBookRowStruct::YearTotal, QStringLiteral("年累计"), date, year);
            setBalance(y, balance, fBalance);
            rows << y;
            month = {};
        }
    }
    return rows;
}
