#pragma once

#include "journal/JournalContext.h"

#include <functional>

// The first start of an account set walks its opening data: the parameters, the periods, the accounts.
// Until every step has been gone through, the account set asks again at the next start.
class CAcctInitialSetting {
public:
    // One step's window; false when the user stopped there.
    using Step = std::function<bool()>;
    struct StepsStruct {
        Step params;
        Step periods;
        Step accounts;
    };

    explicit CAcctInitialSetting(const JournalContext& context);
    // "期初数据已设置" is still 0; false also when it cannot be read (start-up goes on without asking).
    bool Needed();
    // The steps in order; the flag becomes 1 once all went through. False when a step stopped or the flag
    // could not be stored (shown through the prompt interface).
    bool Run(const StepsStruct& steps);

private:
    JournalContext m_ctx;
};
