#pragma once

#include "reconcile/BankBillList.h"
#include "widgets/ListRowSource.h"

// The rows of the statement window for the shared list view. Keys: ID (0 on the opening and total rows),
// Kind, AcctDate, SettleMode, SettleID, Summary, Debit, Credit, Direction, Balance, Cashier, Unit, Tick,
// Mark.
class CBankBillListSource : public IListRowSource {
public:
    explicit CBankBillListSource(CAdoConnection* connection) : m_list(connection) {}
    void SetRange(int acctId, const QDate& from, const QDate& to) {
        m_acctId = acctId;
        m_from = from;
        m_to = to;
    }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;
    const CBankBillList& List() const { return m_list; }
    static QVariant Value(const BankBillListRowStruct& row, const QString& key);

private:
    CBankBillList m_list;
    int m_acctId = 0;
    QDate m_from, m_to;
};
