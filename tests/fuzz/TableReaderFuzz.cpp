#include "platform/TableReader.h"

#include <cstdint>
#include <cstdlib>

// Any bytes, as text and as a workbook: the readers either refuse them with a message and no rows, or give
// rows; they never crash or hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QList<QStringList> rows;
    QString error;
    if (!CTableReader::ReadText(bytes, rows, &error))
        abort(); // text is always readable
    rows.clear();
    if (!CTableReader::ReadXlsx(bytes, rows, &error) && (error.isEmpty() || !rows.isEmpty()))
        abort();
    return 0;
}
