/*
 * Turns a filled note's parts into the values a print record stores. IsStored decides which parts
 * count, and Stored normalises one part's value. Collect and StoredByName apply both, over every
 * part or over one named part. Collect checks IsStored before it calls Stored, so parts that carry
 * no value never reach a record.
 */
#include "print/NotePartValues.h"

#include "billform/BillTypes.h"
#include "billform/Decimal.h"
#include "billform/Formex.h"
#include "billform/NumberFormat.h"
#include "billform/PartValue.h"

namespace NotePartValues {

bool IsStored(const CFormex& formex, int part) {
    const int type = formex.GetPartType(part);
    // A negative type is rejected before PartCarriesValue sees it. A part must be of a kind that
    // carries a value and must also have a data type other than NoData.
    return type >= 0 && PartCarriesValue(type) && formex.GetPartDataType(part) != CPartValue::NoData;
}

QString Stored(const CFormex& formex, int part) {
    const CBillPart* p = formex.Document().Part(part);
    if (!p)
        return {};
    const int dataType = CPartValue::DataTypeOf(*p);
    const QString value = p->PartText();
    if (dataType != CPartValue::Amount)
        return CPartValue::Normalise(dataType, value);
    // An amount is parsed from the digits that CNumberFormat::AmountDigits takes from the part's
    // text; when those digits do not parse, they are stored as they are, unrounded.
    const auto d = CDecimal::Parse(CNumberFormat::AmountDigits(value));
    if (!d)
        return CNumberFormat::AmountDigits(value);
    const int places = CPartValue::AmountDecimals(*p);
    int rounding = CPartValue::AmountRounding(*p);
    // A part with no rounding rule is rounded half-up, so 12.345 at 2 places becomes 12.35;
    // padding then writes 12.3 as 12.30.
    if (rounding == CDecimal::NoRounding)
        rounding = CDecimal::HalfUp;
    return d->Rounded(places, CDecimal::Rounding(rounding)).Padded(places).ToString();
}

QList<PrintPartStruct> Collect(const CFormex& formex) {
    QList<PrintPartStruct> out;
    for (int id : formex.PartIds()) {
        if (!IsStored(formex, id))
            continue;
        PrintPartStruct row;
        row.partName = formex.GetPartName(id);
        row.dataType = formex.GetPartDataType(id);
        row.dataValue = Stored(formex, id);
        row.subTableColName = formex.GetSubTableColName(id);
        row.subTableRowNum = formex.GetSubTableRowNum(id);
        row.subTableName = formex.GetSubTableName(id);
        out << row;
    }
    return out;
}

QString StoredByName(const CFormex& formex, const QString& name) {
    if (name.isEmpty())
        return {};
    const int id = formex.FindPartByName(name);
    // An ID of 0 or below counts as not found and gives an empty value.
    return id > 0 && IsStored(formex, id) ? Stored(formex, id) : QString();
}

} // namespace NotePartValues
