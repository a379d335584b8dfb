/*
 * Defines the list keys that tie a user's column layout to query results, and feeds the shared
 * list view from a record query. Defaults builds one list column per distinct key and then adds
 * the hidden bookkeeping columns. Fetch reruns the query with the current filter on each call and
 * keeps its result. It then turns each requested key back into a result column, so rows come out
 * in the requested key order.
 */
#include "print/PrintListSource.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "note/NotePartColumnStore.h"
#include "print/PrintQuery.h"

namespace PrintListKeys {

QString OfPart(const PrintQueryPartStruct& p) {
    return p.subTableName.isEmpty() ? QStringLiteral("part:") + p.partName
                                    : QStringLiteral("sub:") + p.subTableName + '/' + p.partName;
}

QString OfProp(const CNotePartProInfo::StuPartPro& p) {
    return CNotePartColumnStore::KeyOf(p);
}

ListColumns Defaults(const QList<CNotePartProInfo::StuPartPro>& props) {
    ListColumns out;
    QStringList keys;
    for (const CNotePartProInfo::StuPartPro& p : props) {
        const QString key = OfProp(p);
        // Several parts of one sub-table column share a key; only the first makes a column.
        if (keys.contains(key))
            continue;
        keys << key;
        ListColumnStruct c;
        c.key = key;
        c.caption = p.isBuiltIn || p.subTableName.isEmpty() || p.subTableColName.isEmpty()
                        ? p.partName
                        : p.subTableColName;
        c.dataType = p.isBuiltIn && p.fldName == QLatin1String("PrintTime") ? ListDateTime : p.dataType;
        c.order = out.size();
        c.visible = true;
        // Main parts repeat on every sub-table row of their record, so their sums count once per
        // distinct ID.
        if (!p.isBuiltIn && p.subTableName.isEmpty())
            c.sumOncePer = QStringLiteral("ID");
        out << c;
    }
    // The record a row belongs to (the key of the sums) and its voided mark: kept, not shown.
    ListColumnStruct id;
    id.key = QStringLiteral("ID");
    id.caption = QStringLiteral("记录号");
    id.dataType = ListCode;
    id.visible = false;
    id.order = out.size();
    out << id;
    ListColumnStruct voided;
    voided.key = QStringLiteral("IsCancel");
    voided.caption = QStringLiteral("作废");
    voided.order = out.size();
    out << voided;
    return out;
}

} // namespace PrintListKeys

CPrintListSource::CPrintListSource(CAdoConnection& connection, PrintStoreKind kind, const QString& noteId,
                                   const QList<PrintQueryPartStruct>& parts)
    : m_conn(connection), m_kind(kind), m_noteId(noteId), m_parts(parts) {}

bool CPrintListSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    m_result = CPrintQuery(m_conn, m_kind).Run(m_noteId, m_parts, m_filter);
    if (!m_result.ok) {
        error = m_result.error;
        return false;
    }
    QList<int> columns;
    for (const QString& key : keys) {
        int c = -1;
        if (key.startsWith(QLatin1String("part:")))
            c = m_result.Column(key.mid(5));
        else if (key.startsWith(QLatin1String("sub:"))) {
            const QString rest = key.mid(4);
            const int slash = rest.indexOf('/');
            // For "sub:Goods/Qty", rest is "Goods/Qty" and the column is looked up as Qty in
            // sub-table Goods.
            c = m_result.Column(rest.mid(slash + 1), rest.left(slash));
        } else {
            // Header fields such as ID or IsCancel are looked up by name; a key found nowhere
            // gives -1 and an empty cell.
            c = m_result.Column(key);
        }
        columns << c;
    }
    const int voided = m_result.Column(QStringLiteral("IsCancel"));
    rows.reserve(m_result.rows.size());
    for (const QVariantList& r : m_result.rows) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            // The voided flag is shown as a text mark when set and as an empty cell otherwise,
            // instead of its number.
            if (columns[i] == voided && voided >= 0)
                row << (r[voided].toInt() != 0 ? QVariant(QStringLiteral("已作废")) : QVariant());
            else
                row << (columns[i] >= 0 ? r[columns[i]] : QVariant());
        }
        rows.push_back(std::move(row));
    }
    return true;
}
