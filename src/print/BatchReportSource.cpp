/*
 * Serves a copy of a run report to the shared list view. The constructor snapshots the report's
 * values and the keys of CBatchRunReport::Columns(), and Fetch rebuilds each row in the key order
 * the view asks for.
 */
#include "print/BatchReportSource.h"

CBatchReportSource::CBatchReportSource(const CBatchRunReport& report) : m_rows(report.Values()) {
    for (const ListColumnStruct& c : CBatchRunReport::Columns())
        m_keys << c.key;
}

bool CBatchReportSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString&) {
    rows.clear();
    rows.reserve(m_rows.size());
    for (const QVariantList& values : m_rows) {
        QVariantList row;
        for (const QString& key : keys) {
            // A key that is not a report column gives an empty value, so Fetch never fails.
            const int i = m_keys.indexOf(key);
            row << (i >= 0 ? values.value(i) : QVariant());
        }
        rows.push_back(row);
    }
    return true;
}
