#pragma once

#include "print/NotePrintOpener.h"
#include "register/RegisterSeams.h"

#include <QString>

// How the rest of the program opens the printing window: the note library ("打开票据", mode 0), the
// designer's test print (mode 1), the record and job lists (modes 4 to 7) and the register (modes 2 and 8).
namespace NotePrintOpen {
void FromLibrary(const QString& noteId);
NotePrintOutcomeStruct FromRecords(const NotePrintOpenStruct& request);
RegisterPrintOutcomeStruct FromRegister(const RegisterPrintRequestStruct& request);
// The designer's test print (mode 1) on its working file: nothing is recorded.
void FromDesigner(QWidget* parent, const QString& noteId, const QString& workingFile);
// Installs the openers of the designer, the records and the register and the library's note command.
void Install();
} // namespace NotePrintOpen
