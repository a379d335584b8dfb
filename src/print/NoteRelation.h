#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// One part of a note whose value goes into a part of its related note.
struct NoteRelationStruct {
    QString partName;
    QString destPartName;
    int type = 0;
    bool operator==(const NoteRelationStruct&) const = default;
};

// The note-to-note relation (CN_NNRelate): which note a note opens as its related note ("关联票据"), and
// which of its parts fill which parts there.
class CNoteRelation {
public:
    explicit CNoteRelation(CAdoConnection& connection);
    QStringList Destinations(const QString& noteId);
    QList<NoteRelationStruct> Pairs(const QString& noteId, const QString& destNoteId);
    // Replaces the relation of NOTEID to DESTNOTEID, in one transaction.
    bool Save(const QString& noteId, const QString& destNoteId, const QList<NoteRelationStruct>& pairs);
    QString ErrorText() const;

    // Upgrade step: a CN_NNRelate made by the catalogue (SrcNoteID, DestNoteID) gets NoteID, PartName,
    // DestPartName and Type. False with MESSAGE on failure.
    static bool Upgrade(CAdoConnection& account, QString& message);

private:
    CAdoConnection& m_conn;
};
