/*
 * Maps a list's column settings onto one user's CN_NotePartProperty rows for one note and region,
 * pairing each list column with a row through KeyOf. Load lays the stored settings over the list's
 * defaults. Save first makes sure the rows exist, then writes every matched row inside one
 * transaction. Reset hands the work to CNotePartProInfo::Reset.
 */
#include "note/NotePartColumnStore.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"

CNotePartColumnStore::CNotePartColumnStore(CAdoConnection& connection, const QString& noteId, int useRegion,
                                           int userId)
    : m_conn(connection), m_noteId(noteId), m_region(useRegion), m_userId(userId) {}

// Built-in rows match by field, not caption. A sub-table part with no column name falls back to
// its part name: part Total in sub-table Items gives "sub:Items/Total".
QString CNotePartColumnStore::KeyOf(const CNotePartProInfo::StuPartPro& p) {
    if (p.isBuiltIn)
        return p.fldName;
    if (p.subTableName.isEmpty())
        return QStringLiteral("part:") + p.partName;
    return QStringLiteral("sub:") + p.subTableName + '/' +
           (p.subTableColName.isEmpty() ? p.partName : p.subTableColName);
}

ListColumns CNotePartColumnStore::Load(const ListColumns& defaults) {
    ListColumns out = defaults;
    const QList<CNotePartProInfo::StuPartPro> props =
        CNotePartProInfo(&m_conn).UserColumns(m_noteId, m_userId, m_region);
    // A list column with no matching row keeps its default settings. When several rows share a
    // key, the first one in ColOrder order supplies the values.
    for (ListColumnStruct& c : out) {
        for (const CNotePartProInfo::StuPartPro& p : props) {
            if (KeyOf(p) != c.key)
                continue;
            c.width = p.colWidth;
            c.order = p.colOrder;
            c.visible = p.isVisible;
            c.sum = p.isSum;
            c.filter = p.filterPosition;
            c.sortType = p.sortType;
            c.sort = p.sort;
            c.filter1 = p.sFilPar1;
            c.filter2 = p.sFilPar2;
            break;
        }
    }
    return out;
}

bool CNotePartColumnStore::Save(const ListColumns& columns) {
    CNotePartProInfo props(&m_conn);
    // The rows are created before the transaction opens, so the first save after a reset or on a
    // new note finds rows to write.
    if (!props.InitNotePartProps(m_noteId, m_region, m_userId))
        return false;
    CDbTransaction trans(m_conn);
    if (!trans.IsActive())
        return false;
    // P is a copy, so it can be changed and written back by its ID. Rows that no list column
    // matches are left as they are.
    for (CNotePartProInfo::StuPartPro p : props.UserColumns(m_noteId, m_userId, m_region)) {
        for (const ListColumnStruct& c : columns) {
            if (KeyOf(p) != c.key)
                continue;
            p.colWidth = c.width;
            p.colOrder = c.order;
            p.isVisible = c.visible;
            p.isSum = c.sum;
            p.filterPosition = c.filter;
            p.sortType = c.sortType;
            p.sort = c.sort;
            p.sFilPar1 = c.filter1;
            p.sFilPar2 = c.filter2;
            if (!props.Write(p))
                return false;
            break;
        }
    }
    return trans.Commit();
}

bool CNotePartColumnStore::Reset() {
    return CNotePartProInfo(&m_conn).Reset(m_noteId, m_region, m_userId);
}
