#pragma once

#include <QString>

struct YearCloseContextStruct;

// The statement's part of the year-end closing, on the successor after the journals' part: the statement
// lines whose match went with the journal entries, canceled lines and reversed pairs go; the unreconciled
// lines stay as the new year's opening items; each bank account's statement balance is then set so that it
// passes the opening check with what remains.
class CBankBillYearClose {
public:
    static bool CarryForward(const YearCloseContextStruct& context, QString& error);
};
