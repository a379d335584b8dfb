/*
 * Loads with dlopen and RTLD_NOW, so an unresolved symbol fails the load rather than a later call.
 * RTLD_LOCAL keeps the library's symbols out of the lookups made for other libraries.
 */
#include "platform/SharedLibrary.h"

#include <QDir>
#include <dlfcn.h>

CSharedLibrary::CSharedLibrary(const QString& absolutePath) {
    if (!QDir::isAbsolutePath(absolutePath)) {
        m_error = QStringLiteral("not an absolute path");
        return;
    }
    m_handle = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // The message is taken at once, because the next dl call replaces it.
        const char* e = dlerror();
        m_error = e ? QString::fromLocal8Bit(e) : QString();
    }
}

CSharedLibrary::~CSharedLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

void* CSharedLibrary::Symbol(const char* symbol) const {
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}

bool CSharedLibrary::IsMapped(const QString& absolutePath) {
    // RTLD_NOLOAD succeeds only for a library that is already loaded and raises its reference
    // count, which the dlclose below restores.
    void* h = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}
