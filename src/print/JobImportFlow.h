#pragma once

#include "print/NotePrintContext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CFormex;

// Import of batch-print jobs from a table (CSV or .xlsx through the shared table reader), free of widgets:
// one job of source type 1 per data row, the mapped columns' values normalised as the printing window
// stores them. A row that cannot be read asks skip or stop; every row goes in one transaction, so a stop
// or a failed write leaves nothing.
class CJobImportFlow {
public:
    explicit CJobImportFlow(NotePrintEnvStruct env);

    // Column heading -> part name for every heading equal to a part's name (spaces around ignored).
    static QMap<QString, QString> ProposeMapping(const QStringList& headings, const QStringList& partNames);
    // The parts a job stores, in template order: name and data type.
    static QList<QPair<QString, int>> Parts(const CFormex& formex);
    // A cell as the part of DATATYPE stores it; false with WHY when it cannot be read.
    static bool Normalise(int dataType, const QString& cell, QString& value, QString* why = nullptr);

    // Imports ROWS (ROWS[HEADINGROW] holds the headings, data follows) into note NOTEID with MAPPING
    // (heading -> part). The number of jobs written, -1 when stopped or failed (nothing written).
    int Import(const QString& noteId, const QList<QStringList>& rows, int headingRow,
               const QMap<QString, QString>& mapping);

private:
    NotePrintEnvStruct m_env;
};
