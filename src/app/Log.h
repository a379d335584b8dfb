#pragma once

#include <QString>

class CAdoConnection;

// The program log ("<program><yyyyMMdd>.log") and the SQL log ("SqlAdo<yyyyMMdd>.log") in the "Log" folder of
// the configuration folder. Each line: "HH:mm:ss", a tab, the message. Files are opened for every line and
// closed again, so a crash loses nothing.
class CLog {
public:
    explicit CLog(CAdoConnection* connection = nullptr);
    void Write(const QString& message);
    // printf-style variant.
    void WriteF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteSql(const QString& message);

    static QString Folder();
    static QString ProgramLogPath();
    static QString SqlLogPath();
    static void AppendLine(const QString& path, const QString& message);
};
