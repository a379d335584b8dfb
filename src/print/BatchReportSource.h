#pragma once

#include "print/BatchRunReport.h"
#include "widgets/ListRowSource.h"

// The rows of a run report for the shared list view (a copy: the report window outlives the run).
class CBatchReportSource : public IListRowSource {
public:
    explicit CBatchReportSource(const CBatchRunReport& report);
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;

private:
    QStringList m_keys;
    std::vector<QVariantList> m_rows;
};
