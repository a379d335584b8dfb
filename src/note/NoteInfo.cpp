/*
 * Answers questions about the note catalogue and changes it. CN_NoteBase holds one shared row per
 * NoteID plus localised copies (IsIndividual 1 with a HostName), and CN_NoteLevel holds the folder
 * tree through ParentID. Catalogue lookups sort by IsIndividual then ID so the shared row comes
 * first, while template reads prefer this workstation's copy. Folder walks go through LevelTree,
 * which stops at parent cycles, and note and folder deletions run in a transaction that also
 * clears relations, field bindings and frequently used entries. The host and user name captured at
 * construction are stamped on template writes and new rows.
 */
#include "note/NoteInfo.h"

#include "account/UserInfo.h"
#include "app/AppState.h"
#include "billform/BillPropertyTable.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/LikePattern.h"
#include "db/RowReader.h"
#include "note/NoteComInfo.h"
#include "note/NoteScratch.h"
#include "platform/HostName.h"

#include <QDateTime>
#include <QFile>

namespace {
// Shared by the queries that fill NoteStruct; HostName and NoteData are not read into it.
CNoteInfo::NoteStruct noteOf(const CAdoRecordSet& rs) {
    CNoteInfo::NoteStruct n;
    rs.GetValue("ID", n.id);
    rs.GetValue("NoteID", n.noteId);
    rs.GetValue("NoteName", n.noteName);
    rs.GetValue("NoteTypeID", n.noteTypeId);
    rs.GetValue("IsTemplet", n.isTemplet);
    rs.GetValue("IsIndividual", n.isIndividual);
    rs.GetValue("LastUpdateDate", n.lastUpdateDate);
    rs.GetValue("LastUpdateHost", n.lastUpdateHost);
    rs.GetValue("LastUpdateName", n.lastUpdateName);
    rs.GetValue("LevelID", n.levelId);
    rs.GetValue("ImgTypeID", n.imgTypeId);
    rs.GetValue("ImgLogoID", n.imgLogoId);
    return n;
}

CNoteInfo::NoteLevelStruct levelOf(const CAdoRecordSet& rs) {
    CNoteInfo::NoteLevelStruct l;
    rs.GetValue("ID", l.id);
    rs.GetValue("LevelName", l.levelName);
    rs.GetValue("ParentID", l.parentId);
    return l;
}

// Turns ids into a comma-separated list for an IN clause.
QString inList(const QList<int>& ids) {
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id); // integers of our own, never text from outside
    return parts.join(',');
}
} // namespace

CNoteInfo::CNoteInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()), m_host(PavlinHostName()),
      m_userName(CUserInfo(m_conn).UserName(CurrentUserID())) {}

QString CNoteInfo::NoteName(const QString& noteId) {
    return m_conn->QueryString("SELECT NoteName FROM CN_NoteBase WHERE NoteID=?", {noteId});
}

int CNoteInfo::NoteTypeID(const QString& noteId) {
    return m_conn->QueryLong("SELECT NoteTypeID FROM CN_NoteBase WHERE NoteID=?", {noteId});
}

int CNoteInfo::GetNoteRowForHost(const QString& noteId, const QString& host) {
    // A copy made for this host wins; otherwise the shared row's ID is returned.
    const int row = m_conn->QueryLong("SELECT ID FROM CN_NoteBase WHERE NoteID=? AND HostName=?",
                                      {noteId, NormalizeHost(host)});
    if (row >= 1)
        return row;
    return m_conn->QueryLong("SELECT ID FROM CN_NoteBase WHERE NoteID=? AND IsIndividual = 0", {noteId});
}

bool CNoteInfo::IsTemplet(const QString& noteId) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE IsTemplet=1 AND NoteID=?", {noteId});
}

bool CNoteInfo::HasLocalCopies(const QString& noteId) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE IsIndividual=1 AND NoteID=?", {noteId});
}

int CNoteInfo::NoteLevelID(const QString& noteId) {
    // -1 tells an unknown note apart from a note at level 0, the level LevelOfPath returns for an
    // empty path.
    if (!NoteExists(noteId))
        return -1;
    // The shared row's folder is the answer; a copy's LevelID counts only when the shared row is
    // missing.
    return m_conn->QueryLong("SELECT LevelID FROM CN_NoteBase WHERE NoteID=? ORDER BY IsIndividual, ID",
                             {noteId});
}

int CNoteInfo::GetNote(const QString& noteId, NoteStruct& note) {
    CAdoRecordSet rs(m_conn);
    // The shared row first, so that a note's folder and images are the catalogue's.
    if (!rs.Open("SELECT * FROM CN_NoteBase WHERE NoteID=? ORDER BY IsIndividual, ID", {noteId}) ||
        rs.IsEOF())
        return 1;
    note = noteOf(rs);
    // isIndividual is recomputed to mean that the note has any localised copy, not whether this
    // row is one.
    note.isIndividual = HasLocalCopies(noteId);
    return 0;
}

QString CNoteInfo::NoteIDOfRow(int id) {
    return m_conn->QueryString("SELECT NoteID FROM CN_NoteBase WHERE ID=?", {id});
}

QString CNoteInfo::NoteIDOfName(const QString& name) {
    // Several notes may share a name; the first row by IsIndividual then ID wins, so a shared row
    // beats any copy.
    return m_conn->QueryString("SELECT NoteID FROM CN_NoteBase WHERE NoteName=? ORDER BY IsIndividual, ID",
                               {name});
}

bool CNoteInfo::NoteExists(const QString& noteId) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE NoteID=?", {noteId});
}

QList<CNoteInfo::NoteStruct> CNoteInfo::TempletNotes() {
    QList<NoteStruct> out;
    CAdoRecordSet rs(m_conn);
    // DISTINCT on NoteID and NoteName keeps one entry per note when its shared row and copies
    // carry the same name.
    if (!rs.Open("SELECT DISTINCT NoteID,NoteName FROM CN_NoteBase WHERE IsTemplet=1 ORDER BY NoteName"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteStruct n;
        rs.GetValue("NoteID", n.noteId);
        rs.GetValue("NoteName", n.noteName);
        out << n;
    }
    return out;
}

QList<CNoteInfo::NoteStruct> CNoteInfo::NotesOfLevel(int levelId) {
    // One query for the whole folder, whether each note has localised copies included.
    return ReadRows(m_conn,
                    "SELECT b.ID, b.NoteID, b.NoteName, b.NoteTypeID, b.IsTemplet, b.LastUpdateDate, "
                    "b.LastUpdateHost, b.LastUpdateName, b.LevelID, b.ImgTypeID, b.ImgLogoID, "
                    "(CASE WHEN EXISTS (SELECT 1 FROM CN_NoteBase c WHERE c.NoteID=b.NoteID AND "
                    "c.IsIndividual=1) THEN 1 ELSE 0 END) AS IsIndividual "
                    "FROM CN_NoteBase b WHERE b.LevelID=? AND b.IsIndividual=0 ORDER BY b.NoteName, b.ID",
                    {levelId}, noteOf);
}

QList<CNoteInfo::NoteCopyStruct> CNoteInfo::NoteCopies(const QString& noteId) {
    QList<NoteCopyStruct> out;
    CAdoRecordSet rs(m_conn);
    // Shared row first, then copies by ID; the shared row's HostName is the empty string
    // AddNoteRow writes.
    if (!rs.Open("SELECT * FROM CN_NoteBase WHERE NoteID=? ORDER BY IsIndividual, ID", {noteId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteCopyStruct c;
        rs.GetValue("ID", c.id);
        rs.GetValue("HostName", c.hostName);
        rs.GetValue("LastUpdateDate", c.lastUpdateDate);
        rs.GetValue("LastUpdateName", c.lastUpdateName);
        out << c;
    }
    return out;
}

QString CNoteInfo::LevelName(int levelId) {
    return m_conn->QueryString("SELECT LevelName FROM CN_NoteLevel WHERE ID=?", {levelId});
}

QList<int> CNoteInfo::ChildLevels(int levelId) {
    QList<int> out;
    CAdoRecordSet rs(m_conn);
    // Ordered by ID, which sets the order in which LevelTree visits siblings.
    if (!rs.Open("SELECT ID FROM CN_NoteLevel WHERE ParentID=? ORDER BY ID", {levelId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        out << id;
    }
    return out;
}

int CNoteInfo::ParentLevel(int levelId) {
    // ParentID 0 marks a top-level folder, since LevelOfPath starts its lookups from 0.
    return m_conn->QueryLong("SELECT ParentID FROM CN_NoteLevel WHERE ID=?", {levelId});
}

QList<CNoteInfo::NoteLevelStruct> CNoteInfo::LevelsOf(int parentId) {
    // Sorted by name, with ID breaking ties between equal names.
    return ReadRows(m_conn, "SELECT * FROM CN_NoteLevel WHERE ParentID=? ORDER BY LevelName, ID", {parentId},
                    levelOf);
}

bool CNoteInfo::LevelHasNotes(int levelId, int noteTypeId) {
    // A positive type narrows the check; 0 or below asks about any note, copies included.
    if (noteTypeId > 0)
        return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE LevelID=? AND NoteTypeID=?",
                               {levelId, noteTypeId});
    return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE LevelID=?", {levelId});
}

QStringList CNoteInfo::NoteIDsOfLevel(int levelId) {
    QStringList out;
    CAdoRecordSet rs(m_conn);
    // Copies are excluded, so each NoteID appears once.
    if (!rs.Open("SELECT NoteID FROM CN_NoteBase WHERE LevelID=? AND IsIndividual=0 ORDER BY ID", {levelId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString id;
        rs.GetValue("NoteID", id);
        out << id;
    }
    return out;
}

QString CNoteInfo::LevelPath(int levelId) {
    QStringList names;
    // A broken parent chain (a cycle written by hand) must not hang the catalogue.
    for (int guard = 0; levelId > 0 && guard < 1000; ++guard) {
        // Names are prepended while climbing, so the root comes first: folder B under A gives
        // "A/B".
        names.prepend(LevelName(levelId));
        levelId = ParentLevel(levelId);
    }
    return names.join('/');
}

int CNoteInfo::LevelOfPath(const QString& path, bool create) {
    int level = 0;
    // Empty segments are skipped and names trimmed, so " A//B " and "A/B" resolve alike; each
    // segment is looked up under the previous one, starting at 0.
    for (const QString& raw : path.split('/', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        const int found =
            m_conn->QueryLong("SELECT ID FROM CN_NoteLevel WHERE LevelName=? AND ParentID=?", {name, level});
        if (found > 0) {
            level = found;
            continue;
        }
        // Without create, the first missing segment gives -1; an empty path gives 0.
        if (!create)
            return -1;
        // With create, missing folders are added one by one; folders added before a later failure
        // stay in place.
        level = AddLevel(name, level);
        if (level == 0)
            return -1;
    }
    return level;
}

// False when the query fails or finds no row; DATA is left as it was then.
bool CNoteInfo::ReadRow(const QString& sql, const QVariantList& params, QByteArray& data) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(sql, params) || rs.IsEOF())
        return false;
    rs.GetValue("NoteData", data);
    return true;
}

QByteArray CNoteInfo::ReadNoteTemplate(const QString& noteId, bool local) {
    QByteArray data;
    // Without the local request, or when no row was found for the host, the shared row is read; an
    // unknown note leaves the array empty.
    const int row = local ? GetNoteRowForHost(noteId, m_host) : 0;
    if (row != 0)
        ReadRow("SELECT NoteData FROM CN_NoteBase WHERE ID=?", {row}, data);
    else
        ReadRow("SELECT NoteData FROM CN_NoteBase WHERE NoteID=? AND IsIndividual=0 ORDER BY ID", {noteId},
                data);
    return data;
}

QByteArray CNoteInfo::ReadNoteTemplateByRow(int id) {
    QByteArray data;
    ReadRow("SELECT NoteData FROM CN_NoteBase WHERE ID=?", {id}, data);
    return data;
}

bool CNoteInfo::WriteTemplateToFile(const QString& noteId, bool local, const QString& path) {
    return NoteScratch::Write(path, ReadNoteTemplate(noteId, local));
}

bool CNoteInfo::StoreFileInRow(int id, const QString& path) {
    QByteArray data;
    if (!NoteScratch::Read(path, data))
        return false;
    // A failed file read changes nothing; otherwise the stamp columns are refreshed with this
    // instance's host and user.
    return m_conn->Execute("UPDATE CN_NoteBase SET NoteData=?, LastUpdateDate=?, LastUpdateHost=?, "
                           "LastUpdateName=? WHERE ID=?",
                           {data, QDateTime::currentDateTime(), m_host, m_userName, id});
}

int CNoteInfo::GetNotePartList(const QString& noteId, QList<NotePartInfoStruct>& list) {
    list.clear();
    // The workstation's copy is written to the shared scratch file and loaded from there; 1 means
    // either step failed, and LIST then stays empty.
    const QString path = NoteScratch::Path(NoteScratch::kPartList);
    if (!WriteTemplateToFile(noteId, true, path))
        return 1;
    CFormex formex;
    if (!formex.LoadFromFile(path))
        return 1;
    list = PartListOf(formex);
    return 0;
}

QList<CNoteInfo::NotePartInfoStruct> CNoteInfo::PartListOf(CFormex& formex) {
    QList<NotePartInfoStruct> list;
    // Only parts whose type carries a value are listed, in PartIds order.
    for (int part : formex.PartIds()) {
        const int type = formex.GetPartType(part);
        if (!PartCarriesValue(type))
            continue;
        NotePartInfoStruct p;
        p.partId = part;
        p.partName = formex.GetPartName(part);
        p.partType = type;
        p.typeCaption = CBillPropertyTable::TypeCaption(type);
        p.dataType = formex.GetPartDataType(part);
        p.subTableColName = formex.GetSubTableColName(part);
        p.subTableRowNum = formex.GetSubTableRowNum(part);
        p.subTableName = formex.GetSubTableName(part);
        list << p;
    }
    return list;
}

QList<int> CNoteInfo::LevelTree(int levelId) {
    // Depth first; a folder met twice (a parent cycle written by hand) is not followed again.
    QList<int> out;
    QList<int> stack{levelId};
    while (!stack.isEmpty()) {
        const int level = stack.takeLast();
        if (out.contains(level))
            continue;
        out << level;
        const QList<int> children = ChildLevels(level);
        // Children are pushed in reverse, so the lowest-ID child is popped first, giving a
        // pre-order walk in ID order with the starting folder always first.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack << *it;
    }
    return out;
}

QList<CNoteInfo::NoteStruct> CNoteInfo::SearchNotes(int levelId, const QString& text) {
    QList<NoteStruct> out;
    // A positive folder limits the search to it and all its descendants, while 0 searches the
    // whole catalogue; only shared rows are matched.
    const QString within = levelId > 0 ? " AND LevelID IN (" + inList(LevelTree(levelId)) + ")" : QString();
    // Letter case is ignored on both engines; the user's text is matched as typed, wildcards included.
    return ReadRows(m_conn,
                    "SELECT * FROM CN_NoteBase WHERE IsIndividual=0 AND LOWER(NoteName) LIKE LOWER(?)" +
                        LikeEscapeClause() + within + " ORDER BY NoteName",
                    {LikeContains(text)}, noteOf);
}

QList<CNoteInfo::NoteLevelStruct> CNoteInfo::SearchFolders(int levelId, const QString& text) {
    QList<NoteLevelStruct> out;
    // Below a folder: its descendants, by their own IDs (the folder itself is where the search starts).
    QString within;
    if (levelId > 0) {
        QList<int> tree = LevelTree(levelId);
        // LevelTree puts the starting folder first, so dropping it leaves only descendants; a
        // folder without any gives 1=0 and no results.
        tree.removeFirst();
        within = tree.isEmpty() ? QStringLiteral(" AND 1=0") : " AND ID IN (" + inList(tree) + ")";
    }
    return ReadRows(m_conn,
                    "SELECT * FROM CN_NoteLevel WHERE LOWER(LevelName) LIKE LOWER(?)" + LikeEscapeClause() +
                        within + " ORDER BY LevelName",
                    {LikeContains(text)}, levelOf);
}

int CNoteInfo::AddLevel(const QString& name, int parentId) {
    CAdoRecordSet rs(m_conn);
    // The same append pattern as AddImage: a recordset opened on ID 0 to add to, with the new ID
    // read back after Update; 0 on any failure.
    if (!rs.Open("SELECT * FROM CN_NoteLevel WHERE ID=0") || !rs.AddNew())
        return 0;
    rs.SetValue("LevelName", name);
    rs.SetValue("ParentID", parentId);
    if (!rs.Update())
        return 0;
    int id = 0;
    rs.GetValue("ID", id);
    return id;
}

int CNoteInfo::AddNoteRow(const NoteRowStruct& row) {
    const QDateTime now = QDateTime::currentDateTime();
    // A host name makes the row a localised copy; without one the row is shared and HostName is
    // stored as an empty string, not NULL.
    const bool local = !row.hostName.isEmpty();
    // RETURNING ID hands the new key back in the same statement; AddNew treats a value of 0 or
    // less as failure.
    return m_conn->QueryLong(
        "INSERT INTO CN_NoteBase (NoteID, NoteName, NoteTypeID, LevelID, IsTemplet, IsIndividual, HostName, "
        "NoteData, ImportDate, LastUpdateDate, LastUpdateHost, LastUpdateName, ImgTypeID, ImgLogoID) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?) RETURNING ID",
        {row.noteId, row.noteName, row.noteTypeId, row.levelId, row.isTemplet ? 1 : 0, local ? 1 : 0,
         local ? NormalizeHost(row.hostName) : QString(""), row.data, now, now, m_host, m_userName,
         row.imgTypeId, row.imgLogoId});
}

bool CNoteInfo::LevelNameTaken(const QString& name, int parentId, int exceptId) {
    // EXCEPTID lets a rename skip the folder being renamed; a value that matches no folder checks
    // all siblings.
    return m_conn->HasRows("SELECT ID FROM CN_NoteLevel WHERE LevelName=? AND ParentID=? AND ID<>?",
                           {name, parentId, exceptId});
}

bool CNoteInfo::RenameLevel(int levelId, const QString& name) {
    return m_conn->Execute("UPDATE CN_NoteLevel SET LevelName=? WHERE ID=?", {name, levelId});
}

bool CNoteInfo::NoteNameTaken(int levelId, const QString& name, const QString& exceptNoteId) {
    // Names must be unique within one folder only; every row of EXCEPTNOTEID is ignored.
    return m_conn->HasRows("SELECT ID FROM CN_NoteBase WHERE LevelID=? AND NoteName=? AND NoteID<>?",
                           {levelId, name, exceptNoteId});
}

bool CNoteInfo::RenameNote(const QString& noteId, const QString& name) {
    // Every row of the note, shared and localised, is renamed.
    return m_conn->Execute("UPDATE CN_NoteBase SET NoteName=? WHERE NoteID=?", {name, noteId});
}

bool CNoteInfo::MoveLevel(int levelId, int parentId) {
    // A folder moved below itself would drop out of the tree with everything in it.
    if (LevelTree(levelId).contains(parentId))
        return false;
    return m_conn->Execute("UPDATE CN_NoteLevel SET ParentID=? WHERE ID=?", {parentId, levelId});
}

bool CNoteInfo::MoveNote(const QString& noteId, int levelId) {
    // Copies follow the shared row into the new folder.
    return m_conn->Execute("UPDATE CN_NoteBase SET LevelID=? WHERE NoteID=?", {levelId, noteId});
}

bool CNoteInfo::SetTemplet(const QString& noteId, bool templet) {
    return m_conn->Execute("UPDATE CN_NoteBase SET IsTemplet=? WHERE NoteID=?", {templet ? 1 : 0, noteId});
}

bool CNoteInfo::SetNoteType(const QString& noteId, int noteTypeId) {
    return m_conn->Execute("UPDATE CN_NoteBase SET NoteTypeID=? WHERE NoteID=?", {noteTypeId, noteId});
}

bool CNoteInfo::HasRelations(const QString& noteId) {
    return m_conn->HasRows("SELECT ID FROM CN_NNRelate WHERE SrcNoteID=? OR DestNoteID=?", {noteId, noteId});
}

bool CNoteInfo::DeleteNote(const QString& noteId) {
    // Rows, relations, field bindings and frequently used entries go together; any failure rolls
    // them all back.
    m_conn->BeginTrans();
    bool ok =
        m_conn->Execute("DELETE FROM CN_NoteBase WHERE NoteID=?", {noteId}) &&
        m_conn->Execute("DELETE FROM CN_NNRelate WHERE SrcNoteID=? OR DestNoteID=?", {noteId, noteId}) &&
        m_conn->Execute("DELETE FROM CN_NotePartField WHERE NoteID=?", {noteId});
    ok = ok && CNoteComInfo(m_conn).RemoveNote(noteId);
    if (!ok) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}

bool CNoteInfo::EmptyLevel(int levelId) {
    const QList<int> tree = LevelTree(levelId);
    m_conn->BeginTrans();
    bool ok = true;
    for (int level : tree) {
        // Each note's entries are removed while its rows still exist, because NoteIDsOfLevel reads
        // the ids from CN_NoteBase; after the first failure the short-circuit on ok stops further
        // deletes.
        for (const QString& noteId : NoteIDsOfLevel(level))
            ok = ok && m_conn->Execute("DELETE FROM CN_NoteCommonInfo WHERE NoteID=?", {noteId}) &&
                 m_conn->Execute("DELETE FROM CN_NotePartField WHERE NoteID=?", {noteId});
        // Shared rows and copies in the folder are deleted alike by LevelID.
        ok = ok && m_conn->Execute("DELETE FROM CN_NoteBase WHERE LevelID=?", {level});
        // The starting folder survives emptying; its descendants are deleted along with their
        // notes.
        if (level != levelId)
            ok = ok && m_conn->Execute("DELETE FROM CN_NoteLevel WHERE ID=?", {level});
    }
    // Every user's frequently used list closes the places of the notes removed.
    ok = ok && CNoteComInfo(m_conn).Renumber();
    if (!ok) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}

bool CNoteInfo::DeleteLevel(int levelId) {
    m_conn->BeginTrans();
    // The whole EmptyLevel run, with its own begin and commit, and the folder row's delete share
    // this outer transaction.
    if (!EmptyLevel(levelId) || !m_conn->Execute("DELETE FROM CN_NoteLevel WHERE ID=?", {levelId})) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}
