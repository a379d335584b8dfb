#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One row of a journal list: the opening row, an entry, or a total. Balances are as shown (a balance within
// 0.00001 of zero is 0) with their direction, in local currency and in the account's currency.
struct AcctBookRowStruct {
    enum Kind { Opening = 0, Entry = 1, DayTotal = 2, MonthTotal = 3, YearTotal = 4 };

    int kind = Entry;
    int id = 0; // entries only
    QDate date;
    int period = 0;
    QString cashNo;  // "字-0001" or "0001"
    QString voucher; // the voucher number by its kind
    QString summary; // the caption on the other rows
    QString mark;    // "冲" for a reversing entry, "被冲" for a reversed one
    double debit = 0, credit = 0, balance = 0;
    double fDebit = 0, fCredit = 0, fBalance = 0;
    double rate = 0;
    QString direction, fDirection; // "借", "贷" or "平"
    QString settleMode, settleId, dept, person, unit, project;
    int isAudited = 0;
    QString auditor, cashier;
    int rectifyType = 0;
    int isCashSign = 0;
    int isRegGLVouch = 0;
    QDateTime inOutDate;

    bool IsTotal() const { return kind == DayTotal || kind == MonthTotal || kind == YearTotal; }
};
