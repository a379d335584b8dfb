/*
 * Writes a template from the designer into every CN_NoteBase row that shares its NoteID, and adds
 * or removes this workstation's own row. Save checks the sub-table properties, saves the working
 * file and finds this host's row. Inside one transaction it then carries the template into each
 * other row through the kSaveCopy scratch file, keeping each copy's part rectangles by part name.
 * It stores the working file in the host's row last. EnableLocal copies the shared row's folder,
 * type and image fields into a new row for this host. DisableLocal deletes that row and rewrites
 * the working file from the shared template.
 */
#include "note/NoteSaveFlow.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

// Each part counts how many of its three properties are set. For example, a name and column name
// with a row count of 0 gives 2, so that part is returned. Parts scoring 0 or 3 pass.
int CNoteSaveFlow::IncompleteSubTablePart(CFormex& formex) {
    for (int part : formex.PartIds()) {
        const int filled = int(!formex.GetSubTableName(part).isEmpty()) +
                           int(formex.GetSubTableRowNum(part) != 0) +
                           int(!formex.GetSubTableColName(part).isEmpty());
        if (filled != 0 && filled != 3)
            return part;
    }
    return 0;
}

bool CNoteSaveFlow::Save(CFormex& formex, const QString& workingFile) {
    if (const int part = IncompleteSubTablePart(formex)) {
        Prompt().Message(QString("部件“%1”的主子表属性没有填写完整").arg(formex.GetPartName(part)));
        return false;
    }
    if (!formex.SaveToFile(workingFile))
        return false;
    const QString noteId = formex.GetBillID();
    // With no row for this host, nothing else is touched.
    const int row = m_notes.GetNoteRowForHost(noteId, m_notes.HostName());
    if (row == 0)
        return false;
    CAdoRecordSet others(&m_notes.Connection());
    // The host's own row is excluded here because it receives the working file unchanged, not a
    // carried copy.
    if (!others.Open("SELECT ID FROM CN_NoteBase WHERE NoteID=? AND ID<>? ORDER BY ID", {noteId, row}))
        return false;
    // Every copy or none: a failure half-way must not leave copies of two different layouts.
    CAdoConnection& conn = m_notes.Connection();
    conn.BeginTrans();
    bool ok = true;
    // Because ok is part of the loop condition, the first copy that fails stops the loop.
    for (; ok && !others.IsEOF(); others.MoveNext()) {
        int id = 0;
        others.GetValue("ID", id);
        ok = CarryInto(id, workingFile);
    }
    // The scratch copy is deleted whether or not the copies succeeded.
    QFile::remove(NoteScratch::Path(NoteScratch::kSaveCopy));
    // The host's row is written only after every other copy succeeded, and a rollback undoes the
    // copies already stored.
    ok = ok && m_notes.StoreFileInRow(row, workingFile);
    if (!ok) {
        conn.RollbackTrans();
        return false;
    }
    return conn.CommitTrans();
}

bool CNoteSaveFlow::CarryInto(int row, const QString& workingFile) {
    const QString scratch = NoteScratch::Path(NoteScratch::kSaveCopy);
    CFormex copy;
    QHash<QString, QList<int>> rects;
    // The old template of the row is read first, and one rectangle (layer 0) is kept per part
    // name. When two parts share a name, the later part's rectangle replaces the earlier one in
    // the hash.
    if (NoteScratch::Write(scratch, m_notes.ReadNoteTemplateByRow(row)) && copy.LoadFromFile(scratch)) {
        for (int part : copy.PartIds()) {
            int l = 0, t = 0, r = 0, b = 0;
            copy.GetPartRect(part, 0, &l, &t, &r, &b);
            rects.insert(copy.GetPartName(part), {l, t, r, b});
        }
    }
    // A copy that cannot be read has no rectangles to keep: it takes the edited template as it is.
    QFile::remove(scratch);
    // QFile::copy does not overwrite an existing file, so the remove above has to come first.
    if (!QFile::copy(workingFile, scratch) || !copy.LoadFromFile(scratch))
        return false;
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        // A part that has no kept rectangle keeps the edited one. Kept rectangles whose name no
        // longer exists in the edited template are dropped.
        const int part = copy.FindPartByName(it.key());
        if (part > 0)
            copy.SetPartRect(part, 0, it.value()[0], it.value()[1], it.value()[2], it.value()[3]);
    }
    return copy.SaveToFile(scratch) && m_notes.StoreFileInRow(row, scratch);
}

bool CNoteSaveFlow::IsLocalized(const QString& noteId) {
    return m_notes.Connection().HasRows("SELECT ID FROM CN_NoteBase WHERE NoteID=? AND HostName=?",
                                        {noteId, m_notes.HostName()});
}

bool CNoteSaveFlow::EnableLocal(const QString& noteId, const QString& billName, const QString& workingFile) {
    // Returns false when this host already has a row, so a second copy is never added.
    if (IsLocalized(noteId))
        return false;
    CAdoRecordSet shared(&m_notes.Connection());
    // The lowest-ID shared row (IsIndividual=0) supplies the folder, type, template flag and image
    // fields. Without a shared row nothing is added.
    if (!shared.Open("SELECT * FROM CN_NoteBase WHERE NoteID=? AND IsIndividual=0 ORDER BY ID", {noteId}) ||
        shared.IsEOF())
        return false;
    QByteArray data;
    if (!NoteScratch::Read(workingFile, data))
        return false;
    CNoteInfo::NoteRowStruct row;
    shared.GetValue("LevelID", row.levelId);
    shared.GetValue("NoteTypeID", row.noteTypeId);
    shared.GetValue("IsTemplet", row.isTemplet);
    shared.GetValue("ImgTypeID", row.imgTypeId);
    shared.GetValue("ImgLogoID", row.imgLogoId);
    row.hostName = m_notes.HostName();
    row.noteId = noteId;
    row.noteName = billName;
    row.data = data;
    return m_notes.AddNoteRow(row) > 0;
}

bool CNoteSaveFlow::DisableLocal(const QString& noteId, const QString& workingFile) {
    // The deletion comes before the working file is rewritten, so the shared template read
    // afterwards is the only one left for this host.
    if (!m_notes.Connection().Execute("DELETE FROM CN_NoteBase WHERE NoteID=? AND HostName=?",
                                      {noteId, m_notes.HostName()}))
        return false;
    Prompt().Message("已停用!");
    return m_notes.WriteTemplateToFile(noteId, false, workingFile);
}
