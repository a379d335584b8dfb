#pragma once

#include <QList>
#include <QString>

#include <functional>

class CAdoConnection;

// A table outside the part properties whose rows name the parts of a note's template. When a saved template
// renames or removes a part, every listener updates its rows inside the save's transaction; a false result
// rolls the whole save back.
struct NotePartNameListener {
    using Renamed = std::function<bool(CAdoConnection&, const QString& noteId, const QString& oldName,
                                       const QString& newName)>;
    using Deleted = std::function<bool(CAdoConnection&, const QString& noteId, const QString& partName)>;
    QString table;   // identifies the listener: adding one for the same table replaces it
    Renamed renamed; // required
    Deleted deleted; // may be empty: the rows stay
};

// The listeners, in the order they were added; those of the note subsystem's own tables (CN_NotePartField,
// CN_NNRelate) are always present. Subsystems that key rows by part name add theirs from their Install…().
class CNotePartNameListeners {
public:
    static void Add(const NotePartNameListener& listener);
    static QList<NotePartNameListener> All();
    // Calls every listener; stops at and reports the first failure.
    static bool PartRenamed(CAdoConnection& conn, const QString& noteId, const QString& oldName,
                            const QString& newName);
    static bool PartDeleted(CAdoConnection& conn, const QString& noteId, const QString& partName);
};
