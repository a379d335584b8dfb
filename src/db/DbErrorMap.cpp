/*
 * Turns QSqlError values into entries of the connection's error list. FromQt takes the server's
 * text, or the driver's when that is empty. A PostgreSQL failure while connecting is sorted by its
 * wording into login refused, missing database or unreachable, so the start-up's Native checks see
 * their codes. Any later PostgreSQL error loses the driver's decoration and keeps its SQLSTATE as
 * State and, packed, as Native. SQLite errors keep State "HY000" and the result code as Native.
 */
#include "db/DbErrorMap.h"

#include <QRegularExpression>
#include <QSqlError>

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> needles) {
    for (const char* n : needles) {
        if (text.contains(QLatin1String(n), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

AdoErrorStruct pgConnectionError(const QString& text) {
    AdoErrorStruct e;
    e.description = text;
    e.source = CDbErrorMap::SourceName(DbEngine::Postgres);
    // Matching ignores case and is tried first, so a message that mentions both a role and a
    // missing database counts as a refused login.
    if (containsAny(text, {"password authentication failed", "authentication failed", "role \"",
                           "no password supplied", "pg_hba.conf", "permission denied for database"})) {
        e.sqlState = QStringLiteral("28000");
        e.native = kNativeLoginRefused;
    } else if (containsAny(text, {"database \""}) && text.contains(QLatin1String("does not exist"))) {
        e.sqlState = QStringLiteral("3D000");
        // The packed code for "3D000" is 3 + (20 << 6) = 1283, because 'D' minus '0' is 20.
        e.native = CDbErrorMap::PackSqlState(e.sqlState);
    } else {
        // Refused, timed out, unknown host, no route: the server cannot be reached.
        e.sqlState = QStringLiteral("08001");
        e.native = kNativeServerUnreachable;
    }
    return e;
}

} // namespace

QString CDbErrorMap::SourceName(DbEngine engine) {
    return engine == DbEngine::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

// Each character minus '0', kept to six bits, fills the next six bits from the low end: "42P01"
// gives 4 + (2 << 6) + (32 << 12) + (1 << 24) = 16908420. Any length but five gives 0, an empty
// state included.
int CDbErrorMap::PackSqlState(const QString& state) {
    if (state.size() != 5)
        return 0;
    int code = 0;
    for (int i = 0; i < 5; ++i)
        code += ((state[i].toLatin1() - '0') & 0x3F) << (6 * i);
    return code;
}

AdoErrorStruct CDbErrorMap::Layer(const QString& description, const QString& state) {
    AdoErrorStruct e;
    e.description = description;
    e.sqlState = state;
    e.native = 0;
    e.source = QStringLiteral("Pavlin");
    return e;
}

AdoErrorStruct CDbErrorMap::ConnectionLost(DbEngine engine) {
    AdoErrorStruct e;
    e.description = QStringLiteral("The connection to the server was lost.");
    e.sqlState = QStringLiteral("08006");
    e.native = kNativeServerUnreachable;
    e.source = SourceName(engine);
    return e;
}

AdoErrorStruct CDbErrorMap::FromQt(const QSqlError& error, DbEngine engine, bool connecting) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (engine == DbEngine::Postgres) {
        if (connecting)
            return pgConnectionError(text);
        const QString state = error.nativeErrorCode().trimmed();
        // No SQLSTATE and no server text means the server said nothing, which is taken as a lost
        // connection.
        if (state.isEmpty() && error.databaseText().trimmed().isEmpty())
            return ConnectionLost(engine);
        // The driver adds the severity before and the SQLSTATE after the server's message.
        static const QRegularExpression decoration(
            QStringLiteral("^(ERROR|FATAL):\\s+|\\s*\\([0-9A-Z]{5}\\)$"));
        AdoErrorStruct e;
        // "ERROR:  relation \"t\" does not exist (42P01)" keeps only the message between the
        // severity and the code.
        e.description = QString(text).remove(decoration).trimmed();
        e.sqlState = state.isEmpty() ? QStringLiteral("HY000") : state;
        e.native = PackSqlState(state);
        e.source = SourceName(engine);
        return e;
    }
    AdoErrorStruct e;
    e.description = text;
    e.sqlState = QStringLiteral("HY000");
    // toInt gives 0 for a code that is not a number.
    e.native = error.nativeErrorCode().toInt();
    e.source = SourceName(engine);
    return e;
}
