#pragma once

#include <QList>
#include <QString>
#include <functional>

class CAdoConnection;

// Each user's ordered list of frequently used notes (CN_NoteCommonInfo). Positions of one user run 1..n
// without gaps; every statement that moves entries is restricted to that user.
class CNoteComInfo {
public:
    struct ComNoteStruct {
        int id = 0;
        int userId = 0;
        QString noteId;
        QString shortName;
        int imgTypeId = 0;
        int imgLogoId = 0;
        int posIndex = 0;
    };

    explicit CNoteComInfo(CAdoConnection* connection = nullptr);

    QList<ComNoteStruct> List(int userId);
    int Count(int userId);
    bool HasEntry(int userId, const QString& noteId);
    // Appends at the end of the user's list (the new-note wizard); the new ID, 0 on failure.
    int Append(int userId, const QString& noteId, const QString& shortName, int imgTypeId, int imgLogoId);
    // Creates an entry at POSITION: 0 means the first place, a place past the end means appended.
    int Create(int userId, const QString& noteId, const QString& shortName, int imgTypeId, int imgLogoId,
               int position);
    // Changes name and images; moves the entry when POSITION is a valid new place (0 keeps it).
    bool Modify(int userId, int id, const QString& shortName, int imgTypeId, int imgLogoId, int position);
    // Moves the user's entry at FROM to TO, shifting those between.
    bool Move(int userId, int from, int to);
    // Shifts the user's entries at TO and behind one place back.
    bool MakeRoom(int userId, int to);
    // Removes one entry; the entries behind it move up (one transaction).
    bool Remove(int id);
    // Removes every user's entry of a note; every user's entries behind move up (one transaction).
    bool RemoveNote(const QString& noteId);
    // Gives every user's entries the positions 1..n in their present order, closing gaps and repeats left
    // by entries removed with their notes. Runs inside the caller's transaction when one is open.
    bool Renumber();
    // Writes 1..n in the order of IDS (the manager's save).
    bool SavePositions(const QList<int>& ids);

private:
    bool InTransaction(const std::function<bool()>& work);

    CAdoConnection* m_conn;
};
