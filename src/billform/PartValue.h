#pragma once

#include "BillPart.h"
#include "NumberFormat.h"

#include <QString>

// What a part's value means: its data type, the stored form and the shown form.
class CPartValue {
public:
    enum DataType { NoData = -1, Text = 0, NumberCode = 1, Date = 2, Digits = 3, Amount = 4 };

    static int DataTypeOf(const CBillPart& part);
    // The value as stored in records: dates "%Y-%m-%d", amounts only 0-9 "." "-", others as shown.
    static QString Normalise(int dataType, const QString& value);
    static EditFormatStruct EditFormat(const CBillPart& part);
    // The text the part shows for its value (formatting, amount in words, date format).
    static QString DisplayText(const CBillPart& part);
    // The decimals an amount part holds (an edit box's own setting, cells and boxes to the fen) and the
    // rounding that brings a longer amount to them.
    static int AmountDecimals(const CBillPart& part);
    static int AmountRounding(const CBillPart& part);
    // A computed value as the part keeps it: an amount rounded to the part's decimals, others as they are.
    static QString FitComputed(const CBillPart& part, const QString& value);
    // Reads a value given for the part (typed, from the command line, from a record) into its stored form:
    // an amount as a cashier types it (a currency sign, thousands separators, blanks, full-width digits) to
    // plain digits, a date to "yyyy-MM-dd", a check box to "0" or "1"; empty text clears the part. A value
    // the part cannot hold is refused with the reason in *error: not a number, a negative amount for cells,
    // more decimals than the part holds, an impossible date.
    static bool Parse(const CBillPart& part, const QString& text, QString* stored, QString* error);
    // The value read as a number (0 when it is not one).
    static double Number(const CBillPart& part);
};
