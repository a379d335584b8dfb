#include "platform/InstanceLock.h"

#include "platform/AppPaths.h"

#include <QLockFile>

CInstanceLock::CInstanceLock(const QString& name)
    : m_file(std::make_unique<QLockFile>(CAppPaths::PrivateTempFolder() + '/' + name + ".lock")) {
    m_file->setStaleLockTime(0);
}

CInstanceLock::~CInstanceLock() {
    Unlock();
}

bool CInstanceLock::TryLock() {
    if (!m_locked)
        m_locked = m_file->tryLock(0);
    return m_locked;
}

void CInstanceLock::Unlock() {
    if (m_locked)
        m_file->unlock();
    m_locked = false;
}
