/*
 * Keeps one process-wide opener in a function-local static; installing replaces it, and while none
 * is installed OpenNotePrint returns a default outcome with opened false.
 */
#include "print/NotePrintOpener.h"

namespace {
NotePrintOpener& installed() {
    static NotePrintOpener opener;
    return opener;
}
} // namespace

void SetNotePrintOpener(NotePrintOpener opener) {
    installed() = std::move(opener);
}

bool HasNotePrintOpener() {
    return static_cast<bool>(installed());
}

NotePrintOutcomeStruct OpenNotePrint(const NotePrintOpenStruct& request) {
    if (!installed())
        return {};
    return installed()(request);
}
