#include "platform/InstanceLock.h"

#include "platform/AppPaths.h"

#include <QHash>
#include <QLockFile>

CInstanceLock::CInstanceLock(const QString& name)
    // One lock per configuration folder: two installations of one user may run side by side.
    : m_file(std::make_unique<QLockFile>(CAppPaths::RuntimeFolder() +
                                         QString("/pavlin-%1-").arg(qulonglong(qHash(CAppPaths::ConfigFolder())), 0, 16) +
                                         name + ".lock")) {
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
