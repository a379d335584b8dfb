#pragma once

#include "note/NoteInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;
class CFormex;

// Carries a designer's part changes into the rows keyed by part name: the list columns of every user
// (CN_NotePartProperty), the print records and every table on the rename listener list. The change is
// found by comparing the template as last saved with the current one part by part, so undo, redo and the
// length of the edit history cannot falsify it. Only data-carrying parts count.
class CNoteModifyTraceInfo {
public:
    using PartList = QList<CNoteInfo::NotePartInfoStruct>;
    struct TraceStruct {
        enum Kind { Delete, Rename, Add, Change };
        Kind kind = Change;
        QString oldName;                    // Delete, Rename
        CNoteInfo::NotePartInfoStruct part; // the part as it is now (Rename, Add, Change)
        bool operator==(const TraceStruct& o) const {
            return kind == o.kind && oldName == o.oldName && part.partName == o.part.partName;
        }
    };

    // The parts of the template as last saved: taken when a note is opened, reloaded or saved.
    void SetSaved(const PartList& parts) { m_saved = parts; }
    void SetSaved(CFormex& formex);
    const PartList& Saved() const { return m_saved; }

    // Parts are the same part when they have the same id, or, among those left over, the same name and
    // type (a part cut and pasted). Deletions come first, then renames, then additions, then parts whose
    // data type or sub-table settings changed.
    static QList<TraceStruct> Compare(const PartList& saved, const PartList& current);
    // "改名 %s -> %s", "添加 %s ", "删除 %s " for each deletion, rename and addition.
    static QStringList Lines(const QList<TraceStruct>& trace);
    // Applies TRACE to the rows of NOTEID on CONN, inside the caller's transaction. Renames that take a
    // name another rename gives up (a swap) pass through a temporary name.
    static bool Apply(CAdoConnection& conn, const QString& noteId, const QList<TraceStruct>& trace);

    // Saves FORMEX into every copy of its note (CNoteSaveFlow) and applies what changed since the last save,
    // all in one transaction: on any failure nothing is written. The lines go to the program log and into
    // LINES. The current parts then become the saved ones.
    bool Save(CNoteInfo& notes, CFormex& formex, const QString& workingFile, QStringList* lines = nullptr);
    // Why the last Save failed, when the database said so; empty otherwise.
    const QString& ErrorText() const { return m_error; }

private:
    PartList m_saved;
    QString m_error;
};
