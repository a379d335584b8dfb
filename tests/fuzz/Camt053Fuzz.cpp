#include "reconcile/Camt053Reader.h"

#include <cstdint>
#include <cstdlib>

// Any bytes as a camt.053 file: either refused with a reason, or a statement whose booked entries all have
// a non-negative amount and a valid booking date.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Camt053StatementStruct statement;
    QString error;
    if (!CCamt053Reader::Read(bytes, statement, error)) {
        if (error.isEmpty())
            abort();
        return 0;
    }
    for (const Camt053EntryStruct& e : statement.entries)
        if (!(e.amount >= 0) || !e.bookingDate.isValid())
            abort();
    if (statement.hasOpening && !(statement.opening == statement.opening))
        abort();
    return 0;
}
