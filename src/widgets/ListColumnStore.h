#pragma once

#include "widgets/ListColumn.h"

// Where a list keeps its user's column settings. Lists whose columns live in the database (the note lists'
// column properties, the journal reports' column rules) implement it over their tables; other lists use
// CIniColumnStore.
class IListColumnStore {
public:
    virtual ~IListColumnStore() = default;
    // The stored settings laid over DEFAULTS (matched by key); DEFAULTS as they are when nothing is stored.
    virtual ListColumns Load(const ListColumns& defaults) = 0;
    virtual bool Save(const ListColumns& columns) = 0;
    // Forgets the stored settings ("重置列属性").
    virtual bool Reset() = 0;
};

// Settings per list, account set and user in "ListColumns.ini" of the configuration folder.
class CIniColumnStore : public IListColumnStore {
public:
    CIniColumnStore(const QString& listId, int accountId, int userId);
    ListColumns Load(const ListColumns& defaults) override;
    bool Save(const ListColumns& columns) override;
    bool Reset() override;

private:
    QString m_group;
};
