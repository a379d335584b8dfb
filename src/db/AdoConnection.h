#pragma once

#include "db/AdoTypes.h"
#include "db/ConnectionText.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class CSqlDialect;
class CStatementCache;
class QSqlQuery;

// A connection to one database. No engine error ever escapes: every operation returns its failure value
// and keeps the error list for ErrorText.
class CAdoConnection {
public:
    CAdoConnection();
    ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    bool CreateConnection();
    bool OpenSqlServer(const QString& server, const QString& database, const QString& user,
                       const QString& password, int options = adOptionUnspecified, int integrated = 0);
    // Desktop database files and workgroups serve only the import and ledger subsystems: not available here.
    bool OpenJetFile(const QString& path, const QString& password, int options = adOptionUnspecified);
    bool OpenJetWorkgroup(const QString& path, const QString& workgroupPath, const QString& user,
                          const QString& password);
    bool Open(const QString& connectionText = QString(), int options = adOptionUnspecified);
    void Close();
    bool IsOpen() const;
    bool SetConnectionTimeout(int seconds);
    void SetCursorLocation(int location);
    int CursorLocation() const;

    // Runs one statement; true when it succeeded.
    bool Execute(const QString& sql, const QVariantList& params = {}, int options = adCmdText);
    // All statements in one transaction; a failure rolls everything back.
    bool ExecuteBatch(const QList<SqlStatement>& statements);
    bool ExecuteBatch(const QStringList& statements);

    // Transactions nest: an inner level is a savepoint. Rolling an inner level back undoes only its own work
    // (a statement that failed inside it included) and the outer transaction goes on; committing an inner
    // level in which a statement failed fails and leaves the outer transaction to roll back.
    int BeginTrans();
    // A transaction for reading (and writing temporary tables) that takes no write lock on the database:
    // on the embedded engine other connections may keep writing meanwhile. Nested: as BeginTrans.
    int BeginReadTrans();
    bool CommitTrans();
    bool RollbackTrans();

    QString QueryString(const QString& sql, const QVariantList& params = {});
    int QueryLong(const QString& sql, const QVariantList& params = {});
    double QueryDouble(const QString& sql, const QVariantList& params = {});
    QDateTime QueryDate(const QString& sql, const QVariantList& params = {});
    bool HasRows(const QString& sql, const QVariantList& params = {});

    bool TableExists(const QString& table);
    bool ColumnExists(const QString& table, const QString& column);
    // After rows were inserted into TABLE with explicit IDs: new rows continue past the highest ID.
    bool ResyncIdentity(const QString& table);
    // Table names of the catalogue (the "tables" schema).
    QStringList OpenSchemaTables();

    // Sessions of other connections on DATABASE (server-side ids); 0, or -1 without connection.
    int ListDatabaseSessions(const QString& database, QList<int>& sessions);
    int SessionHostName(int session, QString& hostName);
    int KillSession(int session);

    QString ErrorText() const;
    // How many statements ran on this connection (transaction control aside): lets a test hold a screen to
    // its fixed number of queries.
    qint64 StatementCount() const { return m_statementCount; }
    // Where failed statements are reported (the SQL log). Only the statement text and the engine's message
    // are passed: values are bound, so no password or amount ever reaches the log.
    static void SetFailureLog(std::function<void(const QString&)> sink);
    const QList<AdoErrorStruct>& Errors() const { return m_errors; }

    // The stored connection text (holds the password: never log it; use ConnectionInfo().Masked()).
    QString ConnectionText() const { return m_connectionText; }
    ConnectionTextStruct ConnectionInfo() const;
    DbEngine Engine() const;
    const CSqlDialect& Dialect() const;
    // The underlying Qt connection, for the recordset and command classes of this layer.
    QSqlDatabase& Database();

    // Prepares SQL on QUERY, binds PARAMS (dates as text) and runs it; a failure is recorded in the error
    // list and dooms an open transaction. Used by the recordset and command classes of this layer.
    bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& params = {});
    // The query to read SQL with: the connection's kept one when SQL is a read worth keeping, else LOCAL.
    // The caller reads every row and finishes the query before anything else runs on the connection.
    QSqlQuery& ReadQuery(const QString& sql, const QVariantList& params, QSqlQuery& local);

    // Records an error in the list (used by the classes of this layer).
    void SetError(const AdoErrorStruct& error);
    void SetError(const class QSqlError& error);
    void ClearErrors();

private:
    bool OpenEmbedded(const ConnectionTextStruct& info);
    bool OpenPostgres(const ConnectionTextStruct& info);
    bool QueryFirst(const QString& sql, const QVariantList& params, QVariant& value, int& fieldType);
    bool RunControl(const QString& sql);
    bool RunStatement(const QString& sql, const QVariantList& params);
    void Release();

    QString m_connectionText;
    QString m_qtName;
    QSqlDatabase m_db;
    bool m_created = false;
    int m_timeout = 30;
    int m_cursorLocation = adUseServer;
    int m_transLevel = 0;
    // The outermost nesting level a failed statement doomed (0: none). That level and every inner one can
    // only roll back; rolling back an inner level that holds the failure clears it, since its savepoint lies
    // before the failed statement.
    int m_failedLevel = 0;
    qint64 m_statementCount = 0;
    QList<AdoErrorStruct> m_errors;
    std::unique_ptr<CSqlDialect> m_dialect;
    std::unique_ptr<CStatementCache> m_statements;
};
