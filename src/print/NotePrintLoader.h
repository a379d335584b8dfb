#pragma once

#include "print/NotePrintContext.h"

#include <QList>
#include <QPair>
#include <QString>

class CFormex;

// Opening a note for printing, without widgets: the template (this workstation's localised copy when there
// is one) written to a scratch file in the private folder and loaded, the note's name and type, and the
// content of a record or job.
namespace NotePrintLoader {
// SCRATCH is "~pavlin6.che" for the library's window, "~pavlin6a.che" for a related note's. False, after a
// message, when the note is missing or its template cannot be written or read.
bool Load(const QString& noteId, const char* scratch, const NotePrintEnvStruct& env,
          NotePrintContextStruct& context, CFormex& formex);
// Sets each named part's value; names the template lacks are returned.
QStringList LoadContent(CFormex& formex, const QList<QPair<QString, QString>>& content);
} // namespace NotePrintLoader
