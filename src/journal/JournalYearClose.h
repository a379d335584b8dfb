#pragma once

#include <QString>

struct YearCloseContextStruct;

// The journals' part of the year-end closing, on the successor (a copy of the closed year): periods one year
// on; every account opens at its book balance at year end with no accumulations, starting on the first day
// of the new year, enabled and paused accounts in period 1; a bank account keeps its unreconciled journal
// entries as opening items, every other journal entry goes with its pair, ledger-match and register links,
// and the cash counts go. The statement balance is set so that each account passes the opening check with
// the statement lines that remain.
class CJournalYearClose {
public:
    static bool CarryForward(const YearCloseContextStruct& context, QString& error);
};
