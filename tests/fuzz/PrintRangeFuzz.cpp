#include "print/PrintJobRange.h"

#include <cstdint>
#include <cstdlib>

// Any text: the parser refuses it with no rows, or gives ascending distinct rows within the list whose
// canonical text parses to the same rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the list's size (none, or 1 to 255 rows).
    const int rowCount = data[0] == 0 ? -1 : int(data[0]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QList<int> rows;
    if (!CPrintJobRange::Parse(text, rowCount, rows)) {
        if (!rows.isEmpty())
            abort();
        return 0;
    }
    if (rows.isEmpty())
        abort();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] < 1 || (rowCount >= 0 && rows[i] > rowCount) || (i > 0 && rows[i] <= rows[i - 1]))
            abort();
    }
    QList<int> again;
    if (!CPrintJobRange::Parse(CPrintJobRange::Format(rows), rowCount, again) || again != rows)
        abort();
    return 0;
}
