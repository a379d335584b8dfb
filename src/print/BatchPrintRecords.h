#pragma once

#include "print/PrintRecordStruct.h"

#include <QList>

class CAdoConnection;

// Print records of a batch run, written set by set: many headers per INSERT, then all their part rows, in
// one transaction. A row per round trip would make the bookkeeping of a large run cost more than printing.
class CBatchPrintRecords {
public:
    explicit CBatchPrintRecords(CAdoConnection& connection);
    // The new IDs in the order of RECORDS; empty (nothing written) when a write failed.
    QList<int> Insert(const QList<PrintRecordStruct>& records);

private:
    bool InsertHeaders(const QList<PrintRecordStruct>& records, int from, int count, QList<int>& ids);
    bool InsertParts(const QList<PrintRecordStruct>& records, const QList<int>& ids);

    CAdoConnection& m_conn;
};
