/*
 * Wraps one Qt SQL connection, either to an embedded SQLite file or to a PostgreSQL server, chosen
 * from the parsed connection text in Open. Open releases the previous Qt connection, picks the
 * engine's dialect and registers a new, uniquely named Qt connection before the engine-specific
 * open. Statements pass through Exec, which prepares, binds, counts and records failures.
 * Parameterised statements may reuse prepared queries from the statement cache, which is cleared
 * on close, release and schema change. Nested transactions keep a level counter with savepoints
 * for inner levels, and m_failedLevel carries a failed statement's doom up to commit. Errors
 * collect in m_errors, which operations that run SQL clear first.
 */
#include "db/AdoConnection.h"

#include "db/DbErrorMap.h"
#include "db/DbServer.h"
#include "db/FieldConvert.h"
#include "db/SqlDialect.h"
#include "db/StatementCache.h"
#include "platform/HostName.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

namespace {

// A process-wide atomic counter gives each open its own Qt connection name, so connection objects,
// even on different threads, do not share a QSqlDatabase entry. The first call yields suffix 1.
QString nextQtName() {
    static QAtomicInt counter;
    return QStringLiteral("pavlin_ado_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// No database named means the login's default one: the maintenance database.
bool isMaster(const QString& database) {
    return database.isEmpty() || database.compare(QStringLiteral("master"), Qt::CaseInsensitive) == 0;
}

// libpq connect-option values: single-quoted, backslash and quote escaped.
QString pgOption(const QString& value) {
    // Backslashes are doubled before quotes are escaped; otherwise the backslash added for a quote
    // would be doubled too. Example: a'b\c becomes 'a\'b\\c'.
    QString v = value;
    v.replace('\\', QStringLiteral("\\\\"));
    v.replace('\'', QStringLiteral("\\'"));
    return '\'' + v + '\'';
}

QString osUserName() {
    // USER is tried first, then LOGNAME; the result is empty when neither is set.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

} // namespace

// Starts with the SQLite dialect, so Engine and Dialect have an answer before any Open.
CAdoConnection::CAdoConnection()
    : m_dialect(CSqlDialect::Create(DbEngine::Sqlite)), m_statements(std::make_unique<CStatementCache>()) {}

CAdoConnection::~CAdoConnection() {
    // Close runs first, so the database is closed and cached statements are dropped before the Qt
    // connection entry is removed.
    Close();
    Release();
}

// Drops the Qt connection itself (its name is unique to this object).
void CAdoConnection::Release() {
    m_statements->Clear();
    if (!m_qtName.isEmpty()) {
        // The handle is dropped before removeDatabase, since Qt expects no QSqlDatabase of that
        // name to remain in use when it is removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
        m_qtName.clear();
    }
}

bool CAdoConnection::CreateConnection() {
    // No connection is made here; this only resets the timeout to 30 seconds, and Open does the
    // connecting.
    m_created = true;
    m_timeout = 30;
    return true;
}

bool CAdoConnection::OpenSqlServer(const QString& server, const QString& database, const QString& user,
                                   const QString& password, int options, int integrated) {
    ConnectionTextStruct info;
    info.server = server;
    info.database = database;
    info.user = user;
    info.password = password;
    // Integrated login applies only when the flag is exactly 1.
    info.integrated = integrated == 1;
    return Open(info.Build(), options);
}

bool CAdoConnection::OpenJetFile(const QString&, const QString&, int) {
    ClearErrors();
    SetError(CDbErrorMap::Layer(QStringLiteral("Desktop database files are not supported.")));
    return false;
}

bool CAdoConnection::OpenJetWorkgroup(const QString&, const QString&, const QString&, const QString&) {
    ClearErrors();
    SetError(CDbErrorMap::Layer(QStringLiteral("Desktop database workgroups are not supported.")));
    return false;
}

bool CAdoConnection::Open(const QString& connectionText, int) {
    ClearErrors();
    // An empty argument reuses the stored text, so Open() after Close reconnects to the same
    // database.
    if (!connectionText.isEmpty())
        m_connectionText = connectionText;
    if (m_connectionText.isEmpty())
        return false;
    // Everything bound to the old Qt connection is torn down before the dialect and name change,
    // so no cached statement outlives its connection.
    Close();
    Release();
    const ConnectionTextStruct info = ConnectionInfo();
    m_dialect = CSqlDialect::Create(info.Engine());
    m_qtName = nextQtName();
    return info.Engine() == DbEngine::Sqlite ? OpenEmbedded(info) : OpenPostgres(info);
}

bool CAdoConnection::OpenEmbedded(const ConnectionTextStruct& info) {
    QString file;
    if (isMaster(info.database)) {
        // The embedded server itself: no database file behind it.
        file = QStringLiteral(":memory:");
    } else {
        // The name is checked before SqliteFile turns it into a path.
        if (!IsValidDatabaseName(info.database)) {
            SetError(CDbErrorMap::Layer(QStringLiteral("Invalid database name \"%1\".").arg(info.database)));
            return false;
        }
        file = CDbServer::SqliteFile(info.database);
        // The file's existence is checked first, since an SQLite open would otherwise create a
        // new, empty database for a missing file.
        if (!QFileInfo::exists(file)) {
            AdoErrorStruct e = CDbErrorMap::Layer(
                QStringLiteral("Cannot open database \"%1\": no such database.").arg(info.database));
            e.native = 14; // SQLITE_CANTOPEN
            e.source = CDbErrorMap::SourceName(DbEngine::Sqlite);
            SetError(e);
            return false;
        }
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_qtName);
    m_db.setDatabaseName(file);
    // A statement waits up to 10000 ms on another connection's lock before failing.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        SetError(m_db.lastError());
        return false;
    }
    if (file != QStringLiteral(":memory:")) {
        // WAL lets readers and the writer of several connections work side by side.
        RunControl(QStringLiteral("PRAGMA journal_mode=WAL"));
        RunControl(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    ClearErrors();
    return true;
}

bool CAdoConnection::OpenPostgres(const ConnectionTextStruct& info) {
    // An empty name or master maps to the postgres database below, so only other names are
    // checked.
    if (!isMaster(info.database) && !IsValidDatabaseName(info.database)) {
        SetError(CDbErrorMap::Layer(QStringLiteral("Invalid database name \"%1\".").arg(info.database)));
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_qtName);
    const QString host = info.Host();
    // An empty host, localhost and "." all count as this machine.
    const bool local = host.isEmpty() || host == QStringLiteral("localhost") || host == QStringLiteral(".");
    if (info.integrated) {
        // The engine's password-less local login: the Unix socket as the operating-system user.
        if (!local)
            m_db.setHostName(host);
        m_db.setUserName(osUserName());
    } else {
        // Password login always names a host, so an empty host or "." becomes localhost.
        m_db.setHostName(host.isEmpty() || host == QStringLiteral(".") ? QStringLiteral("localhost") : host);
        m_db.setUserName(info.user);
        m_db.setPassword(info.password);
    }
    m_db.setPort(info.Port());
    m_db.setDatabaseName(isMaster(info.database) ? QStringLiteral("postgres") : info.database);
    QString appName = PavlinHostName();
    // Characters outside the allowed set are stripped so the value cannot break the option string.
    // The fallback name applies when nothing is left.
    appName.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    // The connect timeout never falls below 2 seconds: a timeout of 0 gives 2, and 30 stays 30.
    m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=%2")
                               .arg(qMax(2, m_timeout))
                               .arg(pgOption(appName.isEmpty() ? QStringLiteral("UnknowHost") : appName)));
    if (!m_db.open()) {
        // The error is appended directly rather than through SetError. Here the handle is valid
        // but not open, so SetError would report a lost connection instead of the server's actual
        // reason.
        m_errors.append(CDbErrorMap::FromQt(m_db.lastError(), DbEngine::Postgres, true));
        return false;
    }
    // Session time follows the workstation, so that dates written and read agree with its clock.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (!zone.isEmpty()) {
        QSqlQuery q(m_db);
        // The zone name is bound as a value, not pasted into the SQL. After Close the transaction
        // level is 0, so a failure here dooms nothing.
        if (!Exec(q, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {zone})) {
            // A zone name the server does not know: fall back to the current offset (a number of our own).
            const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
            RunControl(QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                           .arg(minutes < 0 ? '-' : '+')
                           .arg(qAbs(minutes) / 60, 2, 10, QChar('0'))
                           .arg(qAbs(minutes) % 60, 2, 10, QChar('0')));
        }
    }
    // Errors from a failed zone setting are dropped; the open still succeeds.
    ClearErrors();
    return true;
}

void CAdoConnection::Close() {
    m_statements->Clear();
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    // Disconnecting ends any open server transaction, so the level counters start over.
    m_transLevel = 0;
    m_failedLevel = 0;
}

bool CAdoConnection::IsOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

bool CAdoConnection::SetConnectionTimeout(int seconds) {
    m_timeout = seconds;
    return true;
}

void CAdoConnection::SetCursorLocation(int location) {
    m_cursorLocation = location;
}

int CAdoConnection::CursorLocation() const {
    return m_cursorLocation;
}

namespace {
std::function<void(const QString&)>& failureLog() {
    // One sink shared by all connections in the process. As a function-local static it exists
    // before its first use.
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void CAdoConnection::SetFailureLog(std::function<void(const QString&)> sink) {
    // An empty function turns reporting off, because Exec tests the sink before calling it.
    failureLog() = std::move(sink);
}

bool CAdoConnection::Exec(QSqlQuery& query, const QString& sql, const QVariantList& params) {
    // Counted before running, so failed statements count too. RunControl bypasses Exec, so
    // transaction control is not counted.
    ++m_statementCount;
    bool ok;
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else {
        // A query prepared before with the same text (the recordset's cached statements) is run again as is.
        ok = (!query.lastQuery().isEmpty() && query.lastQuery() == sql) || query.prepare(sql);
        if (ok) {
            for (int i = 0; i < params.size(); ++i) {
                const QVariant& p = params[i];
                if (CFieldConvert::BindsAsIs(p))
                    query.bindValue(i, p);
                else
                    query.bindValue(i, CFieldConvert::ToBindable(p));
            }
            ok = query.exec();
        }
    }
    if (!ok) {
        SetError(query.lastError());
        if (failureLog())
            failureLog()(QString(sql).simplified() + " ---- " + query.lastError().text());
        // Dooms the current level unless an outer level already is doomed. Example: failing at
        // level 3 with m_failedLevel 0 sets 3, while m_failedLevel 2 stays 2.
        if (m_transLevel > 0 && (m_failedLevel == 0 || m_failedLevel > m_transLevel))
            m_failedLevel = m_transLevel;
        // A kept query whose preparation failed must be prepared afresh next time (the table may exist then).
        query.clear();
    }
    return ok;
}

QSqlQuery& CAdoConnection::ReadQuery(const QString& sql, const QVariantList& params, QSqlQuery& local) {
    // A cached query comes back already prepared from earlier calls, which Exec recognises by its
    // last query text.
    if (!params.isEmpty() && CStatementCache::CacheableRead(sql))
        return m_statements->Get(m_db, sql);
    local.setForwardOnly(true);
    return local;
}

bool CAdoConnection::RunControl(const QString& sql) {
    // Control statements run here directly: they are not counted or logged and do not doom a
    // transaction, but their errors are still recorded.
    QSqlQuery q(m_db);
    const bool ok = q.exec(sql);
    if (!ok)
        SetError(q.lastError());
    return ok;
}

bool CAdoConnection::RunStatement(const QString& sql, const QVariantList& params) {
    // A changed table can change the result of a kept read: the kept statements go with any schema change.
    if (CStatementCache::ChangesSchema(sql))
        m_statements->Clear();
    // Reuses the cache's prepared query for this text. finish releases its result so the next call
    // can run it again.
    if (!params.isEmpty() && CStatementCache::Cacheable(sql)) {
        QSqlQuery& q = m_statements->Get(m_db, sql);
        const bool ok = Exec(q, sql, params);
        q.finish();
        return ok;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const bool ok = Exec(q, sql, params);
    q.finish();
    return ok;
}

bool CAdoConnection::Execute(const QString& sql, const QVariantList& params, int) {
    ClearErrors();
    // Whitespace-only SQL is refused without adding an error.
    if (!IsOpen() || sql.trimmed().isEmpty())
        return false;
    return RunStatement(sql, params);
}

bool CAdoConnection::ExecuteBatch(const QStringList& statements) {
    QList<SqlStatement> list;
    list.reserve(statements.size());
    // Each text becomes a statement without parameters.
    for (const QString& s : statements)
        list.append(SqlStatement(s));
    return ExecuteBatch(list);
}

bool CAdoConnection::ExecuteBatch(const QList<SqlStatement>& statements) {
    ClearErrors();
    if (!IsOpen())
        return false;
    // Inside an open transaction the batch stands on a savepoint, so it still leaves nothing on failure.
    const bool nested = m_transLevel > 0;
    if (!RunControl(nested ? QStringLiteral("SAVEPOINT pavlin_batch") : m_dialect->BeginSql()))
        return false;
    for (const SqlStatement& st : statements) {
        const int level = m_transLevel;
        m_transLevel = 0; // a failure here is handled below, not by dooming the outer transaction
        const bool done = RunStatement(st.sql, st.params);
        m_transLevel = level;
        if (!done) {
            // Errors are saved and restored around the rollback, so the list reports the failing
            // statement and not whatever the rollback says.
            const QList<AdoErrorStruct> errors = m_errors;
            RunControl(nested ? QStringLiteral("ROLLBACK TO SAVEPOINT pavlin_batch")
                              : QStringLiteral("ROLLBACK"));
            if (nested)
                RunControl(QStringLiteral("RELEASE SAVEPOINT pavlin_batch"));
            m_errors = errors;
            return false;
        }
    }
    if (!RunControl(nested ? QStringLiteral("RELEASE SAVEPOINT pavlin_batch") : QStringLiteral("COMMIT"))) {
        const QList<AdoErrorStruct> errors = m_errors;
        // Only an outer batch is rolled back; a failed savepoint release leaves the outer
        // transaction as it is.
        if (!nested)
            RunControl(QStringLiteral("ROLLBACK"));
        m_errors = errors;
        return false;
    }
    return true;
}

int CAdoConnection::BeginTrans() {
    ClearErrors();
    if (!IsOpen())
        return 0;
    // Inner savepoints are named after the level before the increment. The first BeginTrans issues
    // the begin and returns 1; the next sets pavlin_level1 and returns 2.
    const QString sql = m_transLevel == 0 ? m_dialect->BeginSql()
                                          : QStringLiteral("SAVEPOINT pavlin_level%1").arg(m_transLevel);
    if (!RunControl(sql))
        return 0;
    if (m_transLevel == 0)
        m_failedLevel = 0;
    return ++m_transLevel;
}

int CAdoConnection::BeginReadTrans() {
    // Inside a transaction a read level is an ordinary savepoint.
    if (m_transLevel > 0)
        return BeginTrans();
    ClearErrors();
    if (!IsOpen() || !RunControl(m_dialect->BeginReadSql()))
        return 0;
    m_failedLevel = 0;
    return ++m_transLevel;
}

bool CAdoConnection::CommitTrans() {
    ClearErrors();
    if (!IsOpen() || m_transLevel == 0)
        return false;
    if (m_transLevel > 1) {
        --m_transLevel;
        // Example: at level 3 with m_failedLevel 3, the level drops to 2 and m_failedLevel becomes
        // 2, so the outer commit later rolls back.
        if (m_failedLevel > m_transLevel) {
            // The inner work is incomplete: it joins the outer transaction's fate instead of being kept.
            m_failedLevel = m_transLevel;
            SetError(CDbErrorMap::Layer(QStringLiteral("A statement of the inner transaction failed.")));
            return false;
        }
        return RunControl(QStringLiteral("RELEASE SAVEPOINT pavlin_level%1").arg(m_transLevel));
    }
    m_transLevel = 0;
    if (m_failedLevel != 0) {
        // A statement failed: PostgreSQL has aborted the transaction already; SQLite would commit the rest.
        m_failedLevel = 0;
        RunControl(QStringLiteral("ROLLBACK"));
        SetError(
            CDbErrorMap::Layer(QStringLiteral("The transaction was rolled back after a failed statement.")));
        return false;
    }
    if (RunControl(QStringLiteral("COMMIT")))
        return true;
    // Saved around the rollback so the list keeps the COMMIT failure.
    const QList<AdoErrorStruct> errors = m_errors;
    RunControl(QStringLiteral("ROLLBACK"));
    m_errors = errors;
    return false;
}

bool CAdoConnection::RollbackTrans() {
    ClearErrors();
    if (!IsOpen() || m_transLevel == 0)
        return false;
    if (m_transLevel > 1) {
        // Example: at level 3, inner is 3 and the level drops to 2. The rollback goes to
        // pavlin_level2, which BeginTrans set when moving from level 2 to 3.
        const int inner = m_transLevel--;
        const QString name = QStringLiteral("pavlin_level%1").arg(m_transLevel);
        const bool undone = RunControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name) &&
                            RunControl(QStringLiteral("RELEASE SAVEPOINT ") + name);
        if (!undone) {
            // An inner level that cannot be undone dooms the level it returns to.
            if (m_failedLevel == 0 || m_failedLevel > m_transLevel)
                m_failedLevel = m_transLevel;
        } else if (m_failedLevel >= inner) {
            m_failedLevel = 0; // the failure lay inside the undone work
        }
        return undone;
    }
    // Rolling back the outermost level discards everything, the doom included.
    m_transLevel = 0;
    m_failedLevel = 0;
    return RunControl(QStringLiteral("ROLLBACK"));
}

bool CAdoConnection::QueryFirst(const QString& sql, const QVariantList& params, QVariant& value,
                                int& fieldType) {
    ClearErrors();
    if (!IsOpen() || sql.trimmed().isEmpty())
        return false;
    QSqlQuery local(m_db);
    // local lives in this scope, so the reference stays valid whichever query ReadQuery returns.
    QSqlQuery& q = ReadQuery(sql, params, local);
    if (!Exec(q, sql, params))
        return false;
    // Only the first row is read; finish below releases the rest so the connection is free.
    const bool row = q.next();
    if (row) {
        value = q.value(0);
        // The column's Qt meta type id, used by ToText for formatting.
        fieldType = q.record().field(0).metaType().id();
    }
    q.finish();
    return row;
}

QString CAdoConnection::QueryString(const QString& sql, const QVariantList& params) {
    QVariant v;
    int type = 0;
    // A failure and a missing row both give an empty string; the numeric readers below give 0 and
    // the date reader gives AdoZeroDate, so these cannot tell "no row" from a zero value.
    return QueryFirst(sql, params, v, type) ? CFieldConvert::ToText(v, type) : QString();
}

int CAdoConnection::QueryLong(const QString& sql, const QVariantList& params) {
    QVariant v;
    int type = 0;
    return QueryFirst(sql, params, v, type) ? CFieldConvert::ToInt(v) : 0;
}

double CAdoConnection::QueryDouble(const QString& sql, const QVariantList& params) {
    QVariant v;
    int type = 0;
    return QueryFirst(sql, params, v, type) ? CFieldConvert::ToDouble(v) : 0.0;
}

QDateTime CAdoConnection::QueryDate(const QString& sql, const QVariantList& params) {
    QVariant v;
    int type = 0;
    return QueryFirst(sql, params, v, type) ? CFieldConvert::ToDateTime(v) : AdoZeroDate();
}

bool CAdoConnection::HasRows(const QString& sql, const QVariantList& params) {
    QVariant v;
    int type = 0;
    return QueryFirst(sql, params, v, type);
}

bool CAdoConnection::TableExists(const QString& table) {
    // The table name is bound as a parameter of the dialect's catalogue query.
    return !table.isEmpty() && HasRows(m_dialect->TableExistsSql(), {table});
}

bool CAdoConnection::ColumnExists(const QString& table, const QString& column) {
    return !table.isEmpty() && !column.isEmpty() && HasRows(m_dialect->ColumnExistsSql(), {table, column});
}

bool CAdoConnection::ResyncIdentity(const QString& table) {
    // Quotes are stripped only for the check; the name as given goes to the dialect and the
    // binding. Example: "Orders" is checked as Orders.
    const QString bare = QString(table).remove('"');
    if (!CSqlDialect::IsValidIdentifier(bare)) {
        SetError(CDbErrorMap::Layer(QStringLiteral("Invalid table name \"%1\".").arg(table)));
        return false;
    }
    const QString sql = m_dialect->ResyncIdentitySql(table);
    // An empty statement means the dialect has nothing to resync, so the result is just whether
    // the connection is open.
    if (sql.isEmpty())
        return IsOpen();
    QVariant v;
    int type = 0;
    return QueryFirst(sql, {table}, v, type);
}

QStringList CAdoConnection::OpenSchemaTables() {
    ClearErrors();
    QStringList names;
    if (!IsOpen())
        return names;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (Exec(q, m_dialect->ListTablesSql())) {
        while (q.next())
            names.append(q.value(0).toString());
    }
    return names;
}

int CAdoConnection::ListDatabaseSessions(const QString& database, QList<int>& sessions) {
    ClearErrors();
    sessions.clear();
    if (!IsOpen())
        return -1;
    const QString sql = m_dialect->ListSessionsSql();
    if (sql.isEmpty())
        return 0; // the embedded engine: this process is the only session
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The database name is bound as the query's only parameter.
    if (!Exec(q, sql, {database}))
        return -1;
    while (q.next())
        sessions.append(q.value(0).toInt());
    return 0;
}

int CAdoConnection::SessionHostName(int session, QString& hostName) {
    ClearErrors();
    hostName.clear();
    if (!IsOpen())
        return -1;
    const QString sql = m_dialect->SessionHostSql();
    if (sql.isEmpty()) {
        // The embedded engine has one session, this process, so only its own PID has a host name.
        if (session != static_cast<int>(QCoreApplication::applicationPid()))
            return -1;
        hostName = PavlinHostName();
        return 0;
    }
    QVariant v;
    int type = 0;
    if (!QueryFirst(sql, {session}, v, type))
        return -1;
    hostName = v.toString().trimmed();
    return 0;
}

int CAdoConnection::KillSession(int session) {
    ClearErrors();
    const QString sql = m_dialect->KillSessionSql();
    if (!IsOpen() || sql.isEmpty())
        return -1;
    QVariant v;
    int type = 0;
    // Succeeds only when the query returns a row whose first value is true.
    return QueryFirst(sql, {session}, v, type) && v.toBool() ? 0 : -1;
}

QString CAdoConnection::ErrorText() const {
    QString text;
    for (const AdoErrorStruct& e : m_errors) {
        // Each error gives two CRLF-ended lines: the description, then state, native code and
        // source.
        text += QStringLiteral("Description: %1\r\nState: %2, Native: %3, Source: %4\r\n")
                    .arg(e.description, e.sqlState)
                    .arg(e.native)
                    .arg(e.source);
    }
    return text;
}

ConnectionTextStruct CAdoConnection::ConnectionInfo() const {
    // Parsed afresh from the stored text on every call.
    return ConnectionTextStruct::Parse(m_connectionText);
}

DbEngine CAdoConnection::Engine() const {
    return m_dialect->Engine();
}

const CSqlDialect& CAdoConnection::Dialect() const {
    return *m_dialect;
}

QSqlDatabase& CAdoConnection::Database() {
    return m_db;
}

void CAdoConnection::SetError(const AdoErrorStruct& error) {
    m_errors.append(error);
}

void CAdoConnection::SetError(const QSqlError& error) {
    // On PostgreSQL a valid handle that is no longer open means the server link dropped, so the
    // connection-lost error replaces the driver's message.
    const bool lost = Engine() == DbEngine::Postgres && m_db.isValid() && !m_db.isOpen();
    m_errors.append(lost ? CDbErrorMap::ConnectionLost(Engine())
                         : CDbErrorMap::FromQt(error, Engine(), false));
}

void CAdoConnection::ClearErrors() {
    m_errors.clear();
}
