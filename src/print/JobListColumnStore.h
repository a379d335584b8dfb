#pragma once

#include "widgets/ListColumnStore.h"

#include <memory>

// The job lists' column settings over the note's column properties. Those rows are made with one width for
// every column before the user ever arranges anything, so a column still at that first width takes the
// list's default for its content instead; any other stored width is the user's and stands.
class CJobListColumnStore : public IListColumnStore {
public:
    explicit CJobListColumnStore(std::unique_ptr<IListColumnStore> stored);
    ListColumns Load(const ListColumns& defaults) override;
    bool Save(const ListColumns& columns) override { return m_stored->Save(columns); }
    bool Reset() override { return m_stored->Reset(); }

    // The width a property row is made with.
    static int FirstWidth();

private:
    std::unique_ptr<IListColumnStore> m_stored;
};
