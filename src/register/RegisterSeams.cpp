/*
 * Holds each seam in a function-local static, so it exists on first use and stays empty until a
 * setter fills it. Each setter replaces the stored value, and the journal pointer is only stored,
 * never deleted here.
 */
#include "register/RegisterSeams.h"

namespace {
IRegisterJournal*& journal() {
    static IRegisterJournal* value = nullptr;
    return value;
}
CRegisterSeams::PrintRecordCancel& printCancel() {
    static CRegisterSeams::PrintRecordCancel value;
    return value;
}
CRegisterSeams::PrintOpener& printOpener() {
    static CRegisterSeams::PrintOpener value;
    return value;
}
} // namespace

IRegisterJournal* CRegisterSeams::Journal() {
    return journal();
}
void CRegisterSeams::SetJournal(IRegisterJournal* j) {
    journal() = j;
}
const CRegisterSeams::PrintRecordCancel& CRegisterSeams::CancelPrintRecord() {
    return printCancel();
}
void CRegisterSeams::SetCancelPrintRecord(PrintRecordCancel cancel) {
    printCancel() = std::move(cancel);
}
const CRegisterSeams::PrintOpener& CRegisterSeams::OpenPrint() {
    return printOpener();
}
void CRegisterSeams::SetOpenPrint(PrintOpener opener) {
    printOpener() = std::move(opener);
}
