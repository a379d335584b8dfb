#include "platform/AppPaths.h"

#include "platform/PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdlib.h>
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
    // A portable installation keeps its configuration beside the program; anything else belongs to the user.
    const QString program = ProgramFolder();
    if (!program.isEmpty() && QFileInfo(FileIgnoringCase(program, "Server.Dat")).isFile())
        return program;
    const QString folder = QDir::homePath() + "/.config/pavlin";
    CPrivateFile::MakeFolder(folder);
    return QDir::cleanPath(folder);
}

QString CAppPaths::DataFolder() {
    const QString env = qEnvironmentVariable("PAVLIN_DATA");
    if (!env.isEmpty())
        return ensureFolder(env);
    const QString folder = QDir::homePath() + "/.local/share/pavlin";
    CPrivateFile::MakeFolder(folder);
    return QDir::cleanPath(folder);
}

namespace {
// The scratch folder of this process, removed with everything in it when the process ends.
struct ScratchFolder {
    QString path;
    ~ScratchFolder() {
        if (!path.isEmpty() && CPrivateFile::IsPrivateFolder(path))
            QDir(path).removeRecursively();
    }
};

QString privateBase() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return CPrivateFile::IsPrivateFolder(runtime) ? runtime : QDir::tempPath();
}
} // namespace

QString CAppPaths::PrivateTempFolder() {
    static ScratchFolder scratch;
    if (scratch.path.isEmpty()) {
        // An unpredictable name, made by the system with mode 0700: nobody can have prepared it.
        QByteArray name = QFile::encodeName(privateBase() + "/pavlin-XXXXXX");
        if (mkdtemp(name.data()))
            scratch.path = QFile::decodeName(name);
    }
    // Checked at every use: a folder that was swapped or opened up since is not worked in.
    return CPrivateFile::IsPrivateFolder(scratch.path) ? scratch.path : QString();
}

QString CAppPaths::PrivateTempFile(const QString& name) {
    const QString folder = PrivateTempFolder();
    return folder.isEmpty() ? QString() : folder + '/' + name;
}

QString CAppPaths::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (CPrivateFile::IsPrivateFolder(runtime))
        return runtime;
    const QString path = QDir::tempPath() + QString("/pavlin-runtime-%1").arg(geteuid());
    CPrivateFile::MakeFolder(path);
    return CPrivateFile::IsPrivateFolder(path) ? path : QString();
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
    const QString path = RuntimeFolder();
    if (!path.isEmpty())
        qputenv("XDG_RUNTIME_DIR", path.toUtf8());
}
