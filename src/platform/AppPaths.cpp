#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
QString ensureFolder(const QString& path) {
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}
} // namespace

QString CAppPaths::ConfigFolder() {
    const QString env = qEnvironmentVariable("PAVLIN_HOME");
    if (!env.isEmpty())
        return ensureFolder(env);
    const QString program = ProgramFolder();
    if (!program.isEmpty() && QFileInfo(program).isWritable())
        return program;
    return ensureFolder(QDir::homePath() + "/.config/pavlin");
}

QString CAppPaths::DataFolder() {
    const QString env = qEnvironmentVariable("PAVLIN_DATA");
    if (!env.isEmpty())
        return ensureFolder(env);
    return ensureFolder(QDir::homePath() + "/.local/share/pavlin");
}

QString CAppPaths::PrivateTempFolder() {
    // The per-user runtime folder when the session has one; else a folder of our own in the temporary folder.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    const QString path = base + QString("/pavlin-%1").arg(QString::number(qHash(ConfigFolder()), 16));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString CAppPaths::ProgramFolder() {
    if (!QCoreApplication::instance())
        return QString();
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString CAppPaths::FileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

void CAppPaths::EnsureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString path = QDir::tempPath() + QString("/pavlin-runtime-%1").arg(getuid());
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", path.toUtf8());
}
