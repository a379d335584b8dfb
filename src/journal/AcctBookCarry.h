#pragma once

#include "journal/AcctBookRow.h"

#include <QList>

// The figures a printed journal carries across a page break ("过次页" at the foot, "承前页" at the head of
// the next page): the debit and credit of the month's entries printed so far, and the date, balance and
// direction of the last printed row.
class CAcctBookCarry {
public:
    explicit CAcctBookCarry(const QList<AcctBookRowStruct>& rows) : m_rows(rows) {}
    // The carry row after the first PRINTED rows, captioned LABEL; shown like a total row.
    AcctBookRowStruct At(int printed, const QString& label) const;

private:
    const QList<AcctBookRowStruct>& m_rows;
};
