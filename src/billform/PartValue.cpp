#include "PartValue.h"

#include "AmountWords.h"
#include "DateText.h"
#include "Decimal.h"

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
    f.sepReverse = part.Int("sepDirection") == 1;
    f.rounding = part.Int("rounding");
    return f;
}

QString CPartValue::DisplayText(const CBillPart& part) {
    const QString value = part.PartText();
    switch (part.Type()) {
    case PartEdit: {
        const int style = part.Int("amountConvert");
        if (style != CAmountWords::None && !value.isEmpty())
            return CAmountWords::Convert(CNumberFormat::AmountDigits(value), style);
        return CNumberFormat::Format(value, EditFormat(part));
    }
    case PartDate: {
        const QDate d = CDateText::Parse(value);
        if (!d.isValid())
            return value;
        return CDateText::Text(d, part.Int("dateFormat"), part.Int("labelFormat"));
    }
    case PartPassword:
        if (part.Int("pwdType") == 1)
            return CNumberFormat::Group(value, QStringLiteral(" "), 4, false);
        return value;
    default:
        return value;
    }
}

int CPartValue::AmountDecimals(const CBillPart& part) {
    return part.Type() == PartEdit ? part.Int("decimals") : 2;
}

int CPartValue::AmountRounding(const CBillPart& part) {
    return part.Type() == PartEdit ? part.Int("rounding") : CDecimal::HalfUp;
}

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
    return d ? d->ToString().toDouble() : 0.0;
}
