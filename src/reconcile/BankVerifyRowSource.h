#pragma once

#include "reconcile/BankVerifyRow.h"
#include "widgets/ListRowSource.h"

#include <QList>

// One list of the reconciliation window for the shared list view, from rows in memory. Keys: ID, AcctDate,
// Voucher, SettleMode, SettleID, Summary, Unit, Debit, Credit, Tick ("√" on a reconciled row), Job.
class CBankVerifyRowSource : public IListRowSource {
public:
    void SetRows(const QList<BankVerifyRowStruct>& rows) { m_rows = rows; }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;
    static QVariant Value(const BankVerifyRowStruct& row, const QString& key);

private:
    QList<BankVerifyRowStruct> m_rows;
};
