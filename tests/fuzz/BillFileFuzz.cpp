#include "billform/BillFileFormat.h"

#include <cstdint>
#include <cstdlib>

// Any bytes: the loader either refuses them with a message and leaves the document alone, or loads a
// document that writes back and reloads to the same thing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    CBillDocument doc;
    doc.billName = QStringLiteral("untouched");
    QString error;
    if (!CBillFileFormat::Read(bytes, &doc, &error)) {
        if (error.isEmpty() || doc.billName != QStringLiteral("untouched") || doc.PartCount() != 0)
            abort();
        return 0;
    }
    CBillDocument again;
    if (!CBillFileFormat::Read(CBillFileFormat::Write(doc), &again, &error) || !(again == doc))
        abort();
    return 0;
}
