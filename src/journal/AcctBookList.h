#pragma once

#include "journal/AcctBookOrder.h"
#include "journal/AcctBookRow.h"
#include "journal/AcctInfoStruct.h"

#include <QList>
#include <QStringList>

class CAdoConnection;
class CAdoRecordSet;
struct AcctBookSeedStruct;

// The journal of one account over a date range as the journal window lists it: the entries of the view
// CN_AcctBookView in the account set's order, with the opening row, the totals and the running balances.
// Three queries whatever the number of rows (account, what precedes the range, the rows).
class CAcctBookList {
public:
    explicit CAcctBookList(CAdoConnection* connection = nullptr);

    // Reads the journal of ACCT from FROM to TO (both included). Entries dated before the account's start
    // date are inside its opening values and are not listed. KEYS, when given, order the entries within a
    // day (the general order form); otherwise the account set's sort rule does.
    bool Load(int acctId, const QDate& from, const QDate& to,
              const QList<CAcctBookOrder::KeyStruct>& keys = {});
    const QList<AcctBookRowStruct>& Rows() const { return m_rows; }
    int EntryCount() const { return m_entries; }
    const AcctInfoStruct& Account() const { return m_acct; }
    QString ErrorText() const { return m_error; }

    // "现金日记账" or "银行日记账".
    QString Title() const;
    // The heading lines under the title: name and number, ledger subject, company, currency and period.
    QStringList Heading(int year) const;
    static QString LoadingText(int count); // "显示日记账，正在显示：%d条记录"
    static QString LoadedText(int count);  // "显示日记账，返回：%d条记录"
    // The shown forms of a cashier number and a voucher number under the number kinds.
    static QString CashNoText(const QString& word, int wordNum, const QString& cashStr, int cashNum,
                              int cashNumType);
    static QString VoucherText(const QString& voucherStr, int voucherNum, int vouchNumType);

private:
    bool Fail();
    bool ReadSeed(const QDate& start, const QDate& from, AcctBookSeedStruct& seed);
    // COLUMNS: the view's column numbers of the fields an entry reads, found once per query.
    AcctBookRowStruct ReadEntry(const CAdoRecordSet& rs, const QList<int>& columns) const;

    CAdoConnection* m_conn;
    AcctInfoStruct m_acct;
    QString m_currency;
    int m_vouchNumType = 0, m_cashNumType = 0;
    QList<AcctBookRowStruct> m_rows;
    int m_entries = 0;
    QString m_error;
};
