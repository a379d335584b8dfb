#pragma once

#include "reconcile/BankBillRow.h"
#include "reconcile/BookCondition.h"

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// Bank statement lines: rows of CN_AcctBook with AcctType 2, read through CN_AcctBookView. Storing,
// reversing and sums; the checks of who may do what are the flow's.
class CAcctBankBillInfo {
public:
    // The orders of the lists.
    enum OrderKey { ByAcctID, ByAcctDate, ByFDebit, ByFCredit, BySummary, BySettleTypeID };
    struct OrderStruct {
        OrderKey key = ByAcctDate;
        bool descending = false;
    };
    // Which lines a list holds: one account, dates FROM to TO (both included; an invalid date leaves that end
    // open), by reconciliation status (-1 all, 0 unreconciled, 1 reconciled) and extra conditions.
    struct FilterStruct {
        FilterStruct() = default;
        FilterStruct(int acct, const QDate& first = {}, const QDate& last = {})
            : acctId(acct), from(first), to(last) {}
        int acctId = 0;
        QDate from, to;
        int status = -1;
        QList<BookConditionStruct> conditions;
    };
    struct SumsStruct {
        double debit = 0, credit = 0, fDebit = 0, fCredit = 0;
    };

    explicit CAcctBankBillInfo(CAdoConnection* connection = nullptr);

    // The new line's ID (also set into LINE, whose kind becomes a statement line); 0 on failure.
    int Add(AcctBookStruct& line);
    // From the table; false when the row is missing or not a statement line.
    bool Load(int id, AcctBookStruct& line);
    // From the view, with the names.
    bool LoadView(int id, BankBillRowStruct& row);
    bool Update(const AcctBookStruct& line);
    bool Delete(int id);
    // As for journal entries: the reversing line's ID, 0 when refused or failed.
    int Reverse(int id, const QDate& date, const QString& text, const QString& cashier);
    bool CancelReversal(int id);
    // CBCheckFlag of the line; -1 when it cannot be read.
    int CheckFlag(int id);
    // Sums of the account's lines over the filter (canceled lines left out).
    bool Sums(const FilterStruct& filter, SumsStruct& sums);
    // The lines of the filter in ORDER (by date when empty), then by ID.
    QList<BankBillRowStruct> List(const FilterStruct& filter, const QList<OrderStruct>& order = {});

    QString ErrorText() const { return m_error; }

private:
    bool Fail();
    bool Fail(const QString& text);
    QString Where(const FilterStruct& filter, QVariantList& params) const;

    CAdoConnection* m_conn;
    QString m_error;
};
