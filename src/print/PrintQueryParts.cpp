/*
 * Loads the ordered list of parts a note's query shows for one user, and stores that user's
 * sub-table order. Load prepares the user's part properties and keeps main parts in their column
 * order. It merges sub-table columns, then arranges sub-tables by the stored order with any others
 * appended.
 */
#include "print/PrintQueryParts.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "note/NotePartProInfo.h"

QStringList CPrintQueryParts::SubTableOrder(const QString& noteId, int userId) {
    return QStringList(
        ReadRows(&m_conn,
                 "SELECT SubTableName FROM CN_NotePrintOrder WHERE NoteID = ? AND UserID = ? AND "
                 "SubTableName IS NOT NULL ORDER BY SubTableOrder, ID",
                 {noteId, userId}, [](const CAdoRecordSet& rs) {
                     QString name;
                     rs.GetValue("SubTableName", name);
                     return name;
                 }));
}

bool CPrintQueryParts::SaveSubTableOrder(const QString& noteId, int userId, const QStringList& order) {
    CDbTransaction trans(m_conn);
    // The old order is deleted and rewritten inside one transaction; any failure returns false
    // before Commit.
    if (!trans.IsActive() ||
        !m_conn.Execute("DELETE FROM CN_NotePrintOrder WHERE NoteID = ? AND UserID = ?", {noteId, userId}))
        return false;
    for (int i = 0; i < order.size(); ++i) {
        // The position in the list becomes SubTableOrder, so index 0 sorts first.
        if (!m_conn.Execute(
                "INSERT INTO CN_NotePrintOrder (NoteID, UserID, SubTableOrder, SubTableName) VALUES "
                "(?, ?, ?, ?)",
                {noteId, userId, i, order[i]}))
            return false;
    }
    return trans.Commit();
}

QList<PrintQueryPartStruct> CPrintQueryParts::Load(const QString& noteId, int useRegion, int userId,
                                                   bool* ok) {
    CNotePartProInfo props(&m_conn);
    const bool ready = props.InitNotePartProps(noteId, useRegion, userId);
    // Loading goes on even when preparing the properties failed; the caller learns of it only
    // through ok.
    if (ok)
        *ok = ready;
    QList<PrintQueryPartStruct> mainParts;
    QList<PrintQueryPartStruct> subColumns;
    QStringList subTables = SubTableOrder(noteId, userId);
    for (const CNotePartProInfo::StuPartPro& p : props.UserColumns(noteId, userId, useRegion)) {
        // Built-in columns and parts without a name are not queried as parts.
        if (p.isBuiltIn || p.partName.isEmpty())
            continue;
        if (p.subTableName.isEmpty()) {
            mainParts << PrintQueryPartStruct{p.partName, QString(), p.dataType, p.isSum};
            continue;
        }
        const QString column = p.subTableColName.isEmpty() ? p.partName : p.subTableColName;
        auto same = [&](const PrintQueryPartStruct& s) {
            return s.subTableName == p.subTableName && s.partName == column;
        };
        auto it = std::find_if(subColumns.begin(), subColumns.end(), same);
        // Several parts naming the same sub-table column give one query column, summed when any of
        // them is.
        if (it != subColumns.end()) {
            it->isSum = it->isSum || p.isSum;
            continue;
        }
        subColumns << PrintQueryPartStruct{column, p.subTableName, p.dataType, p.isSum};
        // A sub-table without a stored position goes after the stored ones, in order of its first
        // column.
        if (!subTables.contains(p.subTableName))
            subTables << p.subTableName;
    }
    QList<PrintQueryPartStruct> out = mainParts;
    for (const QString& s : subTables) {
        for (const PrintQueryPartStruct& c : subColumns) {
            if (c.subTableName == s)
                out << c;
        }
    }
    return out;
}
