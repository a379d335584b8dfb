#pragma once

#include "print/PrintQueryTypes.h"
#include "print/PrintStoreKind.h"

#include <QHash>

class CAdoConnection;

// One column of a union query: its caption and, per note, the part that fills it.
struct PrintUnionColumnStruct {
    QString caption;
    int dataType = 0;
    QHash<QString, QString> partOfNote; // NoteID -> part name
};

// The records of several notes in one list (query type 2): one row per record with the built-in columns
// and the union columns, filled note by note into one work table inside one transaction, rolled back once
// the rows are read.
class CPrintUnionQuery {
public:
    CPrintUnionQuery(CAdoConnection& connection, PrintStoreKind kind);

    // The columns of scheme SCHEMEID and its notes (CN_NoteUnionSchemeList), in column order.
    bool SchemeColumns(int schemeId, QStringList& noteIds, QList<PrintUnionColumnStruct>& columns);
    // One column per distinct main part name of the notes' records, typed when every record agrees.
    bool PartColumns(const QStringList& noteIds, QList<PrintUnionColumnStruct>& columns);

    // SUMMED: captions of numeric columns to sum. Conditions and the sort key name columns by caption.
    PrintQueryResultStruct Run(const QStringList& noteIds, int schemeId, const PrintQueryFilterStruct& filter,
                               const QStringList& summed = {}, const QString& hostName = QString());

private:
    CAdoConnection& m_conn;
    PrintStoreKind m_kind;
};
