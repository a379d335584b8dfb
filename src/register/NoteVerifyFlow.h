#pragma once

#include "register/RegisterContext.h"

#include <QList>

// Verify ("核销"), un-verify ("反核销") and delete of entries, each after the user's yes.
class CNoteVerifyFlow {
public:
    explicit CNoteVerifyFlow(RegisterContext context);
    bool Verify(const QList<int>& ids);
    // Every entry of ACCTID in STATES (from the verify options); nothing chosen does nothing. CHANGED gets
    // the count verified.
    bool VerifyByStates(int acctId, const QList<int>& states, bool includeCanceled, int* changed = nullptr);
    // Returns verified entries to written off; entries that are not verified are left alone.
    bool Unverify(const QList<int>& ids);
    bool Delete(const QList<int>& ids);

private:
    bool Ask(const char* one, const char* several, int count);
    RegisterContext m_ctx;
};
