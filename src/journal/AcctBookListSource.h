#pragma once

#include "journal/AcctBookList.h"
#include "widgets/ListRowSource.h"

// The rows of the journal window for the shared list view. Keys: ID (0 on the other rows), Kind (the row's
// kind), AcctDate, Period, CashNo, Voucher, Summary, Mark, Debit, Credit, Direction, Balance, Rate,
// SettleMode, SettleID, Dept, Person, Unit, Project, Audited, Auditor, Cashier, Signed, InOutDate,
// VoucherMade ("制单"). An entry shows only its own side's amount. With FOREIGN the amounts, balance and
// direction are the account currency's.
class CAcctBookListSource : public IListRowSource {
public:
    explicit CAcctBookListSource(CAdoConnection* connection);
    void SetRange(int acctId, const QDate& from, const QDate& to) {
        m_acctId = acctId;
        m_from = from;
        m_to = to;
    }
    void SetForeign(bool foreign) { m_foreign = foreign; }
    bool Foreign() const { return m_foreign; }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;
    // The list last fetched (account, heading, rows).
    const CAcctBookList& List() const { return m_list; }

    static QVariant Value(const AcctBookRowStruct& row, const QString& key, bool foreign);
    // The same by the key's field number (FieldOf), for a loop over many rows; -1 for an unknown key.
    static int FieldOf(const QString& key);
    static QVariant Value(const AcctBookRowStruct& row, int field, bool foreign);

private:
    CAcctBookList m_list;
    int m_acctId = 0;
    QDate m_from, m_to;
    bool m_foreign = false;
};
