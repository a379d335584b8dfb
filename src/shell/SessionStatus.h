#pragma once

#include <QStringList>

// The texts of the frame's status bar for the running session: company, account set and year, user,
// workstation and database (embedded, or the server's host:port). Without an account set: the system
// management's user, workstation and database.
struct SessionStatusStruct {
    QString company;
    QString accountSet;
    QString user;
    QString workstation;
    QString database;

    static SessionStatusStruct Current();
    QStringList Texts() const;
    // "嵌入式数据库" or "PostgreSQL host:port" for the server text of "Server.Dat".
    static QString DatabaseText(const QString& server);
};
