/*
 * Finds what changed between a note's parts as last saved and as they are now in the designer, and
 * carries those changes into the part property rows and the name listeners. SetSaved records the
 * baseline; Save compares it with the formex, runs the save flow and Apply in one transaction,
 * commits, logs the readable lines and makes the current parts the new baseline. Compare pairs
 * parts first by id and type, then by name and type; unpaired saved parts become deletions and
 * unpaired current ones additions.
 */
#include "note/NoteModifyTraceInfo.h"

#include "app/Log.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "note/NotePartNameListeners.h"
#include "note/NotePartProInfo.h"
#include "note/NoteSaveFlow.h"

#include <QHash>
#include <QSet>

namespace {
using Part = CNoteInfo::NotePartInfoStruct;

bool sameSubTable(const Part& a, const Part& b) {
    return a.subTableName == b.subTableName && a.subTableColName == b.subTableColName &&
           a.subTableRowNum == b.subTableRowNum;
}

bool renameRows(CAdoConnection& conn, const QString& noteId, const QString& from, const QString& to) {
    CNotePartProInfo props(&conn);
    // The listeners are called only when the property rows were renamed, since && stops at the
    // first failure.
    return props.RenamePartProps(noteId, from, to) &&
           CNotePartNameListeners::PartRenamed(conn, noteId, from, to);
}

// A name no part has before, during or after the renames.
QString temporaryName(const QSet<QString>& taken, int& counter) {
    QString name;
    // TAKEN also receives every temporary name already handed out and the counter keeps rising, so
    // two parked renames never share a name.
    do
        name = QStringLiteral("~改名%1~").arg(++counter);
    while (taken.contains(name));
    return name;
}
} // namespace

void CNoteModifyTraceInfo::SetSaved(CFormex& formex) {
    m_saved = CNoteInfo::PartListOf(formex);
}

QList<CNoteModifyTraceInfo::TraceStruct> CNoteModifyTraceInfo::Compare(const PartList& saved,
                                                                       const PartList& current) {
    QHash<int, int> savedById;
    for (int i = 0; i < saved.size(); ++i)
        savedById.insert(saved[i].partId, i);
    QList<int> match(current.size(), -1); // index into SAVED of each current part
    QList<bool> matched(saved.size(), false);
    for (int i = 0; i < current.size(); ++i) {
        const int s = savedById.value(current[i].partId, -1);
        // The matched check keeps one saved part from pairing with two current parts of the same
        // id; a type change under the same id leaves both sides for the name pass.
        if (s >= 0 && saved[s].partType == current[i].partType && !matched[s]) {
            match[i] = s;
            matched[s] = true;
        }
    }
    // Left over on both sides: a part cut and pasted comes back under a new id with its name and type.
    for (int i = 0; i < current.size(); ++i) {
        if (match[i] >= 0)
            continue;
        for (int s = 0; s < saved.size(); ++s) {
            if (!matched[s] && saved[s].partName == current[i].partName &&
                saved[s].partType == current[i].partType) {
                match[i] = s;
                matched[s] = true;
                break;
            }
        }
    }

    QList<TraceStruct> out;
    for (int s = 0; s < saved.size(); ++s)
        if (!matched[s])
            out << TraceStruct{TraceStruct::Delete, saved[s].partName, saved[s]};
    for (int i = 0; i < current.size(); ++i)
        if (match[i] >= 0 && saved[match[i]].partName != current[i].partName)
            out << TraceStruct{TraceStruct::Rename, saved[match[i]].partName, current[i]};
    for (int i = 0; i < current.size(); ++i)
        if (match[i] < 0)
            out << TraceStruct{TraceStruct::Add, {}, current[i]};
    // A part renamed and changed yields both a Rename and a Change; the Change carries the new
    // name, which is the one in the rows once Apply's renames are done.
    for (int i = 0; i < current.size(); ++i) {
        if (match[i] < 0)
            continue;
        const Part& was = saved[match[i]];
        if (was.dataType != current[i].dataType || !sameSubTable(was, current[i]))
            out << TraceStruct{TraceStruct::Change, was.partName, current[i]};
    }
    return out;
}

QStringList CNoteModifyTraceInfo::Lines(const QList<TraceStruct>& trace) {
    QStringList lines;
    for (const TraceStruct& t : trace) {
        switch (t.kind) {
        case TraceStruct::Delete:
            lines << QStringLiteral("删除 %1 ").arg(t.oldName);
            break;
        case TraceStruct::Rename:
            lines << QStringLiteral("改名 %1 -> %2").arg(t.oldName, t.part.partName);
            break;
        case TraceStruct::Add:
            lines << QStringLiteral("添加 %1 ").arg(t.part.partName);
            break;
        case TraceStruct::Change:
            // Data type and sub-table changes are applied but produce no log line.
            break;
        }
    }
    return lines;
}

bool CNoteModifyTraceInfo::Apply(CAdoConnection& conn, const QString& noteId,
                                 const QList<TraceStruct>& trace) {
    CNotePartProInfo props(&conn);
    QSet<QString> sources, taken;
    for (const TraceStruct& t : trace) {
        // TAKEN gathers every old and new name so that temporary names can collide with none of
        // them.
        taken << t.oldName << t.part.partName;
        if (t.kind == TraceStruct::Rename)
            sources << t.oldName;
    }

    // Deletions run before renames and additions, so a name freed by a removed part can be taken
    // by another one.
    for (const TraceStruct& t : trace)
        if (t.kind == TraceStruct::Delete && !(props.DeletePartProps(noteId, t.oldName) &&
                                               CNotePartNameListeners::PartDeleted(conn, noteId, t.oldName)))
            return false;

    // A rename onto a name that another rename still has to give up waits under a temporary name until
    // every old name has been given up.
    QList<QPair<QString, QString>> parked;
    int counter = 0;
    for (const TraceStruct& t : trace) {
        if (t.kind != TraceStruct::Rename)
            continue;
        // Swapping A and B: both targets are sources, so A becomes ~改名1~ and B ~改名2~, and the
        // parked pairs then rename them to B and A; in a chain A→B, B→C only A is parked, while
        // B→C runs directly in the next loop.
        if (sources.contains(t.part.partName)) {
            const QString temp = temporaryName(taken, counter);
            taken << temp;
            if (!renameRows(conn, noteId, t.oldName, temp))
                return false;
            parked.append({temp, t.part.partName});
        }
    }
    for (const TraceStruct& t : trace)
        if (t.kind == TraceStruct::Rename && !sources.contains(t.part.partName) &&
            !renameRows(conn, noteId, t.oldName, t.part.partName))
            return false;
    for (const auto& p : parked)
        if (!renameRows(conn, noteId, p.first, p.second))
            return false;

    QStringList moved; // parts added or gone into another sub-table column: they follow, not lead
    bool reorder = false;
    for (const TraceStruct& t : trace) {
        // AddPartProps takes only the name and data type, so an added part inside a sub-table
        // needs the update below to set its sub-table fields.
        if (t.kind == TraceStruct::Add && !props.AddPartProps(noteId, t.part.partName, t.part.dataType))
            return false;
        const bool subTable = !t.part.subTableName.isEmpty() || !t.part.subTableColName.isEmpty();
        if ((t.kind == TraceStruct::Change || (t.kind == TraceStruct::Add && subTable)) &&
            !props.UpdatePartProps(noteId, t.part.partName, t.part.dataType, t.part.subTableName,
                                   t.part.subTableRowNum, t.part.subTableColName))
            return false;
        if (t.kind == TraceStruct::Add || t.kind == TraceStruct::Change)
            moved << t.part.partName;
        // A trace made only of renames, or an empty one, keeps the column numbering; any deletion,
        // addition or change renumbers.
        reorder = reorder || t.kind != TraceStruct::Rename;
    }
    // Removed parts leave gaps, added ones and sub-table changes split or join list columns.
    return !reorder || props.RenumberColumns(noteId, moved);
}

bool CNoteModifyTraceInfo::Save(CNoteInfo& notes, CFormex& formex, const QString& workingFile,
                                QStringList* lines) {
    m_error.clear();
    CAdoConnection& conn = notes.Connection();
    // The save flow and the property changes share this transaction, so a failure in either rolls
    // back both.
    if (!conn.BeginTrans()) {
        m_error = conn.ErrorText();
        return false;
    }
    const PartList current = CNoteInfo::PartListOf(formex);
    const QList<TraceStruct> trace = Compare(m_saved, current);
    CNoteSaveFlow flow(notes);
    // Apply runs only after the save flow succeeds, under the id the formex reports for the note.
    const bool ok = flow.Save(formex, workingFile) && Apply(conn, formex.GetBillID(), trace);
    if (!ok) {
        m_error = conn.ErrorText();
        conn.RollbackTrans();
        return false;
    }
    // On rollback or a failed commit m_saved is left as it was, so the next Save compares against
    // the same baseline again.
    if (!conn.CommitTrans()) {
        m_error = conn.ErrorText();
        return false;
    }
    const QStringList traced = Lines(trace);
    // Log lines are written only after the commit, so a save that was rolled back leaves no trace
    // entries.
    CLog log(&conn);
    for (const QString& line : traced)
        log.Write(line);
    if (lines)
        *lines = traced;
    m_saved = current;
    return true;
}
