#pragma once

#include "print/PrintRecordStruct.h"

#include <QList>
#include <QString>

class CFormex;

// The values of a filled note as records store them.
namespace NotePartValues {
// Every part that carries a value (never labels, pictures, rectangles or lines), in template order, with
// its data type and normalised value.
QList<PrintPartStruct> Collect(const CFormex& formex);
// One part's value as stored: a date as "yyyy-MM-dd"; an amount as the number the part shows, to the
// part's decimals, without prefix, suffix or separators (made from the value, not from the shown text, so
// a custom separator cannot corrupt it); anything else as it stands.
QString Stored(const CFormex& formex, int part);
// Whether PART is stored at all.
bool IsStored(const CFormex& formex, int part);
// The stored value of the part named NAME; empty when there is no such part.
QString StoredByName(const CFormex& formex, const QString& name);
} // namespace NotePartValues
