#pragma once

#include <QDate>
#include <QString>

// Dates as imported files write them, for the journal's and the bank statement's imports alike.
class CJournalDate {
public:
    // "2026-12-13", "2026/12/13", "2026.12.13", "2026年12月13日" (a time after a blank is ignored),
    // "20261213", or a spreadsheet's day serial; an invalid date for anything else.
    static QDate FromText(const QString& text);
};
