#pragma once

#include <QString>

// Where the program keeps its files (configuration, embedded data, scratch files).
// PAVLIN_HOME and PAVLIN_DATA override the defaults, which tests rely on.
class CAppPaths {
public:
    // "Server.Dat", "Login.Dat", "Pavlin.DLL", "defaultPrinter.ini" and "Log/" live here.
    static QString ConfigFolder();
    // Root of the embedded engine's files; PavlinData, PavlinData/Data and PavlinData/BAK lie below it.
    static QString DataFolder();
    // A folder only this user can read (mode 0700), created on first use.
    static QString PrivateTempFolder();
    // Folder of the running program file, without a trailing separator.
    static QString ProgramFolder();
    // Finds NAME in FOLDER regardless of letter case; returns FOLDER/NAME when no such file exists yet.
    static QString FileIgnoringCase(const QString& folder, const QString& name);
    static QString ConfigFile(const QString& name) { return FileIgnoringCase(ConfigFolder(), name); }
    // Gives the process a private runtime folder when the session has none (a service, CI, a root shell),
    // before the application object is made, so Qt does not fall back to a shared one and warn.
    static void EnsureRuntimeFolder();
};
