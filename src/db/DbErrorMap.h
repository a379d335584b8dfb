#pragma once

#include "db/AdoTypes.h"
#include "db/ConnectionText.h"

class QSqlError;

// Turns an engine error into one entry of the connection's error list. The start-up classifies a failed
// login by Native 6 (server not reachable) and 18456 (login refused), so connection failures are mapped onto
// those; every other error carries the engine's own code:
//   SQLite:     State "HY000", Native the SQLite result code;
//   PostgreSQL: State the SQLSTATE, Native the SQLSTATE packed as PostgreSQL packs it (six bits a character).
class CDbErrorMap {
public:
    static AdoErrorStruct FromQt(const QSqlError& error, DbEngine engine, bool connecting);
    // An error raised by this layer itself (no engine involved).
    static AdoErrorStruct Layer(const QString& description, const QString& state = QStringLiteral("HY000"));
    // A connection that the server ended (PostgreSQL reports it with an empty text).
    static AdoErrorStruct ConnectionLost(DbEngine engine);
    static int PackSqlState(const QString& state);
    static QString SourceName(DbEngine engine);
};
