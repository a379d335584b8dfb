#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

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
    // Whether the account's remembered columns are used (no COLUMNS given) and kept (COLUMNS given); files of
    // a fixed layout neither use nor change them.
    bool remember = true;
};

// What one good row of an import holds.
struct BankBillDraftStruct {
    int row = 0; // in the table, the headings being row 0
    QDate date;
    double debit = 0, credit = 0;
    QString settleId, settleMode, unitName, summary;
};

// Reads the rows of an import, without the database: which column is which field, the date in its form, the
// amounts in their unit and direction, and what is wrong with a bad row (the question put to the user).
class CBankBillRowReader {
public:
    enum Result { Empty, Bad, Good };
    // YEAR for month-day dates; rows dated before START, or in no period (PERIOD_OF gives 0), are out of
    // range.
    CBankBillRowReader(const BankBillImportStruct& job, int year, const QDate& start,
                       std::function<int(const QDate&)> periodOf);

    // Row R of the table (R >= 1): Empty when every cell is blank, Bad with PROBLEM, or Good with DRAFT.
    Result Read(int r, BankBillDraftStruct& draft, QString& problem) const;
    bool Has(int field) const { return m_at.contains(field); }
    QString DebitMark() const { return m_debitMark; }

    // The field a heading names (spaces and a unit suffix ignored); None when no field.
    static int FieldOf(const QString& heading);
    static QString FieldName(int field);
    // "借贷方向:“%s”为借其它为贷".
    static QString DirectionHeading(const QString& debitMark);
    // A month-day text ("0305", "3-5", "03/05") in YEAR; invalid when it is not one.
    static QDate MonthDay(const QString& text, int year);
    // "2026-03-05", "2026/3/5", "2026.3.5", "2026年3月5日", "20260305", or an Excel day number.
    static QDate ParseDate(const QString& text);

private:
    QString Cell(const QStringList& row, int field) const;
    QDate ReadDate(const QStringList& row) const;
    QString Problem(const QStringList& row, BankBillDraftStruct& draft) const;

    const BankBillImportStruct& m_job;
    int m_year;
    QDate m_start;
    std::function<int(const QDate&)> m_periodOf;
    QMap<int, int> m_at; // field -> column
    QString m_debitMark;
};
