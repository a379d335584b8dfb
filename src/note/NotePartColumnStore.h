#pragma once

#include "note/NotePartProInfo.h"
#include "widgets/ListColumnStore.h"

class CAdoConnection;

// A list's column settings kept per user in the note's part properties (CN_NotePartProperty of one note
// and region), one row per part or built-in field; the parts of one sub-table column share their settings.
// Rows are made on the first save; until then the list's defaults stand.
class CNotePartColumnStore : public IListColumnStore {
public:
    CNotePartColumnStore(CAdoConnection& connection, const QString& noteId, int useRegion, int userId);
    ListColumns Load(const ListColumns& defaults) override;
    bool Save(const ListColumns& columns) override;
    bool Reset() override;

    // The list key of a property row: the field of a built-in column, "part:NAME" for a main part,
    // "sub:SUBTABLE/COLUMN" for a sub-table column.
    static QString KeyOf(const CNotePartProInfo::StuPartPro& prop);

private:
    CAdoConnection& m_conn;
    QString m_noteId;
    int m_region;
    int m_userId;
};
