/*
 * Stores and fetches the filter a user keeps for a note and list in CN_NotePrintFilter, encoding
 * it through PrintFilterCodec; with no connection given, the account connection is used.
 */
#include "print/PrintFilterInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "print/PrintFilterCodec.h"

CPrintFilterInfo::CPrintFilterInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CPrintFilterInfo::Load(const QString& noteId, int userId, int useRegion, PrintQueryFilterStruct& filter,
                            QString* error) {
    // ORDER BY ID DESC puts the newest row first should duplicates exist; an empty result counts
    // as no saved filter, and ERROR then gets the connection's text.
    const QString text = m_conn->QueryString("SELECT FilterData FROM CN_NotePrintFilter WHERE NoteID = ? AND "
                                             "UserID = ? AND UseRegion = ? ORDER BY ID DESC",
                                             {noteId, userId, useRegion});
    if (text.isEmpty()) {
        if (error)
            *error = m_conn->ErrorText();
        return false;
    }
    return PrintFilterCodec::Decode(text.toUtf8(), filter, error);
}

bool CPrintFilterInfo::Save(const QString& noteId, int userId, int useRegion,
                            const PrintQueryFilterStruct& filter) {
    // Delete and insert run in one transaction so the note, user and list triple keeps one row; a
    // failed step short-circuits and Commit is never called.
    CDbTransaction trans(*m_conn);
    return trans.IsActive() &&
           m_conn->Execute("DELETE FROM CN_NotePrintFilter WHERE NoteID = ? AND UserID = ? AND UseRegion = ?",
                           {noteId, userId, useRegion}) &&
           m_conn->Execute(
               "INSERT INTO CN_NotePrintFilter (NoteID, UserID, UseRegion, SubConfig, FilterData) VALUES "
               "(?, ?, ?, -1, ?)",
               {noteId, userId, useRegion, QString::fromUtf8(PrintFilterCodec::Encode(filter))}) &&
           trans.Commit();
}
