/*
 * Keeps one use flag per note template in CN_SetNotePwdMachine, through the given connection or
 * else the account connection. SetUse and SetNoUse both go through Write, and only these two show
 * a prompt when writing fails. Status and NotesInUse only read. When Write or NotesInUse fails,
 * the connection's error text is left in ErrorText.
 */
#include "pwdmachine/SetNoteUsePwdMach.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "platform/Prompt.h"

CSetNoteUsePwdMach::CSetNoteUsePwdMach(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CSetNoteUsePwdMach::Status(const QString& noteId) {
    // char(2) comes back blank-padded from PostgreSQL.
    return m_conn->QueryString("SELECT UseStatus FROM CN_SetNotePwdMachine WHERE NoteID=?", {noteId})
        .trimmed();
}

bool CSetNoteUsePwdMach::SetUse(const QString& noteId) {
    if (Write(noteId, QStringLiteral("1")))
        return true;
    Prompt().Message(QStringLiteral("保存失败"));
    return false;
}

bool CSetNoteUsePwdMach::SetNoUse(const QString& noteId) {
    if (Write(noteId, QStringLiteral("0")))
        return true;
    Prompt().Message(QStringLiteral("删除失败"));
    return false;
}

// Looks the note up first, then updates or inserts. A note already having a row is updated rather
// than given a second one. A note with no row is inserted, so SetNoUse on an unknown note still
// creates a row holding "0".
bool CSetNoteUsePwdMach::Write(const QString& noteId, const QString& status) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT NoteID FROM CN_SetNotePwdMachine WHERE NoteID=?", {noteId})) {
        m_error = m_conn->ErrorText();
        return false;
    }
    const bool found = !rs.IsEOF();
    rs.Close();
    const bool ok =
        found
            ? m_conn->Execute("UPDATE CN_SetNotePwdMachine SET UseStatus=? WHERE NoteID=?", {status, noteId})
            : m_conn->Execute("INSERT INTO CN_SetNotePwdMachine (NoteID, UseStatus) VALUES (?, ?)",
                              {noteId, status});
    // Cleared on success, so a failure from an earlier call is not reported again.
    m_error = ok ? QString() : m_conn->ErrorText();
    return ok;
}

QStringList CSetNoteUsePwdMach::NotesInUse() {
    QStringList out;
    CAdoRecordSet rs(m_conn);
    // Only rows holding exactly '1' are listed, ordered by NoteID. Rows holding "0" and notes with
    // no row are left out. A failed query also returns an empty list, which can be told apart only
    // through ErrorText.
    if (!rs.Open("SELECT NoteID FROM CN_SetNotePwdMachine WHERE UseStatus='1' ORDER BY NoteID")) {
        m_error = m_conn->ErrorText();
        return out;
    }
    for (const QStringList& row : rs.Texts())
        out << row.value(0);
    return out;
}
