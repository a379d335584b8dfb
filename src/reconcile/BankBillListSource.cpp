/*
 * Feeds the statement list to the shared list view: Fetch reloads the list for the range last
 * given to SetRange and turns each row into one value per requested key, in the keys' order.
 */
#include "reconcile/BankBillListSource.h"

// Opening and total rows give a null date, and the opening row null debit and credit, so those
// cells show blank; a key not listed here gives a null value.
QVariant CBankBillListSource::Value(const BankBillListRowStruct& r, const QString& key) {
    const bool line = r.kind == BankBillListRowStruct::Line;
    if (key == QLatin1String("ID"))
        return r.id;
    if (key == QLatin1String("Kind"))
        return r.kind;
    if (key == QLatin1String("AcctDate"))
        return line ? QVariant(r.date) : QVariant();
    if (key == QLatin1String("SettleMode"))
        return r.settleMode;
    if (key == QLatin1String("SettleID"))
        return r.settleId;
    if (key == QLatin1String("Summary"))
        return r.summary;
    if (key == QLatin1String("Debit"))
        return r.kind == BankBillListRowStruct::Opening ? QVariant() : QVariant(r.debit);
    if (key == QLatin1String("Credit"))
        return r.kind == BankBillListRowStruct::Opening ? QVariant() : QVariant(r.credit);
    if (key == QLatin1String("Direction"))
        return r.direction;
    if (key == QLatin1String("Balance"))
        return r.balance;
    if (key == QLatin1String("Cashier"))
        return r.cashier;
    if (key == QLatin1String("Unit"))
        return r.unitName;
    if (key == QLatin1String("Tick"))
        return r.checkFlag ? QStringLiteral("√") : QString();
    if (key == QLatin1String("Mark"))
        return r.rectifyType ? QStringLiteral("冲") : QString();
    return {};
}

bool CBankBillListSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    // With no account chosen the view gets no rows and no error.
    if (m_acctId <= 0)
        return true;
    if (!m_list.Load(m_acctId, m_from, m_to)) {
        error = m_list.ErrorText();
        return false;
    }
    for (const BankBillListRowStruct& r : m_list.Rows()) {
        QVariantList values;
        for (const QString& k : keys)
            values << Value(r, k);
        rows.push_back(values);
    }
    return true;
}
