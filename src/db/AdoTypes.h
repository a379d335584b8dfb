#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

// Option values of the recordset and connection calls, named as the callers pass them.
enum AdoOptions {
    adCmdText = 1,
    adCmdStoredProc = 4,
    adOptionUnspecified = -1,
};
enum AdoCursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum AdoLockType { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };
enum AdoCursorLocation { adUseServer = 2, adUseClient = 3 };
enum AdoSearchDirection { adSearchBackward = -1, adSearchForward = 1 };

// A statement with its bound values. Values never go into the SQL text.
struct SqlStatement {
    QString sql;
    QVariantList params;
    SqlStatement() = default;
    SqlStatement(const QString& s, const QVariantList& p = {}) : sql(s), params(p) {}
    SqlStatement(const char* s, const QVariantList& p = {}) : sql(QString::fromUtf8(s)), params(p) {}
};

// One entry of a connection's error list.
struct AdoErrorStruct {
    QString description;
    QString sqlState;
    int native = 0;
    QString source;
};

// Content of a long-binary column: the bytes (mode 1) or a decoded bitmap (other modes).
struct BlobStruct {
    QByteArray bytes;
    QImage image;
};

// Native error numbers the start-up classifies failed connections by.
constexpr int kNativeServerUnreachable = 6;
constexpr int kNativeLoginRefused = 18456;

// Date-time value 0 of the legacy date type (days since 1899-12-30): 1899-12-30 00:00:00.
QDateTime AdoZeroDate();
