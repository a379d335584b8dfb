#pragma once

#include "journal/AcctBookStruct.h"

#include <QList>
#include <QString>

class CAdoConnection;

// Journal entries (table CN_AcctBook): storing, posting, canceling, reversing and pairing them. Every change
// that touches several rows is one transaction.
class CAcctBookInfo {
public:
    explicit CAcctBookInfo(CAdoConnection* connection = nullptr);

    bool Load(int id, AcctBookStruct& entry);
    // The new entry's ID (also set into ENTRY); 0 on failure.
    int Add(AcctBookStruct& entry);
    bool Update(const AcctBookStruct& entry);
    bool SetAudited(int id, bool audited, const QString& auditor);
    // Cancel (true) or restore (false): the entry stays in the table, left out of every list and sum.
    bool SetDeleted(int id, bool deleted);
    // Not posted, neither reversing nor reversed, matched with no ledger voucher, not reconciled.
    bool MayChange(int id);
    // The next cashier number of the account and period (1 in an empty period); with a category word, the
    // next number of that word among the journal entries.
    int NextCashNum(int acctId, int period);
    int NextWordNum(int acctId, int period, const QString& word);
    // Reverses ENTRY on DATE with TEXT; the reversing entry's ID, 0 when refused or failed.
    int Reverse(int id, const QDate& date, const QString& text, const QString& cashier);
    // Undoes the reversal that ID is part of (either entry): the reversing entry goes, the reversed one gets
    // its summary back exactly. Refused when either entry is posted or reconciled.
    bool CancelReversal(int id);
    // Links the entries as made together under a new job; the job, 0 on failure.
    int Pair(const QList<int>& ids);
    // The other entries made together with ID.
    QList<int> Partners(int id);
    // Removes the entry; the register's link rows lose its ID (same transaction).
    bool Remove(int id);
    // Debit and credit sums of the account's journal entries over a date range (canceled ones left out).
    bool Sums(int acctId, const QDate& from, const QDate& to, double& debit, double& credit);
    QString ErrorText() const { return m_error; }

    // The summary of the reversed entry before the reversal, from both summaries and dates; what precedes
    // the last "【被" when the summaries were edited since.
    static QString OriginalSummary(const AcctBookStruct& reversed, const AcctBookStruct& reversing);
    static QString DayText(const QDate& date); // "yyyy年MM月dd日"

private:
    bool Fail();
    bool Fail(const QString& text);
    bool IsReconciled(const AcctBookStruct& entry);

    CAdoConnection* m_conn;
    QString m_error;
};
