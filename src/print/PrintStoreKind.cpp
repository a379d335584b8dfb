/*
 * Maps a store kind to its header and part-row table names; every kind other than Jobs gets the
 * print record tables.
 */
#include "print/PrintStoreKind.h"

PrintTablesStruct PrintTablesStruct::Of(PrintStoreKind kind) {
    if (kind == PrintStoreKind::Jobs)
        return {QStringLiteral("CN_PrintJobInfo"), QStringLiteral("CN_PrintJobList")};
    return {QStringLiteral("CN_NotePrintInfo"), QStringLiteral("CN_NotePrintList")};
}
