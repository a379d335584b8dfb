#pragma once

#include <QString>

// Where the program keeps its files (configuration, embedded data, scratch files).
// PAVLIN_HOME and PAVLIN_DATA override the defaults, which tests rely on.
class CAppPaths {
public:
    // "Server.Dat", "Login.Dat", "Pavlin.DLL", "defaultPrinter.ini" and "Log/" live here: PAVLIN_HOME when
    // set, else the program's folder when it holds a "Server.Dat" (a portable installation), else
    // ~/.config/pavlin.
    static QString ConfigFolder();
    // Root of the embedded engine's files; PavlinData, PavlinData/Data and PavlinData/BAK lie below it.
    static QString DataFolder();
    // This process's scratch folder: an unpredictable name, mode 0700, removed at exit. Its owner and mode
    // are checked at every call; empty when the check fails (nothing may be written there then).
    static QString PrivateTempFolder();
    // NAME in the scratch folder; empty when the folder fails its check.
    static QString PrivateTempFile(const QString& name);
    // A folder of this user that stays the same between runs (the session's runtime folder, else one of our
    // own in the temporary folder), checked like the scratch folder; for lock files.
    static QString RuntimeFolder();
    // Folder of the running program file, without a trailing separator.
    static QString ProgramFolder();
    // Finds NAME in FOLDER regardless of letter case; returns FOLDER/NAME when no such file exists yet.
    static QString FileIgnoringCase(const QString& folder, const QString& name);
    static QString ConfigFile(const QString& name) { return FileIgnoringCase(ConfigFolder(), name); }
    // Gives the process a private runtime folder when the session has none (a service, CI, a root shell),
    // before the application object is made, so Qt does not fall back to a shared one and warn.
    static void EnsureRuntimeFolder();
};
