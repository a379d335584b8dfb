#pragma once

#include <memory>

class CAdoConnection;
class CBaseArchive;

// The archive object of a class: the fixed classes get their own archive, any other class is a user class.
class CBaseFactory {
public:
    // KIND applies to the units only (0, 1, or any other value for all).
    static std::unique_ptr<CBaseArchive> Create(int classId, int kind = -1,
                                                CAdoConnection* connection = nullptr);
};
