/*
 * Reads one note's mappings of a relate type once through CNoteRelateExtInfo::List. PartFor then
 * scans them in saved order and returns the first part whose key matches.
 */
#include "register/NoteScheme.h"

CNoteScheme CNoteScheme::Read(CAdoConnection& connection, const QString& noteId, int relateType, bool* ok) {
    return CNoteScheme(CNoteRelateExtInfo(relateType, &connection).List(noteId, ok));
}

QString CNoteScheme::PartFor(const QString& key) const {
    for (const NoteRelateStruct& m : m_mappings) {
        if (m.keyValue == key)
            return m.partName;
    }
    return QString();
}
