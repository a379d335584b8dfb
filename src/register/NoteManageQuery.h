#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// A column of the register list as the user set it (the region-4 field list, per user).
struct NoteManageColumnStruct {
    QString field;
    int sortType = 0; // 0 none, 1 ascending, 2 descending
    int sort = 0;     // priority among sorted columns
};

// The filter of the register list ("过滤").
struct NoteManageFilterStruct {
    enum TextOp { Equal, Contains, Between };
    struct Text {
        QString field;
        TextOp op = Contains;
        QString from, to; // Between: either may be empty for a one-sided range
    };
    struct Dates {
        QString field;
        QDate from, to; // whole days; either may be invalid
    };
    struct Amount {
        QString field;
        std::optional<double> min, max;
    };
    struct Flag {
        QString field;
        int value = 0;
    };
    QList<Text> texts;
    QList<Dates> dates;
    QList<Amount> amounts;
    QList<Flag> flags;
    QList<int> states = {0, 1, 2, 3, 4, 5}; // pre-issued cheques (5) shown too
    QStringList noteIds;                    // empty: every template
};

// The register list's query: columns, filter and order only from the register field list, every value
// bound. "包含" matches the text as typed (its % and _ included), letter case ignored, on both engines;
// date ranges are whole days, half-open.
class CNoteManageQuery {
public:
    // The NoteID key the register list's column settings are kept under (per user).
    static QString ColumnsKey() { return QStringLiteral("{NOTEMANAGE}"); }
    static QStringList Fields();
    // The field's data type (0 text, 1 number, 2 date, 4 amount); -1 for no register field.
    static int DataType(const QString& field);

    // The rows of ACCTID (TOTAL: one row of the amount columns' sums). False with ERROR for an unknown
    // field or a filter without states ("请至少选择一个票据状态。").
    static bool Build(int acctId, const QList<NoteManageColumnStruct>& columns,
                      const NoteManageFilterStruct& filter, bool total, QString& sql, QVariantList& params,
                      QString& error);
    // TEXT with LIKE's wildcards and the escape character escaped (escape character "\").
    static QString EscapeLike(const QString& text);
};
