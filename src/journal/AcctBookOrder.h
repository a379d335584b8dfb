#pragma once

#include "db/ConnectionText.h"

#include <QList>
#include <QString>

// The ORDER BY of the journal lists, built only from known keys. NULLs come first in ascending order and
// last in descending order on both engines, and text keys sort by code point, so that both engines list
// the same rows in the same order.
class CAcctBookOrder {
public:
    // The sort keys of the general form.
    enum Key {
        AcctID = 1,
        AcctDate = 2,
        Voucher = 3, // only under sort rule 0
        Debit = 4,
        Credit = 5,
        Summary = 6,
        SettleTypeID = 7,
        SettleID = 8,
        DeptID = 9,
        PersonID = 10,
        ProjectID = 11,
        UnitID = 12,
        UnitType = 13,
        CustomCol1 = 18,
        CustomCol2 = 19,
        CustomCol3 = 20,
        CashNumber = 21 // only under sort rule 1
    };
    struct KeyStruct {
        int key = 0;
        bool descending = false;
    };

    // SORT_RULE: 0 by voucher number, 1 by cashier number, 2 by entry order; the number kinds 0 number,
    // 1 text.
    CAcctBookOrder(DbEngine engine, int sortRule, int vouchNumType, int cashNumType);

    // The list's order: date, then the rule's number, then ID (without "ORDER BY").
    QString Default() const;
    // The general form: the keys in order, then ID; a key unknown or not allowed under the rule is left out.
    QString FromKeys(const QList<KeyStruct>& keys) const;

private:
    // The column of KEY, empty when not allowed; TEXT set for text columns.
    QString Column(int key, bool& text) const;
    QString Term(int key, bool descending) const;

    DbEngine m_engine;
    int m_sortRule;
    int m_vouchNumType;
    int m_cashNumType;
};
