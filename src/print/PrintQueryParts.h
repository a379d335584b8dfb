#pragma once

#include "print/PrintQueryTypes.h"

class CAdoConnection;

// The parts a query of one note shows, from the user's list columns (CN_NotePartProperty) and sub-table
// order (CN_NotePrintOrder).
class CPrintQueryParts {
public:
    explicit CPrintQueryParts(CAdoConnection& connection) : m_conn(connection) {}
    // Main parts in column order, then the columns of each sub-table, the sub-tables in the user's order
    // (those without one in the order of their first column). Creates the user's columns when he has none.
    QList<PrintQueryPartStruct> Load(const QString& noteId, int useRegion, int userId, bool* ok = nullptr);
    // The user's sub-table order; empty when none is stored.
    QStringList SubTableOrder(const QString& noteId, int userId);
    bool SaveSubTableOrder(const QString& noteId, int userId, const QStringList& order);

private:
    CAdoConnection& m_conn;
};
