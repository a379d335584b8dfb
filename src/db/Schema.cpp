/*
 * Turns the compiled-in schema scripts into SQL statements and applies them to a database, either
 * all at once, only for the tables the database lacks, for one table, or for the views alone.
 * Scripts selects the resources of a kind, Statements expands each with the connection's dialect
 * and Split cuts it into statements; StatementTable then decides which table or view each
 * statement belongs to. EnsureTemplate builds a template database from the same statements plus
 * the registered seeds, and keeps it only when its stored signature differs from the hash of the
 * current scripts and seeds. The seed lists are process-wide and shared by AddTemplateSeed,
 * TemplateSeeds and Signature.
 */
#include "db/Schema.h"

#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/SqlDialect.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// The file-name prefix that selects the scripts of KIND among the ":/schema" resources.
QString prefix(CSchema::Kind kind) {
    return kind == CSchema::System ? QStringLiteral("sys_") : QStringLiteral("acct_");
}

// One list per kind, kept as function-local statics so each is built on first use and lives for
// the whole process; registration, lookup and Signature all read the same list.
QList<CSchema::SeedStruct>& seeds(CSchema::Kind kind) {
    static QList<CSchema::SeedStruct> system, account;
    return kind == CSchema::System ? system : account;
}

// The view a schema statement creates; empty for any other statement.
QString createdView(const QString& statement) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*CREATE\\s+VIEW\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // captured(1) is empty when nothing matches, which callers read as "not a view".
    return pattern.match(statement).captured(1);
}

bool viewExists(CAdoConnection& connection, const QString& view) {
    // Both branches compare names lower-cased, so a view written in mixed case is found whichever
    // case the catalogue stores. On the server engine only the session's current schema is
    // searched.
    const QString sql =
        connection.Engine() == DbEngine::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND "
                             "lower(name) = lower(?)")
            : QStringLiteral("SELECT table_name FROM information_schema.views WHERE "
                             "table_schema = current_schema() AND lower(table_name) = lower(?)");
    return connection.HasRows(sql, {view});
}

// A table or a view of that name exists.
bool relationExists(CAdoConnection& connection, const QString& statement, const QString& name) {
    // The statement decides which catalogue is asked: "CREATE VIEW V1 AS ..." looks for a view V1,
    // while CREATE TABLE, CREATE INDEX ... ON and INSERT INTO statements look for a table.
    return createdView(statement).isEmpty() ? connection.TableExists(name) : viewExists(connection, name);
}

QString readScript(const QString& name) {
    QFile file(QStringLiteral(":/schema/") + name);
    // A resource that cannot be opened reads as empty text, which Split turns into no statements.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Statements end with ";" at a line's end or on a line of its own; "--" comment lines are dropped.
QStringList CSchema::Split(const QString& script) {
    QStringList statements;
    QString current;
    const QStringList lines = script.split('\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QStringLiteral("--")))
            continue;
        // A ";" alone on its line chops to nothing, so the lines gathered before it form the
        // statement: "CREATE TABLE t (a INT)\n;\nINSERT INTO t VALUES (1);" gives two statements.
        if (line.endsWith(';')) {
            current += line.chopped(1) + '\n';
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
        } else {
            // Lines without a closing ";" are kept untrimmed, so indentation inside a statement
            // survives; only the whole statement is trimmed when stored.
            current += raw + '\n';
        }
    }
    // Text after the last ";" still becomes a statement, so a final statement without ";" is not
    // lost.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

QStringList CSchema::Scripts(Kind kind) {
    QStringList names = QDir(QStringLiteral(":/schema"))
                            .entryList({prefix(kind) + QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QStringList CSchema::Statements(Kind kind, const CAdoConnection& connection) {
    QStringList statements;
    for (const QString& name : Scripts(kind))
        statements += Split(connection.Dialect().ExpandSchema(readScript(name)));
    return statements;
}

bool CSchema::Apply(Kind kind, CAdoConnection& connection, QString* error) {
    if (connection.ExecuteBatch(Statements(kind, connection)))
        return true;
    if (error)
        *error = connection.ErrorText();
    return false;
}

QString CSchema::StatementTable(const QString& statement) {
    static const QRegularExpression pattern(
        QStringLiteral(
            "^\\s*(?:CREATE\\s+TABLE\\s+(\\w+)|CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+(\\w+)|"
            "INSERT\\s+INTO\\s+(\\w+)|CREATE\\s+VIEW\\s+(\\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(statement);
    if (!m.hasMatch())
        return QString();
    // Only one alternative can match, so the first non-empty group is the name: "CREATE INDEX IxA
    // ON Orders (Id)" fills group 2 and returns "Orders".
    for (int i = 1; i <= 4; ++i) {
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    }
    return QString();
}

QString CSchema::LegacyName(const QString& table) {
    // Databases of older releases keep these under their old names, and the program reads the old table
    // while the new one is absent: creating an empty new one would hide the rows (every user locked out).
    static const QHash<QString, QString> legacy{{QStringLiteral("cn_userinfo"), QStringLiteral("UserInfo")},
                                                {QStringLiteral("cn_version"), QStringLiteral("Version")}};
    // The lookup uses the lower-cased name, so "CN_UserInfo" also maps to "UserInfo".
    return legacy.value(table.toLower());
}

bool CSchema::HasLegacyTable(const QString& table, CAdoConnection& connection) {
    const QString old = LegacyName(table);
    return !old.isEmpty() && connection.TableExists(old);
}

bool CSchema::ApplyMissing(Kind kind, CAdoConnection& connection, QStringList* created, QString* error) {
    QList<SqlStatement> batch;
    QStringList made;
    QString owner;
    bool ownerMissing = false;
    for (const QString& statement : Statements(kind, connection)) {
        const QString table = StatementTable(statement);
        // A statement that names no table belongs with the table before it.
        if (!table.isEmpty() && table.compare(owner, Qt::CaseInsensitive) != 0) {
            owner = table;
            // Existence is checked once for each run of statements with the same owner, before any
            // of the batch runs. For CREATE TABLE T, CREATE INDEX ... ON T and INSERT INTO T, a
            // present T skips all three and an absent one queues all three.
            ownerMissing = !relationExists(connection, statement, owner) && !HasLegacyTable(owner, connection);
            // A table met again later is checked again; it is still absent because the batch has
            // not run yet, and contains keeps its name from being listed twice.
            if (ownerMissing && !made.contains(owner, Qt::CaseInsensitive))
                made << owner;
        }
        if (ownerMissing)
            batch << SqlStatement(statement);
    }
    // CREATED is filled before the batch runs and is cleared below when the batch fails.
    if (created)
        *created = made;
    // An empty batch means nothing is missing, which counts as success without touching the
    // database.
    if (batch.isEmpty() || connection.ExecuteBatch(batch))
        return true;
    if (error)
        *error = connection.ErrorText();
    if (created)
        created->clear();
    return false;
}

bool CSchema::RecreateViews(Kind kind, CAdoConnection& connection, QString* error) {
    QList<SqlStatement> batch;
    for (const QString& statement : Statements(kind, connection)) {
        const QString view = createdView(statement);
        if (view.isEmpty())
            continue;
        // Each view is dropped just before it is recreated, in script order; IF EXISTS lets a view
        // the database lacks be created as new.
        batch << SqlStatement(QStringLiteral("DROP VIEW IF EXISTS ") + view) << SqlStatement(statement);
    }
    if (batch.isEmpty() || connection.ExecuteBatch(batch))
        return true;
    if (error)
        *error = connection.ErrorText();
    return false;
}

bool CSchema::ApplyTable(Kind kind, const QString& table, CAdoConnection& connection, QString* error) {
    // A table present under its own name or under its legacy name is left alone.
    if (connection.TableExists(table) || HasLegacyTable(table, connection))
        return true;
    QList<SqlStatement> batch;
    QString owner;
    for (const QString& statement : Statements(kind, connection)) {
        const QString named = StatementTable(statement);
        // Statements that name no table inherit the last named owner, so the indexes and inserts
        // that follow a CREATE TABLE are collected with it.
        if (!named.isEmpty())
            owner = named;
        if (owner.compare(table, Qt::CaseInsensitive) == 0)
            batch << SqlStatement(statement);
    }
    // An empty batch means TABLE is in no script of KIND, and that is reported as a failure.
    if (batch.isEmpty()) {
        if (error)
            *error = QStringLiteral("no table %1 in the schema").arg(table);
        return false;
    }
    if (connection.ExecuteBatch(batch))
        return true;
    if (error)
        *error = connection.ErrorText();
    return false;
}

QString CSchema::Signature(Kind kind) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayLiteral("pavlin-schema-1\n"));
    // Script names and contents are hashed in file order, then seeds in registration order.
    // Editing or renaming a script, or adding, renaming or re-fingerprinting a seed, therefore
    // changes the signature and forces a rebuild.
    for (const QString& name : Scripts(kind)) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayLiteral("\n"));
        hash.addData(readScript(name).toUtf8());
    }
    for (const SeedStruct& seed : TemplateSeeds(kind)) {
        hash.addData(QByteArrayLiteral("seed\n"));
        hash.addData(seed.name.toUtf8());
        hash.addData(seed.fingerprint);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString CSchema::TemplateName(Kind kind) {
    return kind == System ? QStringLiteral("SysTmp") : QStringLiteral("PavlinTmp");
}

bool CSchema::EnsureTemplate(Kind kind, CDbServer& server, QString* error) {
    const QString name = TemplateName(kind);
    const QString signature = Signature(kind);
    // The first check skips the lock when the template is current. The second check, made under
    // the lock, catches a template that another builder finished while this one waited.
    if (server.TemplateSignature(name) == signature)
        return true;
    // Another workstation or process may be building the same template right now.
    const std::shared_ptr<void> lock = server.LockTemplate(name);
    // The shared_ptr holds the lock until the function returns; a null one means the lock could
    // not be taken.
    if (!lock) {
        if (error)
            *error = server.LastError();
        return false;
    }
    if (server.TemplateSignature(name) == signature)
        return true;
    // The template is built under a separate name and installed only after the scripts and seeds
    // succeed; a failed build is dropped instead.
    const QString built = name + QStringLiteral("_build");
    bool ok =
        (!server.DatabaseExists(built) || server.DropDatabase(built)) && server.CreateEmptyDatabase(built);
    QString applyError;
    if (ok) {
        CAdoConnection connection;
        connection.CreateConnection();
        ok = server.OpenDatabase(connection, built) && Apply(kind, connection, &applyError);
        // Seeds run after the scripts and in registration order. The first failure stops the rest,
        // and a seed that fails without a message is reported by its name.
        for (const SeedStruct& seed : TemplateSeeds(kind)) {
            if (!ok)
                break;
            ok = seed.run(connection, applyError);
            if (!ok && applyError.isEmpty())
                applyError = seed.name;
        }
        if (!ok && applyError.isEmpty())
            applyError = connection.ErrorText();
        // The connection is closed before InstallTemplate, whether or not the build succeeded.
        connection.Close();
        ok = ok && server.InstallTemplate(built, name, signature);
        if (!ok)
            server.DropDatabase(built);
    }
    if (!ok && error)
        *error = applyError.isEmpty() ? server.LastError() : applyError;
    return ok;
}

void CSchema::AddTemplateSeed(Kind kind, const SeedStruct& seed) {
    for (const SeedStruct& s : seeds(kind)) {
        // A seed whose name is already registered is ignored, so the first registration under a
        // name wins.
        if (s.name == seed.name)
            return;
    }
    seeds(kind).append(seed);
}

const QList<CSchema::SeedStruct>& CSchema::TemplateSeeds(Kind kind) {
    return seeds(kind);
}
