#pragma once

#include "print/PrintQueryTypes.h"

class CAdoConnection;

// The query filter a user keeps per note and list (CN_NotePrintFilter).
class CPrintFilterInfo {
public:
    explicit CPrintFilterInfo(CAdoConnection* connection = nullptr);
    // False when none is saved or the saved one cannot be read (ERROR says which); FILTER is then untouched.
    bool Load(const QString& noteId, int userId, int useRegion, PrintQueryFilterStruct& filter,
              QString* error = nullptr);
    bool Save(const QString& noteId, int userId, int useRegion, const PrintQueryFilterStruct& filter);

private:
    CAdoConnection* m_conn;
};
