#pragma once

// The conditions of an automatic reconciliation, kept by the window while it is open.
struct BankAutoRuleStruct {
    bool confirmEach = false;
    bool numberAgree = true;
    bool modeAgree = false;
    bool unitAgree = false;
    bool dateWindow = false;
    int days = 7;

    // A window below one day is taken as the default week.
    void Normalise() {
        if (days < 1)
            days = 7;
    }
};
