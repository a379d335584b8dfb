/*
 * Appends timestamped lines to daily log files in a "Log" folder under the configuration folder.
 * Program messages and SQL messages go to separate files, and each file name ends in the day's
 * date as yyyyMMdd, so a new file starts each day. Each write opens, appends and closes the file,
 * and a file that cannot be opened is skipped without error.
 */
#include "app/Log.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdarg>

// The connection argument is not used.
CLog::CLog(CAdoConnection*) {}

QString CLog::Folder() {
    const QString folder = CAppPaths::ConfigFolder() + "/Log";
    // The folder is created on every call, so a removed folder comes back with the next line
    // written.
    QDir().mkpath(folder);
    return folder;
}

QString CLog::ProgramLogPath() {
    // Without an application object the program file name is unknown, so "pavlin" is used as the
    // base name.
    QString base = QCoreApplication::instance()
                       ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                       : QString("pavlin");
    return Folder() + '/' + base + QDate::currentDate().toString("yyyyMMdd") + ".log";
}

QString CLog::SqlLogPath() {
    return Folder() + "/SqlAdo" + QDate::currentDate().toString("yyyyMMdd") + ".log";
}

void CLog::AppendLine(const QString& path, const QString& message) {
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    // Each line is the time, a tab and the message, written as UTF-8.
    file.write((QTime::currentTime().toString("HH:mm:ss") + '\t' + message + '\n').toUtf8());
}

void CLog::Write(const QString& message) {
    AppendLine(ProgramLogPath(), message);
}

void CLog::WriteF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The format follows printf rules; the arguments must match it.
    const QString message = QString::vasprintf(format, args);
    va_end(args);
    Write(message);
}

void CLog::WriteSql(const QString& message) {
    AppendLine(SqlLogPath(), message);
}
