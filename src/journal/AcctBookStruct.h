/*
 * Holds one CN_AcctBook row as plain fields with defaults; the journal code builds, stores and
 * re-makes entries through it, and its enums name the values of the AcctType, RectifyType and
 * SourceType columns.
 */
#pragma once

#include <QDateTime>
#include <QString>

// One row of CN_AcctBook: a journal entry (AcctType 0 cash, 1 bank) or a statement line (2).
struct AcctBookStruct {
    // The values of acctType; AddOpeningItem stores opening items with 2 for side 2 and 1 for any
    // other side.
    enum Kind { CashEntry = 0, BankEntry = 1, StatementLine = 2 };
    // The values of rectifyType; the journal rows show Reversing as "冲" and Reversed as "被冲".
    enum Rectify { Plain = 0, Reversing = 1, Reversed = 2 };
    // Where an entry came from.
    enum Source {
        Typed = 0,
        PrintedNote = 1,
        Register = 2,
        PaymentForm = 3,
        Requisition = 4,
        Ledger = 5,
        Import = 6
    };

    int id = 0;
    int acctId = 0;
    // A default-built entry is a bank entry, so a cash side must set acctType itself.
    int acctType = BankEntry;
    QDate acctDate;
    int period = 0;
    QString voucherStr;
    int voucherNum = 0;
    QString cashStr;
    int cashNum = 0;
    QString csnCashSign;
    int csnCashId = 0;
    double debit = 0, credit = 0, fDebit = 0, fCredit = 0;
    // Defaults to 1, the rate AddOpeningItem also stores for a local-currency account.
    double exchangeRate = 1;
    QString summary;
    int settleTypeId = 0;
    QString settleId;
    int deptId = 0, personId = 0, projectId = 0, unitId = 0, unitType = 0;
    QString projectClass;
    int customCol1 = 0, customCol2 = 0, customCol3 = 0;
    QString glSubjectCode;
    int sourceType = Typed;
    int isAudited = 0;
    QString auditor, cashier;
    int rectifyType = Plain, rectifyId = 0;
    int isDelete = 0, cbCheckFlag = 0, caCheckFlag = 0, isRegGLVouch = 0;
    QString vouchOutSignNum;
    int isCashSign = 0;
    QDateTime inOutDate;
};
