#pragma once

#include <QString>

// A user's text searched for inside a column with LIKE: the wildcards it holds are matched as themselves.
// Use as "... LIKE ?" + LikeEscapeClause() with LikeContains(text) bound.
inline QString LikeContains(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

inline QString LikeEscapeClause() {
    return QStringLiteral(" ESCAPE '!'");
}
