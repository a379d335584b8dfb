#pragma once

#include "reconcile/BankVerifyRow.h"
#include "reconcile/BookCondition.h"

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// The eight figures of the balance adjustment statement of one account at a cut-off date, in the account's
// currency (the F columns for a foreign account).
struct BAFiguresStruct {
    double bookBalance = 0; // 1 "企业账面存款余额": opening balance + entries from the start to the cut-off
    double bookAdd = 0;      // 2 "加：企业未收账款": unreconciled statement receipts (book sense)
    double bookSub = 0;      // 3 "减：企业未付账款": unreconciled statement payments (book sense)
    double bookAdjusted = 0; // 4 = 1 + 2 - 3
    double bankBalance =
        0; // 5 "银行账面存款余额": statement opening + lines from the start + one-sided entries
    double bankAdd = 0;      // 6 "加：银行未收账款": debits of unreconciled entries
    double bankSub = 0;      // 7 "减：银行未付账款": credits of unreconciled entries
    double bankAdjusted = 0; // 8 = 5 + 6 - 7

    // Adds each figure of OTHER (the "总计" row).
    void Add(const BAFiguresStruct& other);
};

// Computes the balance adjustment statement. Unreconciled items are summed from the earliest row (opening
// items included) to the cut-off; a reversed row and its reversal are never unreconciled items. Date ranges
// are half open: everything dated before the day after the cut-off. EXTRA narrows the unreconciled items.
class CAcctBAInfo {
public:
    explicit CAcctBAInfo(CAdoConnection* connection = nullptr);

    bool Compute(int acctId, const QDate& cutoff, BAFiguresStruct& figures,
                 const QList<BookConditionStruct>& extra = {});
    // The unreconciled journal entries / statement lines at the cut-off, by date then ID.
    bool Items(int acctId, const QDate& cutoff, bool statement, QList<BankVerifyRowStruct>& rows,
               const QList<BookConditionStruct>& extra = {});
    QString ErrorText() const { return m_error; }

private:
    bool Fail();
    bool Fail(const QString& text);
    double Sum(const QString& expression, const QString& where, const QVariantList& params, bool& ok);

    CAdoConnection* m_conn;
    QString m_error;
};
