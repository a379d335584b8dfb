#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The single-instance lock: one holder per name for this user on this machine. A lock left behind by a
// process that died is taken over.
class CInstanceLock {
public:
    explicit CInstanceLock(const QString& name);
    ~CInstanceLock();
    // True when this object now holds the lock; false when another process (or object) holds it.
    bool TryLock();
    bool IsLocked() const { return m_locked; }
    void Unlock();

private:
    std::unique_ptr<QLockFile> m_file;
    bool m_locked = false;
};
