#pragma once

#include "journal/AcctBookRow.h"

#include <QList>

// What the balances of a list start from: the account's opening values plus every entry from the account's
// start date up to the first day of the list.
struct AcctBookSeedStruct {
    QDate from; // the list's first day
    double balance = 0, fBalance = 0;
    // Year to date before FROM, the opening accumulations included.
    double yearDebit = 0, yearCredit = 0, fYearDebit = 0, fYearCredit = 0;
    // FROM's month before FROM.
    double monthDebit = 0, monthCredit = 0, fMonthDebit = 0, fMonthCredit = 0;
};

// The running balance and the totals of a journal list, free of any query: the opening row, each entry with
// its balance, after each day "日合计", after each month "月合计" and "年累计". Entries come ordered by date.
// The year's sums are year to date and never restart; month and year totals show the running balance.
class CAcctBookBalance {
public:
    // ENTRIES are taken over (moved into the rows), not copied, when the caller hands them over.
    static QList<AcctBookRowStruct> Build(const AcctBookSeedStruct& seed, QList<AcctBookRowStruct> entries);

    // A balance as shown: 0 when within 0.00001 of zero.
    static double Shown(double balance);
    // "借" above 0.000001, "贷" below -0.000001, "平" between (of the shown balance).
    static QString Direction(double balance);
};
