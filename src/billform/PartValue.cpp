/*
 * Maps a bill part to the kind of value it holds and converts that value between the form stored
 * in records, the form typed or passed in, and the form the part shows. DataTypeOf drives the
 * rest: Normalise, FitComputed and Parse pick their handling from it, and Parse first routes check
 * boxes aside. Amount handling takes the part's decimals and rounding from AmountDecimals and
 * AmountRounding. An edit box uses its own properties, while every other amount part works to two
 * decimals with half-up rounding. EditFormat gathers an edit box's formatting properties into the
 * structure that CNumberFormat::Format uses in DisplayText.
 */
#include "PartValue.h"

#include "AmountWords.h"
#include "DateText.h"
#include "Decimal.h"

#include <QRegularExpression>

// Drawing-only parts carry no value. A spaced box is text when boxType is non-zero and an amount
// when it is zero, and any part type not listed here is text.
int CPartValue::DataTypeOf(const CBillPart& part) {
    switch (part.Type()) {
    case PartLabel:
    case PartPicture:
    case PartRectangle:
    case PartLine:
        return NoData;
    case PartDate:
        return Date;
    case PartEdit:
        // Letters and unrestricted input are both plain text. An input mode outside the four known
        // ones yields NoData.
        switch (part.Int("inputMode")) {
        case EditFormatStruct::InputNone:
            return Text;
        case EditFormatStruct::InputAmount:
            return Amount;
        case EditFormatStruct::InputDigits:
            return Digits;
        case EditFormatStruct::InputLetters:
            return Text;
        default:
            return NoData;
        }
    case PartAmountDetail:
        return Amount;
    case PartSpacedBox:
        return part.Int("boxType") != 0 ? Text : Amount;
    default:
        return Text;
    }
}

// Only dates and amounts are rewritten. Text, Digits and NoData values pass through unchanged.
QString CPartValue::Normalise(int dataType, const QString& value) {
    switch (dataType) {
    case Date:
        return CDateText::Normalise(value);
    case Amount:
        return CNumberFormat::AmountDigits(value);
    default:
        return value;
    }
}

EditFormatStruct CPartValue::EditFormat(const CBillPart& part) {
    EditFormatStruct f;
    // Parts other than edit boxes get a default-constructed format.
    if (part.Type() != PartEdit)
        return f;
    f.inputMode = part.Int("inputMode");
    f.decimals = part.Int("decimals");
    f.zeroFill = part.Bool("zeroFill");
    f.prefix = part.Text("prefix");
    f.suffix = part.Text("suffix");
    f.scaling = part.Int("scaling");
    f.maxLength = part.Int("maxLength");
    f.sepMode = part.Int("sepMode");
    f.sepSymbol = part.Text("sepSymbol");
    f.sepGroup = part.Int("sepGroup");
    // Only a sepDirection of exactly 1 reverses the grouping. Any other value keeps the default
    // direction.
    f.sepReverse = part.Int("sepDirection") == 1;
    f.rounding = part.Int("rounding");
    return f;
}

QString CPartValue::DisplayText(const CBillPart& part) {
    const QString value = part.PartText();
    switch (part.Type()) {
    case PartEdit: {
        const int style = part.Int("amountConvert");
        // An amount-in-words style takes precedence over number formatting, but only for a
        // non-empty value. The value is reduced by AmountDigits before conversion.
        if (style != CAmountWords::None && !value.isEmpty())
            return CAmountWords::Convert(CNumberFormat::AmountDigits(value), style);
        return CNumberFormat::Format(value, EditFormat(part));
    }
    case PartDate: {
        const QDate d = CDateText::Parse(value);
        // A stored date that does not parse is shown as stored rather than blanked.
        if (!d.isValid())
            return value;
        return CDateText::Text(d, part.Int("dateFormat"), part.Int("labelFormat"));
    }
    case PartPassword:
        // Password type 1 shows the value in groups of four characters separated by a space.
        if (part.Int("pwdType") == 1)
            return CNumberFormat::Group(value, QStringLiteral(" "), 4, false);
        return value;
    default:
        return value;
    }
}

int CPartValue::AmountDecimals(const CBillPart& part) {
    // Every amount part other than an edit box works to two decimals.
    return part.Type() == PartEdit ? part.Int("decimals") : 2;
}

int CPartValue::AmountRounding(const CBillPart& part) {
    // Every amount part other than an edit box rounds half up.
    return part.Type() == PartEdit ? part.Int("rounding") : CDecimal::HalfUp;
}

// Non-amount parts and values that do not parse as a decimal come back untouched. Example: with 2
// decimals and half-up rounding, a computed "12.345" becomes "12.35", and with NoRounding it stays
// "12.345".
QString CPartValue::FitComputed(const CBillPart& part, const QString& value) {
    if (DataTypeOf(part) != Amount)
        return value;
    const auto d = CDecimal::Parse(value);
    if (!d)
        return value;
    const int rounding = AmountRounding(part);
    // "No rounding" keeps an amount as computed; every other mode brings it to the part's decimals.
    return rounding == CDecimal::NoRounding
               ? d->ToString()
               : d->Rounded(AmountDecimals(part), CDecimal::Rounding(rounding)).ToString();
}

double CPartValue::Number(const CBillPart& part) {
    const auto d = CDecimal::Parse(CNumberFormat::AmountDigits(part.PartText()));
    // Going through CDecimal drops formatting before the conversion to double. Text that is not a
    // number gives 0.0.
    return d ? d->ToString().toDouble() : 0.0;
}

namespace {

bool ParseAmount(const CBillPart& part, const QString& text, QString* stored, QString* error) {
    // NFKC folds full-width digits and punctuation to ASCII. Whitespace and the ¥ sign are then
    // removed wherever they stand.
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.replace(QChar(0x3002), QLatin1Char('.'));
    t.remove(QRegularExpression(QStringLiteral("[\\s¥]")));
    // Thousands separators only between groups of three digits: "1,234.50", not "1,2".
    static const QRegularExpression shape(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d*)?$"));
    // The shape is checked before commas are removed, so "1,2" is refused while "1,234.50" passes
    // as 1234.50. The shape lets digits be absent, which leaves the final say to CDecimal::Parse.
    const auto d = shape.match(t).hasMatch() ? CDecimal::Parse(t.remove(',')) : std::nullopt;
    if (!d) {
        *error = QStringLiteral("“%1”不是有效的金额").arg(text);
        return false;
    }
    // Cells and boxes have no room for a sign; an edit box shows it.
    if (d->Negative() && part.Type() != PartEdit) {
        *error = QStringLiteral("金额不能为负数：%1").arg(text);
        return false;
    }
    const int decimals = CPartValue::AmountDecimals(part);
    // Only an edit box set to NoRounding accepts any number of decimals.
    const bool keepsAll = part.Type() == PartEdit && CPartValue::AmountRounding(part) == CDecimal::NoRounding;
    // Truncating to the allowed decimals and comparing with trailing zeros stripped catches extra
    // non-zero digits. With 2 decimals, "1.250" passes because both sides read 1.25, while "1.255"
    // truncates to 1.25 and is refused.
    if (!keepsAll && d->Rounded(decimals, CDecimal::Down).WithoutTrailingZeros().ToString() !=
                         d->WithoutTrailingZeros().ToString()) {
        *error = QStringLiteral("金额的小数位数不能超过%1位：%2").arg(decimals).arg(text);
        return false;
    }
    *stored = d->ToString();
    return true;
}

} // namespace

// Blank or whitespace-only text succeeds and leaves an empty stored value.
bool CPartValue::Parse(const CBillPart& part, const QString& text, QString* stored, QString* error) {
    if (text.trimmed().isEmpty()) {
        stored->clear();
        return true;
    }
    // Check boxes are sent to case -2, a value outside DataType, before the data type is
    // consulted.
    switch (part.Type() == PartCheckBox ? -2 : DataTypeOf(part)) {
    case Amount:
        return ParseAmount(part, text, stored, error);
    case Date: {
        // Dates are folded with NFKC before parsing and are stored as yyyy-MM-dd whatever form was
        // typed.
        const QDate d = CDateText::Parse(text.normalized(QString::NormalizationForm_KC));
        if (!d.isValid()) {
            *error = QStringLiteral("“%1”不是有效的日期").arg(text);
            return false;
        }
        *stored = d.toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    case -2:
        // Only the exact strings "0" and "1" are accepted, so surrounding blanks are refused.
        if (text != QLatin1String("0") && text != QLatin1String("1")) {
            *error = QStringLiteral("检查框的值只能是 0 或 1：%1").arg(text);
            return false;
        }
        *stored = text;
        return true;
    // Text and Digits values are stored exactly as given, with no trimming or digit check.
    default:
        *stored = text;
        return true;
    }
}
