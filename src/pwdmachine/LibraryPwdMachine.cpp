/*
 * Shared base of the library-backed drivers: it fixes the library's absolute path at construction
 * and resolves named functions from a loaded library. Resolve fills the addresses in the order of
 * the names, so callers index the list by position.
 */
#include "pwdmachine/LibraryPwdMachine.h"

#include "platform/AppPaths.h"
#include "platform/SharedLibrary.h"

#include <QDir>

CLibraryPwdMachine::CLibraryPwdMachine(const QString& fileName, CAdoConnection* connection, int userId,
                                       const QString& folder)
    : CPwdMachineBaseClass(connection, userId),
      m_path(QDir(folder.isEmpty() ? CAppPaths::ProgramFolder() : folder).absoluteFilePath(fileName)) {}

bool CLibraryPwdMachine::Resolve(CSharedLibrary& library, const QList<const char*>& names,
                                 QList<void*>& addresses) {
    // The list is cleared first, so on failure it holds only the symbols resolved before the
    // missing one.
    addresses.clear();
    if (!library.IsLoaded()) {
        SetLastError(QStringLiteral("加载动态链接库失败"));
        return false;
    }
    for (const char* name : names) {
        void* f = library.Symbol(name);
        if (!f) {
            SetLastError(QStringLiteral("调用动态链接库函数%1失败").arg(QString::fromLatin1(name)));
            return false;
        }
        addresses << f;
    }
    return true;
}

QString CLibraryPwdMachine::Copy(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
