/*
 * Serves rows held in memory to the shared list view. Fetch turns each row into one value list
 * holding a value per key, in the order of the keys asked for.
 */
#include "reconcile/BankVerifyRowSource.h"

// An unknown key gives a null QVariant, so that column stays empty instead of failing the fetch.
QVariant CBankVerifyRowSource::Value(const BankVerifyRowStruct& r, const QString& key) {
    if (key == QLatin1String("ID"))
        return r.id;
    if (key == QLatin1String("AcctDate"))
        return r.date;
    if (key == QLatin1String("Voucher"))
        return r.voucher;
    if (key == QLatin1String("SettleMode"))
        return r.settleMode;
    if (key == QLatin1String("SettleID"))
        return r.settleId;
    if (key == QLatin1String("Summary"))
        return r.summary;
    if (key == QLatin1String("Unit"))
        return r.unitName;
    if (key == QLatin1String("Debit"))
        return r.debit;
    if (key == QLatin1String("Credit"))
        return r.credit;
    // Any non-zero flag shows the mark.
    if (key == QLatin1String("Tick"))
        return r.checkFlag ? QStringLiteral("√") : QString();
    if (key == QLatin1String("Job"))
        return r.jobId;
    return {};
}

// Never fails and leaves the error untouched; ROWS is cleared first so no earlier result remains.
bool CBankVerifyRowSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString&) {
    rows.clear();
    rows.reserve(m_rows.size());
    for (const BankVerifyRowStruct& r : m_rows) {
        QVariantList values;
        for (const QString& k : keys)
            values << Value(r, k);
        rows.push_back(values);
    }
    return true;
}
