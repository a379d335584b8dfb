#pragma once

#include "db/AdoTypes.h"
#include "print/PrintQueryTypes.h"
#include "print/PrintStoreKind.h"

class CSqlDialect;

// The statements of one query run, in order. Work tables are temporary tables named after the run tag;
// part values land in generated columns (c1, c2, …) typed by the part's data type.
struct PrintQueryPlanStruct {
    QString error; // set when the query cannot be built (unknown part, malformed value)
    QList<PrintQueryColumnStruct> columns;
    QList<SqlStatement> create;    // the work tables
    SqlStatement main;             // the chosen records, one row each
    QList<SqlStatement> subTables; // one per sub-table: the chosen records' rows of it
    QList<SqlStatement> result;    // with sub-tables: one row per record and sub-table row
    SqlStatement rows;             // the rows in order
    SqlStatement sums;             // empty when nothing is summed
};

// Builds the statements of a query over one note's records or jobs.
class CPrintQuerySql {
public:
    CPrintQuerySql(const CSqlDialect& dialect, PrintStoreKind kind);
    PrintQueryPlanStruct Build(const QString& noteId, const QList<PrintQueryPartStruct>& parts,
                               const PrintQueryFilterStruct& filter, const QString& tag) const;

    // The run tag: the host name reduced to [a-z0-9_], the time to the second and a counter of this process.
    static QString RunTag(const QString& hostName, const QDateTime& now);
    // The work-table column type of a data type.
    QString ColumnType(int dataType) const;
    // DataValue (or any text expression) converted to the type of a data type, NULL when it does not convert.
    QString Convert(int dataType, const QString& expr) const;
    // "包含" pattern: % and _ taken literally, ASCII letters lower-cased.
    static QString ContainsPattern(const QString& text);

    // The WHERE terms on the header table I and their values.
    void HeaderTerms(const QString& noteId, const PrintQueryFilterStruct& filter, QStringList& terms,
                     QVariantList& params) const;
    // A condition on the value expression EXPR of a part of DATATYPE; false with ERROR on a bad value. With
    // POSITIVE false a negated operator gives the term it negates.
    bool ConditionTerm(const PrintConditionStruct& c, int dataType, const QString& expr, bool positive,
                       QString& term, QVariantList& params, QString& error) const;
    // " ORDER BY" keys for a sort on FIELD: NULLs first going up, last going down.
    static QString SortKey(const QString& field, bool descending);
    // The header field a built-in column (by field or caption) shows; empty for a part.
    static QString BuiltInField(const QString& key);

private:
    const CSqlDialect& m_dialect;
    PrintStoreKind m_kind;
};
