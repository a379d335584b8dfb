#pragma once

#include "reconcile/AcctBAInfo.h"
#include "widgets/ListColumn.h"
#include "widgets/ListRowSource.h"

#include <QDate>
#include <QList>

// The list of balance adjustment statements ("余额调节表") for the shared list view: one row per account at
// the cut-off date and the "总计" row. Keys: ID (0 on the total), Name, then the figures in the list's
// order: BankBalance, BankAdd, BankSub, BankAdjusted, BookBalance, BookAdd, BookSub, BookAdjusted.
class CBAReportSource : public IListRowSource {
public:
    explicit CBAReportSource(CAdoConnection* connection) : m_conn(connection) {}
    void Set(const QList<int>& acctIds, const QDate& cutoff) {
        m_accts = acctIds;
        m_cutoff = cutoff;
    }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;
    static QVariant Value(int id, const QString& name, const BAFiguresStruct& f, const QString& key);
    // "账户名称" and the eight figures, bank side first, as the list shows them.
    static ListColumns Columns();

private:
    CAdoConnection* m_conn;
    QList<int> m_accts;
    QDate m_cutoff;
};
