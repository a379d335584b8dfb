/*
 * Carries out server-wide database work for one server name, choosing per call between the
 * embedded engine, where each database is a file under DataFolder() handled through CSqliteBackup,
 * and PostgreSQL, where statements run on a fresh connection to the maintenance database and
 * backups use pg_dump and pg_restore. Public operations clear m_error first and report failure
 * through Fail, so LastError() describes the latest call. Files are written under a ".part" name,
 * restricted, then renamed into place. A PostgreSQL restore runs CreateEmptyDatabase, pg_restore,
 * VerifyRestored, then SwapIn.
 */
#include "db/DbServer.h"

#include "db/AdoConnection.h"
#include "db/BackupCatalog.h"
#include "db/PgTools.h"
#include "db/SqlDialect.h"
#include "db/SqliteBackup.h"
#include "platform/AppPaths.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The maintenance database's name, refused as a target of create, drop, backup and restore and
// always counted as existing.
bool isMaster(const QString& database) {
    return database.compare(QStringLiteral("master"), Qt::CaseInsensitive) == 0;
}

// No escaping here: callers pass names checked by IsValidDatabaseName or built from such names
// plus fixed suffixes, and the characters that rule allows include no double quote.
QString quoted(const QString& database) {
    return '"' + database + '"';
}

// The program's folders hold account data: their owner's alone.
QString folder(const QString& path) {
    CPrivateFile::MakeFolder(path);
    return path;
}

// The write-ahead log and shared-memory side files go first, so none outlives the database file
// and is left beside a later file of the same name.
void removeSqliteFiles(const QString& file) {
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile::remove(file);
}

// A name beside FILE in its folder, for writing before replacing FILE.
QString partFile(const QString& file) {
    // Writing here and renaming afterwards means FILE is replaced only by a finished file; a
    // leftover from an earlier failure is removed before each use.
    return file + QStringLiteral(".part");
}

} // namespace

CDbServer::CDbServer(const QString& server, const QString& user, const QString& password, bool integrated)
    : m_server(server), m_user(user), m_password(password), m_integrated(integrated) {}

DbEngine CDbServer::Engine() const {
    return IsEmbeddedServer(m_server) ? DbEngine::Sqlite : DbEngine::Postgres;
}

QString CDbServer::TemplateFolder() {
    return folder(CAppPaths::DataFolder() + QStringLiteral("/PavlinData"));
}

QString CDbServer::DataFolder() {
    return folder(CAppPaths::DataFolder() + QStringLiteral("/PavlinData/Data"));
}

QString CDbServer::BackupFolder() {
    return folder(CAppPaths::DataFolder() + QStringLiteral("/PavlinData/BAK"));
}

QString CDbServer::SqliteFile(const QString& database) {
    return DataFolder() + '/' + database + QStringLiteral(".db");
}

QString CDbServer::TemplateFile(const QString& templateName) {
    return TemplateFolder() + '/' + templateName + QStringLiteral(".db");
}

bool CDbServer::Fail(const QString& error) {
    m_error = error;
    return false;
}

bool CDbServer::Fail(const CAdoConnection& connection) {
    m_error = connection.ErrorText();
    return false;
}

bool CDbServer::OpenMaster(CAdoConnection& connection) const {
    return OpenDatabase(connection, QStringLiteral("master"));
}

bool CDbServer::OpenDatabase(CAdoConnection& connection, const QString& database) const {
    return connection.OpenSqlServer(m_server, database, m_user, m_password, adOptionUnspecified,
                                    m_integrated ? 1 : 0);
}

// The connection lives only for this one statement; on failure its error text becomes LastError().
bool CDbServer::RunOnMaster(const QString& sql, const QVariantList& params) {
    CAdoConnection master;
    master.CreateConnection();
    if (!OpenMaster(master) || !master.Execute(sql, params))
        return Fail(master);
    return true;
}

// False has two meanings: the database is missing (LastError() empty) or the server could not be
// asked (LastError() holds the connection's error). An invalid name is reported as missing without
// an error.
bool CDbServer::DatabaseExists(const QString& database) {
    m_error.clear();
    if (isMaster(database))
        return true;
    if (!IsValidDatabaseName(database))
        return false;
    if (Engine() == DbEngine::Sqlite)
        return QFileInfo(SqliteFile(database)).isFile();
    CAdoConnection master;
    master.CreateConnection();
    if (!OpenMaster(master))
        return Fail(master);
    return master.HasRows(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?"), {database});
}

QStringList CDbServer::ListDatabases() {
    m_error.clear();
    QStringList names;
    if (Engine() == DbEngine::Sqlite) {
        const QStringList files =
            QDir(DataFolder()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        // chopped(3) drops the ".db" suffix, so "Shop.db" lists as "Shop"; entries come sorted by
        // name.
        for (const QString& f : files)
            names.append(f.chopped(3));
        return names;
    }
    CAdoConnection master;
    master.CreateConnection();
    if (!OpenMaster(master)) {
        Fail(master);
        return names;
    }
    QSqlQuery q(master.Database());
    // Template databases and the default "postgres" database are left out; a failed query leaves
    // the list empty.
    if (master.Exec(q,
                    QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> "
                                   "'postgres' ORDER BY datname"))) {
        while (q.next())
            names.append(q.value(0).toString());
    }
    return names;
}

bool CDbServer::CreateEmptyDatabase(const QString& database) {
    m_error.clear();
    if (!IsValidDatabaseName(database) || isMaster(database))
        return Fail(QStringLiteral("Invalid database name \"%1\".").arg(database));
    // When the server cannot be reached DatabaseExists also returns false, creation goes ahead and
    // the statement's own error then becomes LastError().
    if (DatabaseExists(database))
        return Fail(QStringLiteral("Database \"%1\" already exists.").arg(database));
    if (Engine() == DbEngine::Sqlite) {
        QString error;
        const QString part = partFile(SqliteFile(database));
        QFile::remove(part);
        if (!CSqliteBackup::Create(part, &error) || !CPrivateFile::Restrict(part) ||
            !QFile::rename(part, SqliteFile(database))) {
            QFile::remove(part);
            return Fail(error.isEmpty() ? QStringLiteral("Cannot create the database file.") : error);
        }
        return true;
    }
    // Copying template0 instead of the server's default template gives a database without anything
    // added to that default.
    return RunOnMaster(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(quoted(database)));
}

bool CDbServer::CreateDatabase(const QString& database, const QString& templateName) {
    m_error.clear();
    if (!IsValidDatabaseName(database) || isMaster(database) || !IsValidDatabaseName(templateName))
        return Fail(QStringLiteral("Invalid database name."));
    if (DatabaseExists(database))
        return Fail(QStringLiteral("Database \"%1\" already exists.").arg(database));
    if (Engine() == DbEngine::Sqlite) {
        const QString target = SqliteFile(database);
        const QString part = partFile(target);
        QString error;
        QFile::remove(part);
        if (!CSqliteBackup::Copy(TemplateFile(templateName), part, &error) || !CPrivateFile::Restrict(part) ||
            !QFile::rename(part, target)) {
            QFile::remove(part);
            return Fail(error.isEmpty() ? QStringLiteral("Cannot create the database file.") : error);
        }
        return true;
    }
    return RunOnMaster(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(database), quoted(templateName)));
}

bool CDbServer::DropDatabase(const QString& database) {
    m_error.clear();
    if (!IsValidDatabaseName(database) || isMaster(database))
        return Fail(QStringLiteral("Invalid database name \"%1\".").arg(database));
    if (Engine() == DbEngine::Sqlite) {
        const QString file = SqliteFile(database);
        if (!QFileInfo(file).isFile())
            return Fail(QStringLiteral("Database \"%1\" does not exist.").arg(database));
        removeSqliteFiles(file);
        // True once the main file is gone, whether or not its side files could be removed.
        return !QFileInfo::exists(file) || Fail(QStringLiteral("Cannot remove the database file."));
    }
    // PostgreSQL refuses this while sessions are connected to the database; that refusal becomes
    // LastError().
    return RunOnMaster(QStringLiteral("DROP DATABASE %1").arg(quoted(database)));
}

// Server "db1,5433", user "u", no integrated security, database "shop" gives --host db1 --port
// 5433 --username u --no-password --dbname shop. With integrated security and host "", "localhost"
// or "." the --host option is left out and the tools use their default local connection, and
// --username is always left out then. --no-password keeps the tools from prompting.
QStringList CDbServer::PgConnectArgs(const QString& database) const {
    const ConnectionTextStruct info{m_server, database, m_user, m_password, m_integrated};
    QStringList args;
    const QString host = info.Host();
    if (!m_integrated ||
        !(host.isEmpty() || host == QStringLiteral("localhost") || host == QStringLiteral(".")))
        args << QStringLiteral("--host")
             << (host.isEmpty() || host == "." ? QStringLiteral("localhost") : host);
    args << QStringLiteral("--port") << QString::number(info.Port());
    if (!m_integrated)
        args << QStringLiteral("--username") << m_user;
    args << QStringLiteral("--no-password") << QStringLiteral("--dbname") << database;
    return args;
}

bool CDbServer::BackupDatabase(const QString& database, const QString& file, const QString& name) {
    m_error.clear();
    if (!IsValidDatabaseName(database) || isMaster(database) || file.isEmpty())
        return Fail(QStringLiteral("Invalid database name or file."));
    // The existing FILE is removed only after the dump or copy into FILE.part succeeded.
    const QString part = partFile(file);
    QFile::remove(part);
    bool ok;
    QString error;
    if (Engine() == DbEngine::Sqlite) {
        ok = CSqliteBackup::Copy(SqliteFile(database), part, &error);
    } else {
        QStringList args = PgConnectArgs(database);
        args << QStringLiteral("--format=custom") << QStringLiteral("--no-owner") << QStringLiteral("--file")
             << part;
        // The password goes to CPgTools::Run, not into the argument list; with integrated security
        // none is passed.
        ok = CPgTools::Run(QStringLiteral("pg_dump"), args, m_integrated ? QString() : m_password, &error);
    }
    if (ok) {
        QFile::remove(file);
        ok = CPrivateFile::Restrict(part) && QFile::rename(part, file);
    }
    if (!ok) {
        QFile::remove(part);
        return Fail(error.isEmpty() ? QStringLiteral("Cannot write the backup file.") : error);
    }
    RecordBackup({QFileInfo(file).absoluteFilePath(), database, QDateTime::currentDateTime(), name});
    return true;
}

bool CDbServer::RestoreDatabase(const QString& file, const QString& database, const QStringList& requiredTables) {
    m_error.clear();
    if (!IsValidDatabaseName(database) || isMaster(database))
        return Fail(QStringLiteral("Invalid database name \"%1\".").arg(database));
    if (!QFileInfo(file).isFile())
        return Fail(QStringLiteral("%1: no such file").arg(file));
    if (Engine() == DbEngine::Sqlite) {
        QString error;
        // The backup is checked before the target is touched, so a bad file leaves the database as
        // it was.
        if (!CSqliteBackup::Verify(file, requiredTables, &error))
            return Fail(QStringLiteral("%1 is not a sound backup of a database. %2").arg(file, error));
        // The backup API replaces the content in one transaction: readers see the old or the new database.
        if (!CSqliteBackup::Copy(file, SqliteFile(database), &error))
            return Fail(error);
        // A database made by the restore is its owner's alone, like every other.
        return CPrivateFile::Restrict(SqliteFile(database)) || Fail(QStringLiteral("Cannot restrict the database file."));
    }
    // left(50) keeps the name plus the 10-character suffix within the 63-byte limit for ASCII
    // names; a copy left aside by an earlier run is dropped first.
    const QString aside = database.left(50) + QStringLiteral("_restoring");
    if (DatabaseExists(aside) && !DropDatabase(aside))
        return false;
    if (!CreateEmptyDatabase(aside))
        return false;
    QStringList args = PgConnectArgs(aside);
    // --exit-on-error makes any failed item fail the whole restore; --no-owner skips the dump's
    // ownership commands.
    args << QStringLiteral("--no-owner") << QStringLiteral("--exit-on-error") << file;
    QString error;
    if (!CPgTools::Run(QStringLiteral("pg_restore"), args, m_integrated ? QString() : m_password, &error) ||
        !VerifyRestored(aside, requiredTables, &error)) {
        DropDatabase(aside);
        return Fail(error);
    }
    return SwapIn(aside, database);
}

// Every table the copy lists is read row by row to its end, then each of REQUIREDTABLES must
// appear, compared ignoring case; any failure puts its text into ERROR and returns false.
bool CDbServer::VerifyRestored(const QString& database, const QStringList& requiredTables, QString* error) {
    CAdoConnection copy;
    copy.CreateConnection();
    if (!OpenDatabase(copy, database)) {
        *error = copy.ErrorText();
        return false;
    }
    const QStringList tables = copy.OpenSchemaTables();
    for (const QString& table : tables) {
        QSqlQuery q(copy.Database());
        q.setForwardOnly(true);
        if (!copy.Exec(q, QStringLiteral("SELECT * FROM %1").arg(CSqlDialect::QuoteIdentifier(table)))) {
            *error = copy.ErrorText();
            return false;
        }
        // The empty loop only drives the reads; an error in the middle of a table shows in
        // lastError() afterwards.
        while (q.next()) {
        }
        if (q.lastError().isValid()) {
            *error = q.lastError().text();
            return false;
        }
    }
    for (const QString& table : requiredTables) {
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            *error = QStringLiteral("The backup lacks the table %1.").arg(table);
            return false;
        }
    }
    return true;
}

// Order: drop a leftover "_replaced" copy, rename the target to that name, rename ASIDE to the
// target, then drop the old copy. A failed rename undoes the steps before it and drops ASIDE.
bool CDbServer::SwapIn(const QString& aside, const QString& database) {
    // The target is renamed aside, not dropped, until the restored copy stands in its place: a failure on
    // the way puts it back.
    const QString old = database.left(50) + QStringLiteral("_replaced");
    if (DatabaseExists(old) && !DropDatabase(old))
        return false;
    const bool hadTarget = DatabaseExists(database);
    if (hadTarget &&
        !RunOnMaster(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(database), quoted(old)))) {
        // Saved first because DropDatabase clears m_error when it starts.
        const QString renameError = m_error;
        DropDatabase(aside);
        return Fail(renameError);
    }
    if (!RunOnMaster(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(aside), quoted(database)))) {
        const QString renameError = m_error;
        // Puts the original back under its own name; the outcome of this attempt is not checked.
        if (hadTarget)
            RunOnMaster(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(old), quoted(database)));
        DropDatabase(aside);
        return Fail(renameError);
    }
    // The restore stands; an old copy that cannot be dropped now is dropped before the next restore.
    if (hadTarget)
        DropDatabase(old);
    // Cleared because a failed drop of the old copy may have set it, while the swap itself
    // succeeded.
    m_error.clear();
    return true;
}

void CDbServer::RecordBackup(const DbBackupStruct& backup) {
    CBackupCatalog::Add(m_server, backup);
}

QList<DbBackupStruct> CDbServer::ListBackups(const QString& database) {
    return CBackupCatalog::List(m_server, database);
}

QString CDbServer::TemplateSignature(const QString& templateName) {
    m_error.clear();
    if (!IsValidDatabaseName(templateName))
        return QString();
    // On SQLite the signature is the trimmed text of "<name>.sig", empty when the template file is
    // missing or the signature cannot be read; on PostgreSQL it is the database's comment.
    if (Engine() == DbEngine::Sqlite) {
        if (!QFileInfo(TemplateFile(templateName)).isFile())
            return QString();
        QFile sig(TemplateFolder() + '/' + templateName + QStringLiteral(".sig"));
        return sig.open(QIODevice::ReadOnly) ? QString::fromUtf8(sig.readAll()).trimmed() : QString();
    }
    CAdoConnection master;
    master.CreateConnection();
    if (!OpenMaster(master)) {
        Fail(master);
        return QString();
    }
    return master.QueryString(
        QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?"),
        {templateName});
}

bool CDbServer::InstallTemplate(const QString& built, const QString& templateName, const QString& signature) {
    m_error.clear();
    if (!IsValidDatabaseName(built) || !IsValidDatabaseName(templateName))
        return Fail(QStringLiteral("Invalid database name."));
    // The signature is our own hex digest; checked again because it is written into a statement.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]+$"));
    // Lowercase hex digits only, at least one: no quote can end the literal in the COMMENT
    // statement, and an empty signature is refused.
    if (!hex.match(signature).hasMatch())
        return Fail(QStringLiteral("Invalid template signature."));
    if (Engine() == DbEngine::Sqlite) {
        const QString target = TemplateFile(templateName);
        QString error;
        // The new template is copied and restricted as a .part file before the old template and
        // its side files are removed, so a failed copy leaves the old template in place.
        if (!CSqliteBackup::Copy(SqliteFile(built), partFile(target), &error) ||
            !CPrivateFile::Restrict(partFile(target)))
            return Fail(error.isEmpty() ? QStringLiteral("Cannot write the template file.") : error);
        removeSqliteFiles(target);
        if (!QFile::rename(partFile(target), target))
            return Fail(QStringLiteral("Cannot write the template file."));
        DropDatabase(built);
        // The signature is written last, once the new template file stands under its name.
        QFile sig(TemplateFolder() + '/' + templateName + QStringLiteral(".sig"));
        if (!sig.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Fail(QStringLiteral("Cannot write the template signature."));
        sig.write(signature.toUtf8());
        return true;
    }
    // The old template is dropped first to free the name for the rename; the comment is set only
    // after the rename succeeded.
    if (DatabaseExists(templateName) && !DropDatabase(templateName))
        return false;
    return RunOnMaster(
               QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(built), quoted(templateName))) &&
           RunOnMaster(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(quoted(templateName), signature));
}

// The guard owns either a QLockFile or an open connection; shared_ptr<void> still runs the right
// destructor, so releasing the last copy ends the lock.
std::shared_ptr<void> CDbServer::LockTemplate(const QString& templateName) {
    m_error.clear();
    if (!IsValidDatabaseName(templateName)) {
        Fail(QStringLiteral("Invalid template name."));
        return nullptr;
    }
    if (Engine() == DbEngine::Sqlite) {
        auto lock =
            std::make_shared<QLockFile>(TemplateFolder() + '/' + templateName + QStringLiteral(".lock"));
        // A lock file older than ten minutes (10 * 60 * 1000 ms) counts as stale and can be taken
        // over; lock() waits until the lock is free.
        lock->setStaleLockTime(10 * 60 * 1000);
        if (!lock->lock()) {
            Fail(QStringLiteral("Cannot lock the template folder."));
            return nullptr;
        }
        return lock;
    }
    // The lock lives as long as this session; ending the session releases it.
    auto session = std::make_shared<CAdoConnection>();
    session->CreateConnection();
    // pg_advisory_lock waits until no other session holds the lock on this name's hash, then
    // returns one row, which HasRows reads as success.
    if (!OpenMaster(*session) ||
        !session->HasRows(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {templateName})) {
        Fail(*session);
        return nullptr;
    }
    return session;
}
