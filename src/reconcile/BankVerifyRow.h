#pragma once

#include <QDate>
#include <QString>

// One row of either list of a reconciliation window: a journal entry, a statement line or a ledger voucher
// line, its amounts in the account's currency.
struct BankVerifyRowStruct {
    enum Side { Journal = 0, Statement = 1, Voucher = 2 };
    int id = 0;
    int side = Journal;
    QDate date;
    QDate settleDate; // a ledger voucher line's settlement date
    QString voucher;
    int settleTypeId = 0;
    QString settleMode;
    QString settleId;
    QString summary;
    int unitId = 0;
    QString unitName;
    double debit = 0, credit = 0;
    int checkFlag = 0;
    int jobId = 0;        // 0: no match row (unticked, or ticked one-sidedly)
    bool opening = false; // dated before the account's start

    // The row's own amount, debit - credit.
    double Amount() const { return debit - credit; }
};
