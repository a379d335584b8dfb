#pragma once

#include "print/PrintQueryTypes.h"
#include "print/PrintStoreKind.h"
#include "widgets/ListColumn.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListRowSource.h"

#include "note/NotePartProInfo.h"

class CAdoConnection;

// The list columns of a note's records or jobs: keys "ID", "IsCancel" and the header fields of the built-in
// columns, "part:NAME" for a main part, "sub:SUBTABLE/COLUMN" for a sub-table column.
namespace PrintListKeys {
QString OfPart(const PrintQueryPartStruct& part);
QString OfProp(const CNotePartProInfo::StuPartPro& prop);
// The columns of the user's list, with the default settings (the layout "重置列属性" returns to); a main
// part summed once per record, since it repeats on the record's sub-table rows.
ListColumns Defaults(const QList<CNotePartProInfo::StuPartPro>& props);
} // namespace PrintListKeys

// The rows of the record query for the shared list view.
class CPrintListSource : public IListRowSource {
public:
    CPrintListSource(CAdoConnection& connection, PrintStoreKind kind, const QString& noteId,
                     const QList<PrintQueryPartStruct>& parts);
    void SetFilter(const PrintQueryFilterStruct& filter) { m_filter = filter; }
    const PrintQueryFilterStruct& Filter() const { return m_filter; }
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;
    // The last result as read (record IDs per row, sums as the query made them).
    const PrintQueryResultStruct& Result() const { return m_result; }

private:
    CAdoConnection& m_conn;
    PrintStoreKind m_kind;
    QString m_noteId;
    QList<PrintQueryPartStruct> m_parts;
    PrintQueryFilterStruct m_filter;
    PrintQueryResultStruct m_result;
};
