/*
 * Serves in-memory summary rows to the shared list view, one value list per row with its columns
 * in the order of the requested keys.
 */
#include "reconcile/LedgerSummarySource.h"

namespace {

// An unknown key yields an empty QVariant, so the column positions still line up.
QVariant value(const LedgerVerifySummaryRowStruct& r, const QString& key) {
    if (key == QLatin1String("AcctID"))
        return r.acctId;
    if (key == QLatin1String("SubjectCode"))
        return r.subjectCode;
    if (key == QLatin1String("AcctName"))
        return r.acctName;
    if (key == QLatin1String("Amount"))
        return r.amount;
    if (key == QLatin1String("Difference"))
        return r.difference;
    if (key == QLatin1String("Result"))
        return r.ResultText();
    return {};
}

} // namespace

// Never fails, so the error text is left untouched.
bool CLedgerSummarySource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString&) {
    rows.clear();
    rows.reserve(m_rows.size());
    for (const LedgerVerifySummaryRowStruct& r : m_rows) {
        QVariantList values;
        for (const QString& k : keys)
            values << value(r, k);
        rows.push_back(values);
    }
    return true;
}
