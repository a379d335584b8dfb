/*
 * Turns stored edit-box values into the text a box shows, and filters what typing may enter.
 * Format chooses a path by input mode: amount input goes through FormatNumber, which parses,
 * scales, rounds, sets the decimals and groups the whole part, while other modes only insert
 * account or custom separators. Prefix and suffix wrap every non-empty result. Group is the shared
 * separator routine, and AmountDigits strips display decoration back to the stored number.
 */
#include "NumberFormat.h"

#include "Decimal.h"

QString CNumberFormat::Group(const QString& text, const QString& symbol, int group, bool reverse) {
    // An empty symbol, a non-positive group or a text no longer than one group comes back
    // unchanged.
    if (symbol.isEmpty() || group <= 0 || text.size() <= group)
        return text;
    QString out;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // With reverse, positions count from the end. For example, "1234567" with group 3 and
        // reverse has n=7, so the symbol goes before i=1 (counted 6) and i=4 (counted 3), giving
        // "1,234,567"; counting from the left gives "123,456,7".
        const int counted = reverse ? n - i : i;
        // The i > 0 test keeps a symbol from leading the text when its length is a multiple of the
        // group.
        if (i > 0 && counted % group == 0)
            out += symbol;
        out += text[i];
    }
    return out;
}

QString CNumberFormat::AmountDigits(const QString& shown) {
    QString out;
    for (QChar c : shown)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            out += c;
    return out;
}

QString CNumberFormat::FormatNumber(const QString& value, const EditFormatStruct& fmt, bool* ok) {
    QString plain = value;
    // Commas are removed so that an amount already shown as "1,234.5" parses again.
    plain.remove(',');
    auto d = CDecimal::Parse(plain);
    *ok = d.has_value();
    // Text that does not parse comes back unchanged with *ok false, and Format shows it as typed.
    if (!d)
        return value;
    QString unit;
    if (fmt.scaling == EditFormatStruct::Percent) {
        // Scaling comes before rounding, so the decimals count digits of the shown percentage or
        // per-mille.
        d = d->Shifted(2);
        unit = QStringLiteral("%");
    } else if (fmt.scaling == EditFormatStruct::PerMille) {
        d = d->Shifted(3);
        unit = QStringLiteral("‰");
    }
    // The int is cast straight to CDecimal::Rounding, so stored rounding values must follow that
    // enum's order.
    CDecimal r = d->Rounded(fmt.decimals, static_cast<CDecimal::Rounding>(fmt.rounding));
    r = fmt.zeroFill ? r.Padded(fmt.decimals) : r.WithoutTrailingZeros();
    QString intPart = r.IntDigits();
    switch (fmt.sepMode) {
    case EditFormatStruct::SepAmount:
        // Only the whole part is grouped, in threes from the right, so the fraction is never
        // split.
        intPart = Group(intPart, fmt.sepSymbol.isEmpty() ? QStringLiteral(",") : fmt.sepSymbol, 3, true);
        break;
    case EditFormatStruct::SepCustom:
        intPart = Group(intPart, fmt.sepSymbol, fmt.sepGroup, fmt.sepReverse);
        break;
    default:
        break;
    }
    // The sign is added after grouping, so a separator can never follow the minus.
    QString out = (r.Negative() ? QStringLiteral("-") : QString()) + intPart;
    if (!r.FracDigits().isEmpty())
        out += '.' + r.FracDigits();
    return out + unit;
}

QString CNumberFormat::Format(const QString& value, const EditFormatStruct& fmt) {
    // An empty value shows nothing, not even the prefix or suffix.
    if (value.isEmpty())
        return {};
    QString body = value;
    if (fmt.inputMode == EditFormatStruct::InputAmount) {
        bool ok = false;
        body = FormatNumber(value, fmt, &ok);
    } else if (fmt.sepMode == EditFormatStruct::SepAccount) {
        // Account numbers: groups of four from the left, blank-separated unless a symbol is given.
        body = Group(value, fmt.sepSymbol.isEmpty() ? QStringLiteral(" ") : fmt.sepSymbol, 4, false);
    } else if (fmt.sepMode == EditFormatStruct::SepCustom) {
        body = Group(value, fmt.sepSymbol, fmt.sepGroup, fmt.sepReverse);
    }
    return fmt.prefix + body + fmt.suffix;
}

QString CNumberFormat::FilterInput(const QString& typed, const EditFormatStruct& fmt) {
    // Input methods give full-width digits, letters and signs, and "。" for the point: they become the ASCII
    // characters they stand for while typing, so what is kept is what the cashier saw.
    QString text = typed;
    if (fmt.inputMode != EditFormatStruct::InputNone) {
        text = text.normalized(QString::NormalizationForm_KC);
        text.replace(QChar(0x3002), QLatin1Char('.'));
    }
    // An amount holds at most its decimals: further digits after the point are refused ("无" rounding keeps
    // the digits as typed).
    const int maxDecimals = fmt.rounding == 4 ? -1 : fmt.decimals;
    QString out;
    int point = -1;
    for (QChar c : text) {
        bool keep = true;
        switch (fmt.inputMode) {
        case EditFormatStruct::InputAmount:
            if (c >= '0' && c <= '9')
                keep = point < 0 || maxDecimals < 0 || out.size() - point - 1 < maxDecimals;
            else
                keep = (c == '.' && point < 0 && maxDecimals != 0) || (c == '-' && out.isEmpty());
            if (keep && c == '.')
                point = int(out.size());
            break;
        case EditFormatStruct::InputDigits:
            keep = c >= '0' && c <= '9';
            break;
        case EditFormatStruct::InputLetters:
            keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            break;
        default:
            break;
        }
        if (keep)
            out += c;
    }
    // The cut comes after filtering, so only kept characters count toward the maximum length.
    return fmt.maxLength > 0 ? out.left(fmt.maxLength) : out;
}
