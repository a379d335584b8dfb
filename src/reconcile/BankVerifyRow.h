#pragma once

#include <QDate>
#include <QString>

// One row of either list of the reconciliation window: a journal entry or a statement line, its amounts
// in the account's currency.
struct BankVerifyRowStruct {
    enum Side { Journal = 0, Statement = 1 };
    int id = 0;
    int side = Journal;
    QDate date;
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
