#pragma once

#include "register/NoteManageStruct.h"
#include "register/NoteScheme.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class CAdoConnection;
class CFormex;

// The note register as a print reaches it: the entry of the printed number marked used from the note, the
// entry rewritten from a reprinted note, and the unused numbers offered for the next note.
class CNotePrintRegister {
public:
    CNotePrintRegister(CAdoConnection& connection, const QString& noteId);

    // A scheme already read by the caller, so the register does not read it again.
    void UseScheme(const CNoteScheme& scheme) { m_scheme = scheme; }
    // The stored values of the parts the register scheme maps, by register key.
    QMap<QString, QString> SchemeValues(const CFormex& formex) const;
    // The entry holding the number of the note among the register accounts of the template; 0 when none.
    int EntryOfNumber(const QString& number);
    // Marks the entry of the note's number printed and used (a blank entry takes the note's values), or
    // pre-issued; its ID, 0 when the number is not in the register, -1 when the write failed.
    int Use(const CFormex& formex, const QString& userName, const QDateTime& now, bool preIssue = false);
    // Rewrites register entry ID from the note (mode 4 and 8 follow-up); false when the write failed.
    bool Update(int id, const CFormex& formex);
    // The blank, uncanceled numbers of the register accounts of the cash/bank account numbered PAYERACCT
    // (once the journals are installed), else of the template's register accounts; ascending per account.
    QStringList UnusedNumbers(const QString& payerAcct = QString());
    QString ErrorText() const { return m_error; }

private:
    bool Fill(ManageNoteInfoStruct& entry, const QMap<QString, QString>& values);

    CAdoConnection& m_conn;
    QString m_noteId;
    QString m_error;
    std::optional<CNoteScheme> m_scheme;
};
