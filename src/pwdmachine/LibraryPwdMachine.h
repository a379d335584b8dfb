#pragma once

#include "pwdmachine/PwdMachineBaseClass.h"

#include <QList>
#include <QString>

class CSharedLibrary;

// What the drivers that go through a device maker's library share: the library is loaded from the program's
// folder by absolute path at each call, its functions resolved in a fixed order, and it is unloaded when the
// call ends, whatever happened.
class CLibraryPwdMachine : public CPwdMachineBaseClass {
public:
    // FOLDER defaults to the program's folder.
    CLibraryPwdMachine(const QString& fileName, CAdoConnection* connection, int userId,
                       const QString& folder);
    QString LibraryPath() const { return m_path; }

protected:
    // Resolves NAMES in order into ADDRESSES; false with "加载动态链接库失败" or "调用动态链接库函数%s失败".
    bool Resolve(CSharedLibrary& library, const QList<const char*>& names, QList<void*>& addresses);
    // A text returned by the library, copied before the library goes away (null: empty).
    static QString Copy(const char* text);

private:
    QString m_path;
};
