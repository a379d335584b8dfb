/*
 * Reads and writes the note-to-note relation table CN_NNRelate through the connection it was built
 * with. Destinations lists the notes a note relates to, Pairs gives the part-to-part mappings
 * toward one of them, and Save replaces those mappings as a whole. Upgrade is static and works on
 * the connection passed to it, adding to an older table the columns the reads and writes use.
 */
#include "print/NoteRelation.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CNoteRelation::CNoteRelation(CAdoConnection& connection) : m_conn(connection) {}

QStringList CNoteRelation::Destinations(const QString& noteId) {
    QStringList out;
    CAdoRecordSet rs(&m_conn);
    // DISTINCT with ORDER BY yields each destination once in ascending order; a row whose ID reads
    // back empty is skipped below.
    if (rs.Open("SELECT DISTINCT DestNoteID FROM CN_NNRelate WHERE NoteID=? ORDER BY DestNoteID", {noteId}))
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString id;
            rs.GetValue(0, id);
            if (!id.isEmpty())
                out << id;
        }
    return out;
}

QList<NoteRelationStruct> CNoteRelation::Pairs(const QString& noteId, const QString& destNoteId) {
    QList<NoteRelationStruct> out;
    CAdoRecordSet rs(&m_conn);
    // ORDER BY ID returns the pairs in the order Save inserted them; a row missing either part
    // name is left out of the result.
    if (rs.Open("SELECT PartName, DestPartName, Type FROM CN_NNRelate WHERE NoteID=? AND DestNoteID=? ORDER "
                "BY ID",
                {noteId, destNoteId}))
        for (; !rs.IsEOF(); rs.MoveNext()) {
            NoteRelationStruct r;
            rs.GetValue(0, r.partName);
            rs.GetValue(1, r.destPartName);
            rs.GetValue(2, r.type);
            if (!r.partName.isEmpty() && !r.destPartName.isEmpty())
                out << r;
        }
    return out;
}

bool CNoteRelation::Save(const QString& noteId, const QString& destNoteId,
                         const QList<NoteRelationStruct>& pairs) {
    QList<SqlStatement> batch;
    // The delete comes first in the same batch as the inserts, so an empty PAIRS list simply
    // removes the relation.
    batch << SqlStatement("DELETE FROM CN_NNRelate WHERE NoteID=? AND DestNoteID=?", {noteId, destNoteId});
    for (const NoteRelationStruct& p : pairs)
        batch << SqlStatement("INSERT INTO CN_NNRelate (NoteID, PartName, DestNoteID, DestPartName, Type) "
                              "VALUES (?,?,?,?,?)",
                              {noteId, p.partName, destNoteId, p.destPartName, p.type});
    return m_conn.ExecuteBatch(batch);
}

QString CNoteRelation::ErrorText() const {
    return m_conn.ErrorText();
}

bool CNoteRelation::Upgrade(CAdoConnection& account, QString& message) {
    const QString table = QStringLiteral("CN_NNRelate");
    // An account without the table has nothing to upgrade.
    if (!account.TableExists(table))
        return true;
    QStringList steps;
    // The rename runs only while the old column exists and the new one does not, so a second run
    // adds no step; with no steps the upgrade succeeds without touching the database.
    if (account.ColumnExists(table, "SrcNoteID") && !account.ColumnExists(table, "NoteID"))
        steps << "ALTER TABLE CN_NNRelate RENAME COLUMN SrcNoteID TO NoteID";
    if (!account.ColumnExists(table, "PartName"))
        steps << "ALTER TABLE CN_NNRelate ADD PartName VARCHAR(255)";
    if (!account.ColumnExists(table, "DestPartName"))
        steps << "ALTER TABLE CN_NNRelate ADD DestPartName VARCHAR(255)";
    if (!account.ColumnExists(table, "Type"))
        steps << "ALTER TABLE CN_NNRelate ADD Type INTEGER DEFAULT 0";
    if (steps.isEmpty() || account.ExecuteBatch(steps))
        return true;
    message = "升级数据库失败：" + account.ErrorText();
    return false;
}
