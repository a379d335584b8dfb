/*
 * Keeps one process-wide list of part-name listeners, seeded with those of CN_NotePartField and
 * CN_NNRelate, and passes part renames and deletions to each entry in list order. The list is
 * built on first use. Add replaces an entry for the same table in place or appends a new one, so
 * later listeners run after the built-in ones. The first failing callback ends the dispatch.
 */
#include "note/NotePartNameListeners.h"

#include "db/AdoConnection.h"

namespace {
QList<NotePartNameListener> builtIns() {
    NotePartNameListener fields;
    fields.table = "CN_NotePartField";
    fields.renamed = [](CAdoConnection& c, const QString& note, const QString& from, const QString& to) {
        return c.Execute("UPDATE CN_NotePartField SET PartName=? WHERE NoteID=? AND PartName=?",
                         {to, note, from});
    };
    // A binding of a part that is gone fills nothing.
    fields.deleted = [](CAdoConnection& c, const QString& note, const QString& part) {
        return c.Execute("DELETE FROM CN_NotePartField WHERE NoteID=? AND PartName=?", {note, part});
    };

    // A relation names a part on either side: a part of the note itself, or of the note it fills.
    NotePartNameListener relations;
    relations.table = "CN_NNRelate";
    // The second update runs only when the first one succeeds. Either failure reaches the caller
    // as false.
    relations.renamed = [](CAdoConnection& c, const QString& note, const QString& from, const QString& to) {
        return c.Execute("UPDATE CN_NNRelate SET PartName=? WHERE NoteID=? AND PartName=?",
                         {to, note, from}) &&
               c.Execute("UPDATE CN_NNRelate SET DestPartName=? WHERE DestNoteID=? AND DestPartName=?",
                         {to, note, from});
    };
    relations.deleted = [](CAdoConnection& c, const QString& note, const QString& part) {
        // One statement removes relations on both sides, so a part that is both source and
        // destination within the same note is cleared in one step.
        return c.Execute("DELETE FROM CN_NNRelate WHERE (NoteID=? AND PartName=?) OR "
                         "(DestNoteID=? AND DestPartName=?)",
                         {note, part, note, part});
    };
    return {fields, relations};
}

QList<NotePartNameListener>& listeners() {
    // Because this is a function-local static, the built-in listeners exist before the first Add,
    // All or dispatch.
    static QList<NotePartNameListener> list = builtIns();
    return list;
}
} // namespace

void CNotePartNameListeners::Add(const NotePartNameListener& listener) {
    Q_ASSERT(listener.renamed);
    for (NotePartNameListener& l : listeners()) {
        if (l.table == listener.table) {
            // Replacing in place keeps the listener's position in the call order.
            l = listener;
            return;
        }
    }
    listeners().append(listener);
}

// Returns a copy, so changes to it do not reach the registered list.
QList<NotePartNameListener> CNotePartNameListeners::All() {
    return listeners();
}

bool CNotePartNameListeners::PartRenamed(CAdoConnection& conn, const QString& noteId, const QString& oldName,
                                         const QString& newName) {
    for (const NotePartNameListener& l : listeners())
        if (!l.renamed(conn, noteId, oldName, newName))
            return false;
    return true;
}

bool CNotePartNameListeners::PartDeleted(CAdoConnection& conn, const QString& noteId,
                                         const QString& partName) {
    for (const NotePartNameListener& l : listeners())
        if (l.deleted && !l.deleted(conn, noteId, partName))
            return false;
    return true;
}
