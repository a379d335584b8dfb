#pragma once

#include <QString>
#include <QStringList>

// The PostgreSQL client programs (pg_dump, pg_restore) run as child processes with argument lists, never
// through a shell; the password reaches them only through the child's PGPASSWORD environment variable.
class CPgTools {
public:
    // PAVLIN_PG_BINDIR, else the newest /usr/lib/postgresql/*/bin, else PATH; empty when not found.
    static QString Program(const QString& name);
    // Runs PROGRAM with ARGS; false with the program's error output in ERROR when it fails.
    static bool Run(const QString& name, const QStringList& args, const QString& password, QString* error);
};
