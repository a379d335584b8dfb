/*
 * Converts offsets between their stored value and the text the dialogs show, optionally adding the
 * display shift, and formats printer papers with their sizes.
 */
#include "note/PrintParamText.h"

#include <cmath>

namespace PrintParamText {

QString OffsetText(double stored, bool shifted) {
    // The zero check works on the shifted value: a stored -20.02 with the shift shows "0.0", not
    // "-0.0".
    const double shown = stored + (shifted ? kShownShift : 0.0);
    // No "-0.0" for a value that rounds to zero.
    return QString::asprintf("%.1f", std::fabs(shown) < 0.05 ? 0.0 : shown);
}

bool ParseOffset(const QString& text, bool shifted, double& stored) {
    bool ok = false;
    // With the shift, " 12.5 " is stored as -7.5. Non-finite results are refused.
    const double shown = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(shown))
        return false;
    stored = shown - (shifted ? kShownShift : 0.0);
    return true;
}

QString PaperText(const CPrinterInfo::PaperInfoStruct& paper) {
    return QString::asprintf("%s (%d X %d)", qUtf8Printable(paper.name), paper.width, paper.height);
}

QString PaperTextCompact(const CPrinterInfo::PaperInfoStruct& paper) {
    return QString::asprintf("%s (%dX%d)", qUtf8Printable(paper.name), paper.width, paper.height);
}

} // namespace PrintParamText
