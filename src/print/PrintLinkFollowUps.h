#pragma once

#include <functional>

class CAdoConnection;

// What voiding and restoring a print record does to the register entry and the journal entry linked to it
// (CN_NoteLinkage). The register and the journal install these; each runs on the connection it is given,
// inside the caller's transaction, and returns false when it failed. An operation left empty has nothing to
// act on yet: a link of that kind is then left as it is.
struct PrintLinkFollowUpsStruct {
    // Sets IsCancel of register entry ID (true: canceled) without touching what hangs on it.
    std::function<bool(CAdoConnection&, int manageId, bool cancel)> setRegisterCancel;
    // True when journal entry ID may still be changed: neither posted, reversed nor reconciled.
    std::function<bool(CAdoConnection&, int acctBookId)> journalMayChange;
    // Cancels journal entry ID so that a restore brings it back, and restores it.
    std::function<bool(CAdoConnection&, int acctBookId)> journalCancel;
    std::function<bool(CAdoConnection&, int acctBookId)> journalRestore;

    static PrintLinkFollowUpsStruct& Instance();
};
