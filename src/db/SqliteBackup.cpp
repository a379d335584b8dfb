#include "db/SqliteBackup.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

bool openFile(Handle& h, const QString& file, int flags, QString* error) {
    if (sqlite3_open_v2(file.toUtf8().constData(), &h.db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = h.db ? QString::fromUtf8(sqlite3_errmsg(h.db)) : QStringLiteral("out of memory");
        return false;
    }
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

} // namespace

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
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}
