/*
 * Builds a page-break carry row from the first rows of a list it refers to rather than copies, so
 * that list must outlive the object.
 */
#include "journal/AcctBookCarry.h"

AcctBookRowStruct CAcctBookCarry::At(int printed, const QString& label) const {
    AcctBookRowStruct carry;
    carry.kind = AcctBookRowStruct::MonthTotal;
    carry.summary = label;
    // A printed count past the list is clamped to the list's size. A count of zero or less gives a
    // row holding only its kind and label.
    const int end = qMin(printed, int(m_rows.size()));
    if (end <= 0)
        return carry;
    const AcctBookRowStruct& last = m_rows[end - 1];
    carry.date = last.date;
    carry.balance = last.balance;
    carry.fBalance = last.fBalance;
    carry.direction = last.direction;
    carry.fDirection = last.fDirection;
    // The month's sums restart after each month total, as the journal's own rows do.
    for (int i = end - 1; i >= 0 && m_rows[i].kind != AcctBookRowStruct::MonthTotal; --i) {
        const AcctBookRowStruct& r = m_rows[i];
        if (r.kind != AcctBookRowStruct::Entry)
            continue;
        carry.debit += r.debit;
        carry.credit += r.credit;
        carry.fDebit += r.fDebit;
        carry.fCredit += r.fCredit;
    }
    return carry;
}
