#pragma once

#include "print/PrintQueryTypes.h"

#include <QByteArray>

// A saved query filter as versioned JSON (CN_NotePrintFilter.FilterData). Decoding checks everything and
// refuses what it does not understand, leaving the filter untouched.
namespace PrintFilterCodec {
QByteArray Encode(const PrintQueryFilterStruct& filter);
bool Decode(const QByteArray& bytes, PrintQueryFilterStruct& filter, QString* error = nullptr);
} // namespace PrintFilterCodec
