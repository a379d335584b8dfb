#pragma once

// The conditions of an automatic ledger reconciliation, kept by the window while it is open.
struct LedgerAutoRuleStruct {
    bool voucherAgree = false;
    bool numberAgree = true;
    bool modeAgree = false;
    bool dateWindow = false;
    int days = 7;
    bool bySettleDate = false; // the window measured to the voucher's settlement date, not its date
    bool confirmEach = false;

    // A window below one day is taken as the default week.
    void Normalise() {
        if (days < 1)
            days = 7;
    }
};
