#include "print/PrintFilterCodec.h"

#include <cstdint>
#include <cstdlib>

// Any bytes: the decoder either refuses them with a message and leaves the filter alone, or gives a filter
// that encodes and decodes to the same filter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    PrintQueryFilterStruct filter;
    filter.hosts = {QStringLiteral("untouched")};
    const PrintQueryFilterStruct before = filter;
    QString error;
    if (!PrintFilterCodec::Decode(bytes, filter, &error)) {
        if (error.isEmpty() || !(filter == before))
            abort();
        return 0;
    }
    PrintQueryFilterStruct again;
    if (!PrintFilterCodec::Decode(PrintFilterCodec::Encode(filter), again, &error) || !(again == filter))
        abort();
    return 0;
}
