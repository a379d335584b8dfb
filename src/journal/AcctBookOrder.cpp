/*
 * Builds the ORDER BY text for the journal lists from a fixed set of column names, so no caller
 * text ever reaches the SQL. Column maps a key to its column under the sort rule and the number
 * kinds. Term adds the collation and the NULLs placement. Default and FromKeys join the terms and
 * always end with ID ASC, so rows with equal keys keep a fixed order.
 */
#include "journal/AcctBookOrder.h"

#include <QStringList>

CAcctBookOrder::CAcctBookOrder(DbEngine engine, int sortRule, int vouchNumType, int cashNumType)
    : m_engine(engine), m_sortRule(sortRule), m_vouchNumType(vouchNumType), m_cashNumType(cashNumType) {}

// Voucher is allowed only under sort rule 0 and CashNumber only under rule 1. For example, with
// rule 0 and vouchNumType 1, Voucher gives "VoucherStr" with TEXT set, while CashNumber gives an
// empty name and is dropped by the callers.
QString CAcctBookOrder::Column(int key, bool& text) const {
    text = false;
    switch (key) {
    case AcctID:
        return QStringLiteral("AcctID");
    case AcctDate:
        return QStringLiteral("AcctDate");
    case Voucher:
        if (m_sortRule != 0)
            return {};
        text = m_vouchNumType == 1;
        return text ? QStringLiteral("VoucherStr") : QStringLiteral("VoucherNum");
    case Debit:
        return QStringLiteral("Debit");
    case Credit:
        return QStringLiteral("Credit");
    case Summary:
        text = true;
        return QStringLiteral("Summary");
    case SettleTypeID:
        return QStringLiteral("SettleTypeID");
    case SettleID:
        text = true;
        return QStringLiteral("SettleID");
    case DeptID:
        return QStringLiteral("DeptID");
    case PersonID:
        return QStringLiteral("PersonID");
    case ProjectID:
        return QStringLiteral("ProjectID");
    case UnitID:
        return QStringLiteral("UnitID");
    case UnitType:
        return QStringLiteral("UnitType");
    case CustomCol1:
        return QStringLiteral("CustomCol1");
    case CustomCol2:
        return QStringLiteral("CustomCol2");
    case CustomCol3:
        return QStringLiteral("CustomCol3");
    case CashNumber:
        if (m_sortRule != 1)
            return {};
        text = m_cashNumType == 1;
        return text ? QStringLiteral("CashStr") : QStringLiteral("CashNum");
    default:
        return {};
    }
}

QString CAcctBookOrder::Term(int key, bool descending) const {
    bool text = false;
    QString column = Column(key, text);
    if (column.isEmpty())
        return {};
    // The embedded engine compares text by its bytes, which is code-point order for UTF-8 already.
    if (text && m_engine == DbEngine::Postgres)
        column += QStringLiteral(" COLLATE \"C\"");
    // Both placements are spelled out so the engines cannot fall back to their own defaults; for
    // example, Debit descending gives "Debit DESC NULLS LAST".
    return column + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

// Under sort rule 2 nothing follows the date but ID, giving "AcctDate ASC NULLS FIRST, ID ASC".
QString CAcctBookOrder::Default() const {
    QList<KeyStruct> keys{{AcctDate, false}};
    if (m_sortRule == 0)
        keys << KeyStruct{Voucher, false};
    else if (m_sortRule == 1)
        keys << KeyStruct{CashNumber, false};
    return FromKeys(keys);
}

QString CAcctBookOrder::FromKeys(const QList<KeyStruct>& keys) const {
    QStringList terms;
    for (const KeyStruct& k : keys) {
        const QString term = Term(k.key, k.descending);
        if (!term.isEmpty())
            terms << term;
    }
    // ID is appended even when no key survives, so an empty or fully refused key list still yields
    // "ID ASC" and never an empty order.
    terms << QStringLiteral("ID ASC");
    return terms.join(QStringLiteral(", "));
}
