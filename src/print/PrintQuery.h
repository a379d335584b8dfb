#pragma once

#include "db/AdoTypes.h"
#include "print/PrintQueryTypes.h"
#include "print/PrintStoreKind.h"

#include <QDateTime>

#include <functional>

class CAdoConnection;

// Runs a query over one note's records or jobs: the work tables are filled by a few set-based statements
// inside one transaction, rows and sums are read into memory and the transaction is rolled back, so no
// work table outlives the run, also when a step fails or the program dies. The transaction takes no write
// lock: printing on other workstations goes on meanwhile.
class CPrintQuery {
public:
    CPrintQuery(CAdoConnection& connection, PrintStoreKind kind);
    // Called after each step with its name (create, main, sub1…, result, rows, sums).
    void SetStepHook(std::function<void(const QString&)> hook) { m_hook = std::move(hook); }

    PrintQueryResultStruct Run(const QString& noteId, const QList<PrintQueryPartStruct>& parts,
                               const PrintQueryFilterStruct& filter, const QString& hostName = QString());

    // VALUE as read from a work-table column of DATATYPE, in the result's value types.
    static QVariant Normalize(const QVariant& value, int dataType);
    // "yyyy-MM-dd HH:mm:ss" (or its first ten characters alone) as a local time; invalid when neither reads.
    static QDateTime ParseStamp(const QString& text);

private:
    bool Step(const QString& name, const QList<SqlStatement>& statements, PrintQueryResultStruct& result);
    bool Read(const SqlStatement& statement, const QList<PrintQueryColumnStruct>& columns,
              QList<QVariantList>& rows, QString& error);

    CAdoConnection& m_conn;
    PrintStoreKind m_kind;
    std::function<void(const QString&)> m_hook;
};
