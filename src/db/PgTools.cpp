/*
 * Finds a PostgreSQL client program and runs it as a child process with a given argument list,
 * waiting until it ends. Run looks the program up through Program first. The search checks an
 * environment-configured directory, then the highest versioned directory under
 * /usr/lib/postgresql, then PATH.
 */
#include "db/PgTools.h"

#include "platform/HostName.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

QString CPgTools::Program(const QString& name) {
    const QString bindir = qEnvironmentVariable("PAVLIN_PG_BINDIR");
    if (!bindir.isEmpty() && QFileInfo(bindir + '/' + name).isExecutable())
        return bindir + '/' + name;
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setNumericMode(true);
    // Numeric collation sorts "9" before "16". The loop walks from the end, so the highest version
    // is tried first.
    std::sort(versions.begin(), versions.end(), collator);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*it, name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    // This is empty when nothing is found, which Run treats as failure.
    return QStandardPaths::findExecutable(name);
}

bool CPgTools::Run(const QString& name, const QStringList& args, const QString& password, QString* error) {
    const QString program = Program(name);
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 not found").arg(name);
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited PGPASSWORD is dropped, so the only password the child sees is the one given
    // here, if any.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), password);
    // The session carries the host name as its application name, and connecting gives up after 30
    // seconds.
    env.insert(QStringLiteral("PGAPPNAME"), PavlinHostName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("30"));
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(args);
    process.start();
    if (!process.waitForStarted()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    // Closing the child's input means a program reading it sees end of input instead of waiting.
    process.closeWriteChannel();
    // There is no time limit on the wait.
    process.waitForFinished(-1);
    // A crash or a nonzero exit code counts as failure, and the child's error output becomes the
    // error text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}
