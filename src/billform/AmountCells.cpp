/*
 * Turns an amount or free text into per-cell strings for printed bill boxes. Both layouts reduce
 * an amount to whole fen through FenDigits, so the last digit is always 分. AmountDetail maps digit
 * positions high..low onto cells. SpacedBox right-aligns fen digits or left-aligns text characters
 * and seals spare cells. SpacedBoxLabels supplies matching captions from UnitCaption. On failure
 * the cells come back empty with the flags set.
 */
#include "AmountCells.h"

#include "Decimal.h"

namespace {

// The amount rounded to the fen, as a digit string of at least three digits ("005" for 0.05); empty when the
// value is not a non-negative number.
QString FenDigits(const QString& value) {
    const auto d = CDecimal::Parse(value);
    if (!d || d->Negative())
        return {};
    // For example, "12.345" rounds half up to 12.35 and shifts to "1235". "0.05" becomes "5" and
    // is padded to "005", so positions 0..2 (分, 角, 元) always exist.
    return d->Rounded(2, CDecimal::HalfUp).Shifted(2).IntDigits().rightJustified(3, '0');
}

const QString kUpperDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

} // namespace

QString CAmountCells::UnitCaption(int position) {
    static const QStringList units = {"分", "角", "元", "拾", "佰", "仟", "万",
                                      "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
    // Positions out of range give an empty caption, so labels above 仟亿 stay blank.
    return position >= 0 && position < units.size() ? units[position] : QString();
}

CAmountCells::Result CAmountCells::AmountDetail(const QString& value, int high, int low,
                                                const QString& currency, bool upper,
                                                const QString& sealChar) {
    Result r;
    const int count = high >= low ? high - low + 1 : 0;
    for (int i = 0; i < count; ++i)
        r.cells << QString();
    if (value.trimmed().isEmpty() || count == 0)
        return r;
    const QString fen = FenDigits(value);
    if (fen.isEmpty()) {
        r.overflow = r.invalid = true;
        return r;
    }
    // Position of the highest digit shown: at least 元, so 0.50 reads 0 5 0.
    const int top = int(fen.size()) - 1;
    bool droppedBelow = false;
    // Positions below low are not printed, so a non-zero fen there counts as overflow rather than
    // being cut: 0.05 with low 1 overflows.
    for (int p = 0; p < low; ++p)
        droppedBelow = droppedBelow || fen[fen.size() - 1 - p] != '0';
    if (top > high || droppedBelow) {
        r.overflow = true;
        return r;
    }
    // Worked case: "1409.5" with high 6, low 0 and currency "¥" gives fen "140950" and top 5. Cell
    // 0 (position 6) gets "¥" and cells 1..6 read 1 4 0 9 5 0.
    for (int p = high; p >= low; --p) {
        QString cell;
        if (p <= top) {
            const int d = fen[fen.size() - 1 - p].digitValue();
            cell = upper ? QString(kUpperDigits[d]) : QString::number(d);
        } else if (p == top + 1 && !currency.isEmpty()) {
            cell = currency;
        } else {
            cell = sealChar;
        }
        r.cells[high - p] = cell;
    }
    return r;
}

CAmountCells::Result CAmountCells::SpacedBox(const QString& value, bool amount, int cellCount,
                                             const QString& sealChar, bool fullSeal) {
    Result r;
    for (int i = 0; i < cellCount; ++i)
        r.cells << QString();
    if (value.isEmpty() || cellCount <= 0)
        return r;
    QStringList chars;
    if (amount) {
        const QString fen = FenDigits(value);
        if (fen.isEmpty()) {
            r.overflow = r.invalid = true;
            return r;
        }
        for (QChar c : fen)
            chars << QString(c);
    } else {
        for (int i = 0; i < value.size(); ++i) {
            const bool pair = value[i].isHighSurrogate() && i + 1 < value.size();
            chars << (pair ? value.mid(i++, 2) : QString(value[i]));
        }
    }
    if (chars.size() > cellCount) {
        r.overflow = true;
        return r;
    }
    // Example: amount "12.3" in 6 cells gives fen "1230" in cells 2..5. Cell 1 takes sealChar, and
    // cell 0 does too only with fullSeal. Text "AB" in 4 cells fills cells 0 and 1 and seals cell
    // 2.
    const int free = cellCount - chars.size();
    for (int i = 0; i < chars.size(); ++i)
        r.cells[amount ? free + i : i] = chars[i];
    for (int k = 0; k < free; ++k) {
        const int cell = amount ? free - 1 - k : chars.size() + k; // nearest to the value first
        if (k == 0 || fullSeal)
            r.cells[cell] = sealChar;
    }
    return r;
}

QStringList CAmountCells::SpacedBoxLabels(bool amount, int cellCount, const QString& customLabels) {
    QStringList labels;
    if (!customLabels.isEmpty()) {
        // Splitting at an empty separator and skipping empty parts gives one label per character.
        labels = customLabels.contains(',') ? customLabels.split(',')
                                            : customLabels.split(QString(), Qt::SkipEmptyParts);
    } else if (amount) {
        // With four cells the labels are 拾 元 角 分.
        for (int p = cellCount - 1; p >= 0; --p)
            labels << UnitCaption(p);
    }
    while (labels.size() < cellCount)
        labels << QString();
    return labels.mid(0, cellCount);
}
