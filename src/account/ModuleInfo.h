#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

struct ModuleStruct {
    int id = 0;
    QString moduleKey;
    QString moduleName;
};

struct FunctionStruct {
    int moduleId = 0;
    int subModuleId = 0;
    QString subModuleKey;
    QString subModuleName;
    int resType = 0;
};

// The rights catalogue of the system database: modules and their functions.
class CModuleInfo {
public:
    explicit CModuleInfo(CAdoConnection* system = nullptr);
    QList<ModuleStruct> ListModules();
    // RESTYPE -1: every function of the module.
    QList<FunctionStruct> ListFunctions(int moduleId, int resType = -1);
    int ModuleID(const QString& moduleKey);
    int FunctionID(int moduleId, const QString& functionKey);
    bool GetModule(int id, ModuleStruct& module);
    // Inserts a function directly after its sibling AFTERKEY, shifting the later functions up by one.
    // Returns the new function's ID; 0 when it exists already, -1 when the sibling is missing or a
    // statement failed.
    int InsertFunctionAfter(const QString& moduleKey, const QString& afterKey, const QString& key,
                            const QString& name, int resType);
    // The same shift in one account set's rights: every user's rows of the module at or after
    // FUNCTIONID move up by one, and every user gets the new function allowed with RESOURCE: '-1' (all) for
    // a function with resources, empty for one without (the row its rights page and HasRight look at).
    static bool ShiftUserRights(CAdoConnection& account, int moduleId, int functionId,
                                const QString& resource = QStringLiteral("-1"));
    // ResType of a function (0: no resources).
    int FunctionResType(int moduleId, int functionId);

    // The functions newer releases added, each after its sibling: module key, sibling key, key, name.
    struct NewerFunctionStruct {
        const char* moduleKey;
        const char* afterKey;
        const char* key;
        const char* name;
    };
    static QList<NewerFunctionStruct> NewerFunctions();

private:
    CAdoConnection* m_system;
};
