#pragma once

#include <QString>

// The rights of the base-data commands (module "BASEDATA"), per archive class. Check shows the refusal
// through the prompt and answers false.
class CBaseRights {
public:
    enum Action { Input, Edit, Delete };
    static QString FunctionKey(Action action);
    static QString RefusalText(Action action);
    static bool Has(Action action, int classId);
    static bool Check(Action action, int classId);
};
