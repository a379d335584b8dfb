/*
 * Bridges journal rows and the generic list table. Fields maps the table's column keys to journal
 * fields, Cells reads one row's values for those fields, and Mark installs callbacks that style
 * total rows and build the page-carry rows from the same rows and fields.
 */
#include "journal/AcctBookTable.h"

#include "journal/AcctBookCarry.h"
#include "journal/AcctBookListSource.h"

QList<int> CAcctBookTable::Fields(const ListColumns& columns) {
    QList<int> fields;
    for (const ListColumnStruct& c : columns)
        fields << CAcctBookListSource::FieldOf(c.key);
    return fields;
}

QVariantList CAcctBookTable::Cells(const AcctBookRowStruct& row, const QList<int>& fields, bool foreign) {
    QVariantList cells;
    cells.reserve(fields.size());
    for (int field : fields)
        cells << CAcctBookListSource::Value(row, field, foreign);
    return cells;
}

bool CAcctBookTable::Mark(ListTableStruct& table, const QList<AcctBookRowStruct>& rows, bool foreign) {
    // Rows are matched to table rows by index, so a count mismatch returns before anything in
    // TABLE is touched.
    if (qsizetype(table.rows.size()) != rows.size())
        return false;
    // The lambdas keep their own (shared) copy of the rows: the table may outlive the caller's list.
    table.rowStyle = [rows](int r) {
        // An index outside the rows falls back to the plain style instead of reading past the
        // list.
        return r >= 0 && r < rows.size() && rows[r].IsTotal() ? ListRowSubtotal : ListRowPlain;
    };
    // The fields are worked out once, from the columns as they are at this call; later changes to
    // the table's columns do not reach the carry rows.
    table.carryRow = [rows, fields = Fields(table.columns), foreign](int printed, const QString& label) {
        return Cells(CAcctBookCarry(rows).At(printed, label), fields, foreign);
    };
    table.freezeHeader = true;
    return true;
}
