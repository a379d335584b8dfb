/*
 * Wraps a stored column set. Load puts the list's default width back on every column still at the
 * property row's first width; Save and Reset pass straight through.
 */
#include "print/JobListColumnStore.h"

#include "note/NotePartProInfo.h"

CJobListColumnStore::CJobListColumnStore(std::unique_ptr<IListColumnStore> stored)
    : m_stored(std::move(stored)) {}

int CJobListColumnStore::FirstWidth() {
    // The first width is that of a default-constructed property row.
    return CNotePartProInfo::StuPartPro().colWidth;
}

ListColumns CJobListColumnStore::Load(const ListColumns& defaults) {
    ListColumns out = m_stored->Load(defaults);
    for (ListColumnStruct& c : out) {
        if (c.width != FirstWidth())
            continue;
        for (const ListColumnStruct& d : defaults) {
            if (d.key == c.key) {
                c.width = d.width;
                break;
            }
        }
    }
    return out;
}
