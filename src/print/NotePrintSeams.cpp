/*
 * Keeps the three seam pointers in file-local statics, null at start; each getter returns whatever
 * its setter last stored, and a later set replaces the earlier pointer without deleting it.
 */
#include "print/NotePrintSeams.h"

namespace {
INotePrintJournal* g_journal = nullptr;
INotePayPwDevice* g_device = nullptr;
INotePrintApprovals* g_approvals = nullptr;
} // namespace

INotePrintJournal* CNotePrintSeams::Journal() {
    return g_journal;
}
void CNotePrintSeams::SetJournal(INotePrintJournal* journal) {
    g_journal = journal;
}
INotePayPwDevice* CNotePrintSeams::PayPwDevice() {
    return g_device;
}
void CNotePrintSeams::SetPayPwDevice(INotePayPwDevice* device) {
    g_device = device;
}
INotePrintApprovals* CNotePrintSeams::Approvals() {
    return g_approvals;
}
void CNotePrintSeams::SetApprovals(INotePrintApprovals* approvals) {
    g_approvals = approvals;
}
