#pragma once

#include <QString>

// The server connection of "Server.Dat", section "Server".
struct ServerConfigStruct {
    QString server = QStringLiteral("(local)");
    QString user = QStringLiteral("sa");
    QString password;
    int port = 1344;
    int mode = 0; // 1: the engine's password-less local login

    bool Integrated() const { return mode == 1; }
    static QString FilePath();
    static bool FileExists();
    // Reads the five keys with their defaults.
    static ServerConfigStruct Load();
    // Writes "Server", "User", "PW" and "Port" (always 1344); the file is readable by its owner only.
    bool Save() const;
    // "Server;User;********" — what the start-up log may show.
    QString LogText() const;
};
