#pragma once

#include <QString>

// The two pairs of tables that one store and one query engine serve: print records and print jobs.
enum class PrintStoreKind { Records, Jobs };

struct PrintTablesStruct {
    QString info; // header table
    QString list; // part rows
    static PrintTablesStruct Of(PrintStoreKind kind);
};
