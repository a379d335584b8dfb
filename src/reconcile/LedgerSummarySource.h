#pragma once

#include "reconcile/LedgerVerifySummary.h"
#include "widgets/ListRowSource.h"

#include <QList>

// The summary table "总账对账表" for the shared list view, from rows in memory. Keys: AcctID, SubjectCode,
// AcctName, Amount, Difference, Result.
class CLedgerSummarySource : public IListRowSource {
public:
    void SetRows(const QList<LedgerVerifySummaryRowStruct>& rows) { m_rows = rows; }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;

private:
    QList<LedgerVerifySummaryRowStruct> m_rows;
};
