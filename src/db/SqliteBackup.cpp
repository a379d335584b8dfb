/*
 * Wraps the SQLite C API to check, create and copy database files. Each operation opens its files
 * through openFile into a Handle that closes the connection when it leaves scope. readable proves
 * that a file is a database, readAll steps through query results, and fail stores a message and
 * returns false. Verify relies on these steps in order: open, read the schema, run the integrity
 * check, read every table, then look for the required tables.
 */
#include "db/SqliteBackup.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Closes the connection on every return path; sqlite3_close_v2 on a null handle does nothing.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

bool openFile(Handle& h, const QString& file, int flags, QString* error) {
    // sqlite3_open_v2 can return a handle even when it fails, so the message is read from that
    // handle and Handle still closes it. A null handle means the allocation itself failed.
    if (sqlite3_open_v2(file.toUtf8().constData(), &h.db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = h.db ? QString::fromUtf8(sqlite3_errmsg(h.db)) : QStringLiteral("out of memory");
        return false;
    }
    // Waits up to 10 000 ms on a locked file before a statement gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(h.db, 10000);
    return true;
}

// Reading the schema makes SQLite check the file header: a file that is not a database fails here.
bool readable(Handle& h, QString* error) {
    const int rc = sqlite3_exec(h.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(sqlite3_errmsg(h.db));
    return rc == SQLITE_OK;
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Steps through every row of SQL; false with the engine's message when a row cannot be read.
bool readAll(sqlite3* db, const QByteArray& sql, QStringList* firstColumn, QString* error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (firstColumn)
            *firstColumn << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE || fail(error, QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

bool CSqliteBackup::Verify(const QString& file, const QStringList& requiredTables, QString* error) {
    if (!QFileInfo(file).isFile())
        return fail(error, QStringLiteral("%1: no such file").arg(file));
    Handle h;
    if (!openFile(h, file, SQLITE_OPEN_READONLY, error) || !readable(h, error))
        return false;
    QStringList problems;
    if (!readAll(h.db, "PRAGMA integrity_check", &problems, error))
        return false;
    // A healthy file returns the single row "ok"; otherwise at most the first five reported
    // problems go into the message.
    if (problems != QStringList{QStringLiteral("ok")})
        return fail(error, QStringLiteral("The database is damaged: ") + problems.mid(0, 5).join("; "));
    QStringList tables;
    if (!readAll(h.db, "SELECT name FROM sqlite_master WHERE type='table'", &tables, error))
        return false;
    for (const QString& table : tables) {
        QString why;
        // Double quotes inside the name are doubled so any table name can be quoted. Reading every
        // row catches a table whose pages cannot be read.
        if (!readAll(h.db, "SELECT * FROM \"" + table.toUtf8().replace('"', "\"\"") + '"', nullptr, &why))
            return fail(error, QStringLiteral("Table %1 cannot be read: %2").arg(table, why));
    }
    for (const QString& table : requiredTables) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            return fail(error, QStringLiteral("The backup lacks the table %1.").arg(table));
    }
    return true;
}

bool CSqliteBackup::IsDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        return false;
    Handle h;
    return openFile(h, file, SQLITE_OPEN_READONLY, nullptr) && readable(h, nullptr);
}

bool CSqliteBackup::Create(const QString& file, QString* error) {
    Handle h;
    if (!openFile(h, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        return false;
    // Writing the header now makes the file a database others recognise.
    if (sqlite3_exec(h.db, "PRAGMA user_version = 0; VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h.db));
        return false;
    }
    return true;
}

bool CSqliteBackup::Copy(const QString& source, const QString& destination, QString* error) {
    if (!QFileInfo(source).isFile()) {
        if (error)
            *error = QStringLiteral("%1: no such file").arg(source);
        return false;
    }
    Handle src;
    Handle dst;
    // The source is proved to be a database before the destination is opened, so a bad source does
    // not create a destination file.
    if (!openFile(src, source, SQLITE_OPEN_READONLY, error) || !readable(src, error))
        return false;
    if (!openFile(dst, destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(dst.db));
        return false;
    }
    int rc;
    do {
        // A step of -1 copies all remaining pages at once. BUSY or LOCKED means another connection
        // holds a lock, so the loop sleeps 50 ms and retries; it ends on DONE or on any other
        // code.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // finish releases the backup object on every outcome; success is decided by the last step's
    // result.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}
