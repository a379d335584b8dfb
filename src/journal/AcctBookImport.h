#pragma once

#include "journal/JournalContext.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

// One import of journal entries ("导入日记账") into an account: the table as read (first row the headings),
// which column holds which field, the unit of the amounts and the text that marks a debit.
struct AcctBookImportStruct {
    enum Field {
        None = 0,
        Date,       // "日期"
        Month,      // "日期-月"
        Day,        // "日期-日"
        DateYmd,    // "日期--年月日:YYYYMMDD"
        CashNo,     // "出纳编号"
        Voucher,    // "凭证号"
        SettleId,   // "结算号"
        SettleMode, // "结算方式"
        Direction,  // "借贷方向"
        Debit,      // "借方"
        Credit,     // "贷方"
        Amount,     // "金额"
        FDebit,     // "借方（原币）"
        LDebit,     // "借方（本币）"
        FCredit,    // "贷方（原币）"
        LCredit,    // "贷方（本币）"
        FAmount,    // "金额（原币）"
        LAmount,    // "金额（本币）"
        Rate,       // "汇率"
        Summary,    // "摘要"
        Dept,       // "部门"
        Person,     // "职员"
        Project,    // "项目"
        Unit,       // "往来单位"
        FieldCount
    };
    enum MoneyUnit { Yuan = 0, Jiao = 1, Fen = 2, WanYuan = 3 };

    int acctId = 0;
    QList<QStringList> rows;
    QMap<int, int> columns; // column index -> Field; empty: by the headings
    int unit = Yuan;
    QString debitMark = QStringLiteral("借");
    int year = 0; // for month and day columns; 0: the year of the account's start
};

// Imports journal entries: every bad row is asked about in row order (skip it, or stop); a stop imports
// nothing. Amounts are read as decimal text and the unit moves the decimal point, so 0.07 万元 is exactly
// 700. Names of settlement modes, departments, persons, projects and counter-parties become IDs (unknown
// names are left empty). Entries carry SourceType 6 (import).
class CAcctBookImport {
public:
    explicit CAcctBookImport(const JournalContext& context);

    // The field a heading names (spaces and a unit suffix "(单位:…)" ignored); None when no field.
    static int FieldOf(const QString& heading);
    static QString FieldName(int field);
    static QString UnitText(int unit); // "(单位:元)", "(单位:角)", "(单位:分)", "(单位:万元)"
    // TEXT in UNIT as yuan; nullopt when it is not a number (empty text is 0).
    static std::optional<double> Amount(const QString& text, int unit);

    // The number of entries stored; -1 when stopped or failed (nothing stored).
    int Run(const AcctBookImportStruct& job);

private:
    bool Ask(const QString& problem);

    JournalContext m_ctx;
};
