/*
 * Reads and writes one relate type's rows of CN_NoteRelateExt, the mappings from template parts to
 * field keys for each note. Every query filters on the relate type given to the constructor. Save
 * replaces a note's whole set of rows in one batch. RenamePart and DeletePart follow edits to the
 * template.
 */
#include "register/NoteRelateExtInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

// A null connection falls back to the shared account connection.
CNoteRelateExtInfo::CNoteRelateExtInfo(int relateType, CAdoConnection* connection)
    : m_type(relateType), m_conn(connection ? connection : &AccountConnection()) {}

QList<NoteRelateStruct> CNoteRelateExtInfo::List(const QString& noteId, bool* ok) const {
    QList<NoteRelateStruct> out;
    CAdoRecordSet rs(m_conn);
    const bool opened =
        rs.Open("SELECT PartName,KeyValue FROM CN_NoteRelateExt WHERE RelateType=? AND NoteID=? ORDER BY ID",
                {m_type, noteId});
    // OK is written before the early return, so a caller can tell a failed query from a note that
    // has no rows.
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteRelateStruct m;
        rs.GetValue(0, m.partName);
        rs.GetValue(1, m.keyValue);
        out << m;
    }
    return out;
}

bool CNoteRelateExtInfo::HasScheme(const QString& noteId) const {
    return m_conn->HasRows("SELECT ID FROM CN_NoteRelateExt WHERE RelateType=? AND NoteID=?",
                           {m_type, noteId});
}

bool CNoteRelateExtInfo::Save(const QString& noteId, const QList<NoteRelateStruct>& mappings) {
    QList<SqlStatement> batch;
    // The delete always runs, so an empty MAPPINGS list clears the note's scheme.
    batch << SqlStatement("DELETE FROM CN_NoteRelateExt WHERE NoteID=? AND RelateType=?", {noteId, m_type});
    for (const NoteRelateStruct& m : mappings) {
        // Rows where either the part or the key is empty are dropped; rows that have both are
        // inserted in list order.
        if (m.partName.isEmpty() || m.keyValue.isEmpty())
            continue;
        batch << SqlStatement(
            "INSERT INTO CN_NoteRelateExt (RelateType,NoteID,PartName,KeyValue) VALUES(?,?,?,?)",
            {m_type, noteId, m.partName, m.keyValue});
    }
    return m_conn->ExecuteBatch(batch);
}

QString CNoteRelateExtInfo::PartForKey(const QString& noteId, const QString& key) const {
    return m_conn->QueryString(
        "SELECT PartName FROM CN_NoteRelateExt WHERE RelateType=? AND NoteID=? AND KeyValue=? ORDER BY ID",
        {m_type, noteId, key});
}

bool CNoteRelateExtInfo::RenamePart(const QString& noteId, const QString& oldName, const QString& newName) {
    // Only rows of this relate type are renamed; rows of other types keep the old name.
    return m_conn->Execute(
        "UPDATE CN_NoteRelateExt SET PartName=? WHERE PartName=? AND NoteID=? AND RelateType=?",
        {newName, oldName, noteId, m_type});
}

bool CNoteRelateExtInfo::DeletePart(const QString& noteId, const QString& partName) {
    return m_conn->Execute("DELETE FROM CN_NoteRelateExt WHERE PartName=? AND NoteID=? AND RelateType=?",
                           {partName, noteId, m_type});
}

QString CNoteRelateExtInfo::ErrorText() const {
    return m_conn->ErrorText();
}

QString CNoteRelateExtInfo::LabelOf(const QList<RelateKeyStruct>& keys, const QString& key) {
    for (const RelateKeyStruct& k : keys) {
        // This is a linear scan, so for a duplicated key the first entry's label wins.
        if (k.key == key)
            return k.label;
    }
    return QString();
}
