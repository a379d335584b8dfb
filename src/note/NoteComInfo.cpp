/*
 * Reads and writes CN_NoteCommonInfo through one connection. Appending puts a row behind the
 * highest PosIndex, while inserting and moving shift a user's rows one place at a time and then
 * rewrite the moved row by its ID. Multi-statement changes run in a transaction that is rolled
 * back on the first failed statement. Create runs MakeRoom and Append inside its own transaction,
 * and Remove and RemoveNote run Renumber inside theirs.
 */
#include "note/NoteComInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CNoteComInfo::CNoteComInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<CNoteComInfo::ComNoteStruct> CNoteComInfo::List(int userId) {
    QList<ComNoteStruct> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT * FROM CN_NoteCommonInfo WHERE UserID=? ORDER BY PosIndex", {userId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        ComNoteStruct c;
        rs.GetValue("ID", c.id);
        rs.GetValue("UserID", c.userId);
        rs.GetValue("NoteID", c.noteId);
        rs.GetValue("ShortName", c.shortName);
        rs.GetValue("ImgTypeID", c.imgTypeId);
        rs.GetValue("ImgLogoID", c.imgLogoId);
        rs.GetValue("PosIndex", c.posIndex);
        out << c;
    }
    return out;
}

int CNoteComInfo::Count(int userId) {
    return m_conn->QueryLong("SELECT COUNT(*) FROM CN_NoteCommonInfo WHERE UserID=?", {userId});
}

bool CNoteComInfo::HasEntry(int userId, const QString& noteId) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteCommonInfo WHERE UserID=? AND NoteID=?", {userId, noteId});
}

int CNoteComInfo::Append(int userId, const QString& noteId, const QString& shortName, int imgTypeId,
                         int imgLogoId) {
    // With an empty list COALESCE gives 0, so the first entry gets position 1.
    CAdoRecordSet rs(m_conn);
    // Behind the last entry, whatever a failed renumbering may have left.
    const int position =
        m_conn->QueryLong("SELECT COALESCE(MAX(PosIndex), 0) FROM CN_NoteCommonInfo WHERE UserID=?",
                          {userId}) +
        1;
    if (!rs.Open("SELECT * FROM CN_NoteCommonInfo WHERE ID=0") || !rs.AddNew())
        return 0;
    rs.SetValue("UserID", userId);
    rs.SetValue("NoteID", noteId);
    rs.SetValue("ShortName", shortName);
    rs.SetValue("ImgTypeID", imgTypeId);
    rs.SetValue("ImgLogoID", imgLogoId);
    rs.SetValue("PosIndex", position);
    if (!rs.Update())
        return 0;
    int id = 0;
    // The generated ID is read back after Update; 0 stays when nothing is read.
    rs.GetValue("ID", id);
    return id;
}

int CNoteComInfo::Create(int userId, const QString& noteId, const QString& shortName, int imgTypeId,
                         int imgLogoId, int position) {
    // POSITION is clamped to 1..n+1, room is made, the row is appended behind the last place, then
    // set to POSITION. Example: with n=3 and position 2, MakeRoom moves 3→4 and 2→3, Append puts
    // the row at 5, and the update sets it to 2, leaving 1..4.
    const int n = Count(userId);
    if (position <= 0)
        position = 1;
    if (position > n)
        position = n + 1;
    m_conn->BeginTrans();
    int id = 0;
    if (MakeRoom(userId, position)) {
        id = Append(userId, noteId, shortName, imgTypeId, imgLogoId);
        if (id != 0 && !m_conn->Execute("UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE ID=?", {position, id}))
            id = 0;
    }
    // Any failure rolls back the shift together with the new row.
    if (id == 0) {
        m_conn->RollbackTrans();
        return 0;
    }
    return m_conn->CommitTrans() ? id : 0;
}

bool CNoteComInfo::Modify(int userId, int id, const QString& shortName, int imgTypeId, int imgLogoId,
                          int position) {
    if (!m_conn->Execute("UPDATE CN_NoteCommonInfo SET ShortName=?, ImgLogoID=?, ImgTypeID=? WHERE ID=?",
                         {shortName, imgLogoId, imgTypeId, id}))
        return false;
    // old is 0 when no entry with this ID belongs to USERID; that, a POSITION of 0, one past the
    // end, or the current place all leave the position as it is.
    const int old =
        m_conn->QueryLong("SELECT PosIndex FROM CN_NoteCommonInfo WHERE ID=? AND UserID=?", {id, userId});
    if (position == 0 || position > Count(userId) || position == old || old == 0)
        return true;
    return Move(userId, old, position);
}

bool CNoteComInfo::Move(int userId, int from, int to) {
    // The entry is found by its position. An empty place answers false, and FROM equal to TO
    // answers true without writing.
    const int id =
        m_conn->QueryLong("SELECT ID FROM CN_NoteCommonInfo WHERE UserID=? AND PosIndex=?", {userId, from});
    if (id == 0 || from == to)
        return id != 0;
    const QString shift = "UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE UserID=? AND PosIndex=?";
    m_conn->BeginTrans();
    bool ok = true;
    // The rows between shift one place toward FROM, leaving two rows at one position until the
    // moved row, picked by its ID, gets TO. Example: from 2 to 4, the row at 3 goes to 2, the row
    // at 4 goes to 3, and the moved row goes to 4.
    if (to > from) {
        for (int k = from; k < to && ok; ++k)
            ok = m_conn->Execute(shift, {k, userId, k + 1});
    } else {
        for (int k = from; k > to && ok; --k)
            ok = m_conn->Execute(shift, {k, userId, k - 1});
    }
    ok = ok && m_conn->Execute("UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE ID=?", {to, id});
    if (!ok) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}

bool CNoteComInfo::MakeRoom(int userId, int to) {
    const QString shift = "UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE UserID=? AND PosIndex=?";
    // Runs from the last position down, so each row moves into a place already vacated: with n=3
    // and to=2 it moves 3→4, then 2→3. It opens no transaction of its own.
    for (int k = Count(userId); k >= to; --k)
        if (!m_conn->Execute(shift, {k + 1, userId, k}))
            return false;
    return true;
}

bool CNoteComInfo::Remove(int id) {
    return InTransaction(
        [&] { return m_conn->Execute("DELETE FROM CN_NoteCommonInfo WHERE ID=?", {id}) && Renumber(); });
}

bool CNoteComInfo::RemoveNote(const QString& noteId) {
    return InTransaction([&] {
        return m_conn->Execute("DELETE FROM CN_NoteCommonInfo WHERE NoteID=?", {noteId}) && Renumber();
    });
}

bool CNoteComInfo::Renumber() {
    struct Entry {
        int id, userId, position;
    };
    QList<Entry> entries;
    CAdoRecordSet rs(m_conn);
    // Ordering by ID after PosIndex settles rows that share a position: the lower ID keeps the
    // earlier place.
    if (!rs.Open("SELECT ID, UserID, PosIndex FROM CN_NoteCommonInfo ORDER BY UserID, PosIndex, ID"))
        return false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Entry e{};
        rs.GetValue("ID", e.id);
        rs.GetValue("UserID", e.userId);
        rs.GetValue("PosIndex", e.position);
        entries << e;
    }
    rs.Close();
    int user = 0;
    int next = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].userId != user) {
            user = entries[i].userId;
            next = 1;
        }
        // Only rows whose position differs are written; positions 1, 3, 3 become 1, 2, 3.
        if (entries[i].position != next &&
            !m_conn->Execute("UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE ID=?", {next, entries[i].id}))
            return false;
        ++next;
    }
    return true;
}

bool CNoteComInfo::InTransaction(const std::function<bool()>& work) {
    // A BeginTrans result of 0 counts as failure, and the work never runs.
    if (m_conn->BeginTrans() == 0)
        return false;
    if (!work()) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}

// The first ID gets 1; a failed update rolls back every position written before it.
bool CNoteComInfo::SavePositions(const QList<int>& ids) {
    m_conn->BeginTrans();
    for (int i = 0; i < ids.size(); ++i) {
        if (!m_conn->Execute("UPDATE CN_NoteCommonInfo SET PosIndex=? WHERE ID=?", {i + 1, ids[i]})) {
            m_conn->RollbackTrans();
            return false;
        }
    }
    return m_conn->CommitTrans();
}
