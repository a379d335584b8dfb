#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

// One import of statement lines ("导入银行对账单") into an account: the table as read (first row the
// headings), which column holds which field, the unit of the amounts and the text that marks a debit.
struct BankBillImportStruct {
    enum Field {
        None = 0,
        Date,        // "日期"
        DateMMDD,    // "日期--月日:MMDD"
        DateYMD,     // "日期--年月日:YYYYMMDD"
        SettleId,    // "结算号"
        SettleMode,  // "结算方式"
        Unit,        // "往来单位"
        Debit,       // "借方"
        Credit,      // "贷方"
        Money,       // "金额"
        DebitDirect, // "借贷方向:“%s”为借其它为贷"
        Summary,     // "摘要"
        FieldCount
    };
    // How the column of field Date is read: by what it holds, or as one of the two digit forms.
    enum DateKind { ByField = 0, AsDate, AsMMDD, AsYMD };

    int acctId = 0;
    QList<QStringList> rows;
    QMap<int, int> columns; // column index -> Field; empty: by the headings
    int unit = 0;           // the units of the journal import: 0 元, 1 角, 2 分, 3 万元
    QString debitMark;      // empty: the text quoted in the direction column's heading, else "借"
    int dateKind = ByField;
    int year = 0; // for month-day dates; 0: the account set's year
};

// Imports statement lines: every bad row is asked about in row order (skip it, or stop), and a line already
// stored (same date, amounts and number) is offered to be skipped; a stop imports nothing. Counter-parties
// are found by name; unknown ones are offered to the base data by its automatic-adding rule.
class CBankBillImport {
public:
    explicit CBankBillImport(const JournalContext& context);

    // The field a heading names (spaces and a unit suffix ignored); None when no field.
    static int FieldOf(const QString& heading);
    static QString FieldName(int field);
    // "借贷方向:“%s”为借其它为贷".
    static QString DirectionHeading(const QString& debitMark);
    // A month-day text ("0305", "3-5", "03/05") in YEAR; invalid when it is not one.
    static QDate MonthDay(const QString& text, int year);

    // The number of lines stored; -1 when refused, stopped or failed (nothing stored).
    int Run(const BankBillImportStruct& job);

private:
    bool Ask(const QString& problem);
    JournalContext m_ctx;
};
