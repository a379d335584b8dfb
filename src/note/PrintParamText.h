#pragma once

#include "note/PrinterInfo.h"

#include <QString>

// How the parameter dialogs show and read offsets and papers. The note dialogs show offsets 20 mm larger
// than stored, so that the usual small negative corrections are typed as positive numbers.
namespace PrintParamText {

constexpr double kShownShift = 20.0;

// "%.1f" of the offset, plus the shift when SHIFTED.
QString OffsetText(double stored, bool shifted);
// The stored offset of typed text (minus the shift when SHIFTED); false when the text is not a number.
bool ParseOffset(const QString& text, bool shifted, double& stored);
// A paper of the printer's list as the note dialogs show it: "%s (%d X %d)".
QString PaperText(const CPrinterInfo::PaperInfoStruct& paper);
// The same in the defaults dialog: "%s (%dX%d)".
QString PaperTextCompact(const CPrinterInfo::PaperInfoStruct& paper);

} // namespace PrintParamText
