/*
 * Applies owner-only modes through Qt's permission calls and checks a folder with lstat, which
 * describes a link itself rather than what it points to.
 */
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

bool CPrivateFile::Restrict(const QString& file) {
    return QFile::setPermissions(file, kOwnerFile);
}

bool CPrivateFile::MakeFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    // The owner-execute bit is added because a folder without it cannot be entered, which gives
    // the mode 0700.
    return QFile::setPermissions(folder, kOwnerFile | QFileDevice::ExeOwner);
}

bool CPrivateFile::Copy(const QString& from, const QString& to, QString* error) {
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    if (QFile::exists(to) && !QFile::remove(to)) {
        if (error)
            *error = QStringLiteral("%1: cannot replace the file").arg(to);
        return false;
    }
    QFile source(from);
    if (!source.copy(to)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(to, source.errorString());
        return false;
    }
    if (!Restrict(to)) {
        // A copy that cannot be restricted is deleted, so no copy readable by others is left
        // behind.
        QFile::remove(to);
        if (error)
            *error = QStringLiteral("%1: cannot restrict the file to its owner").arg(to);
        return false;
    }
    return true;
}

bool CPrivateFile::IsPrivateFolder(const QString& folder, QString* why) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder);
    QString problem;
    if (folder.isEmpty() || lstat(path.constData(), &st) != 0)
        problem = QStringLiteral("does not exist");
    else if (!S_ISDIR(st.st_mode))
        problem = QStringLiteral("is not a folder");
    else if (st.st_uid != geteuid())
        problem = QStringLiteral("belongs to another user");
    else if ((st.st_mode & 07777) != 0700)
        problem = QStringLiteral("is open to other users");
    if (problem.isEmpty())
        return true;
    if (why)
        *why = folder + ' ' + problem;
    return false;
}
