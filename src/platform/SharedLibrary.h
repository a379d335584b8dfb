#pragma once

#include <QString>

// A shared library loaded for one use and unloaded when this object ends. Only an absolute path is loaded,
// so the search path never chooses the code that runs.
class CSharedLibrary {
public:
    explicit CSharedLibrary(const QString& absolutePath);
    ~CSharedLibrary();
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    // The address of SYMBOL, null when the library lacks it.
    void* Symbol(const char* symbol) const;
    template <typename F> F Function(const char* symbol) const { return reinterpret_cast<F>(Symbol(symbol)); }
    QString ErrorText() const { return m_error; }
    // True while the library at ABSOLUTEPATH is mapped into this process.
    static bool IsMapped(const QString& absolutePath);

private:
    void* m_handle = nullptr;
    QString m_error;
};
