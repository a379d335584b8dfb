#pragma once

#include <QString>

// Files and folders that hold account data are kept from other users of the machine: files readable by
// their owner only (0600), folders open to their owner only (0700).
class CPrivateFile {
public:
    // Makes FILE readable and writable by its owner only.
    static bool Restrict(const QString& file);
    // Creates FOLDER (and its parents) when missing and makes it the owner's alone.
    static bool MakeFolder(const QString& folder);
    // Copies FROM to TO (replacing TO) and restricts the copy; ERROR receives the reason of a failure.
    static bool Copy(const QString& from, const QString& to, QString* error = nullptr);
    // True when FOLDER is a real folder (not a link) owned by this user with mode 0700; WHY says what is
    // wrong otherwise.
    static bool IsPrivateFolder(const QString& folder, QString* why = nullptr);
};
