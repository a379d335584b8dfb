#pragma once

#include <QString>
#include <QStringList>

// Whole-database copies of the embedded engine through its online backup API: consistent while other
// connections read or write the source, and atomic for the destination.
class CSqliteBackup {
public:
    // Copies the database in SOURCE into DESTINATION (created when missing, its content replaced).
    static bool Copy(const QString& source, const QString& destination, QString* error = nullptr);
    // True when FILE is a readable database of the embedded engine.
    static bool IsDatabase(const QString& file);
    // Proves FILE whole before it replaces a database: the engine's integrity check passes, every table reads
    // to its end, and each of REQUIREDTABLES exists (names compared without regard to case).
    static bool Verify(const QString& file, const QStringList& requiredTables, QString* error = nullptr);
    // Creates an empty database file.
    static bool Create(const QString& file, QString* error = nullptr);
};
