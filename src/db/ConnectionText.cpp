/*
 * Builds, parses and masks the "key=value;" connection text, and answers what the connection's
 * server field means. Build writes the fields with quoted values; splitPairs undoes that quoting,
 * and Parse maps known keys back to fields. The server field decides the engine (embedded for
 * "(local)") and carries the host and an optional port.
 */
#include "db/ConnectionText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Values holding a separator, a quote or outer blanks are double-quoted with inner quotes doubled.
QString quoteValue(const QString& value) {
    // Example: the value "a;b" becomes "\"a;b\"", and ab"c becomes "\"ab\"\"c\"". Outer blanks
    // force quotes because unquoted values are trimmed when parsed.
    const bool plain = !value.contains(';') && !value.contains('"') && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// Splits "k=v; k2="v;2"" into key/value pairs, honouring double-quoted values.
QList<QPair<QString, QString>> splitPairs(const QString& text) {
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf('=', i);
        // Text with no further '=' ends the parse, so a trailing fragment without one is dropped.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text[j] == ' ')
            ++j;
        QString value;
        if (j < n && text[j] == '"') {
            ++j;
            while (j < n) {
                if (text[j] == '"') {
                    // A doubled quote inside quotes is one literal quote. Example: PWD="a;""b"
                    // yields the value a;"b.
                    if (j + 1 < n && text[j + 1] == '"') {
                        value += '"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            // Anything between the closing quote and the next ';' is skipped.
            const int semi = text.indexOf(';', j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = text.indexOf(';', j);
            const int end = semi < 0 ? n : semi;
            // Unquoted values run to the next ';' and are trimmed, so an '=' inside a value is
            // kept.
            value = text.mid(j, end - j).trimmed();
            i = end + 1;
        }
        pairs.append({key, value});
    }
    return pairs;
}

} // namespace

bool IsEmbeddedServer(const QString& server) {
    return server.trimmed().compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0;
}

bool IsValidDatabaseName(const QString& name) {
    // The 63 limit counts UTF-8 bytes, so a name of 32 two-byte letters (64 bytes) is refused.
    if (name.isEmpty() || name.toUtf8().size() > 63 || name.startsWith('.'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.'))
            return false;
    }
    // Single dots are allowed inside a name, but no leading dot and no two dots in a row.
    return !name.contains(QStringLiteral(".."));
}

DbEngine ConnectionTextStruct::Engine() const {
    return IsEmbeddedServer(server) ? DbEngine::Sqlite : DbEngine::Postgres;
}

QString ConnectionTextStruct::Host() const {
    const QString s = server.trimmed();
    // Either ':' or ',' separates the port: "db1:5433" and "db1,5433" both give host db1 and port
    // 5433.
    const int sep = s.indexOf(QRegularExpression(QStringLiteral("[:,]")));
    return sep < 0 ? s : s.left(sep).trimmed();
}

int ConnectionTextStruct::Port() const {
    const QString s = server.trimmed();
    const int sep = s.indexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (sep < 0)
        return 5432;
    bool ok = false;
    const int port = s.mid(sep + 1).trimmed().toInt(&ok);
    // Without a separator, or with a non-number or out-of-range port, 5432 is used.
    return ok && port > 0 && port < 65536 ? port : 5432;
}

QString ConnectionTextStruct::Build() const {
    // The password goes into the text as it is; Masked is the form meant for display.
    QString text = QStringLiteral("Provider=SQLOLEDB.1; Data Source=") + quoteValue(server) +
                   QStringLiteral("; Initial Catalog=") + quoteValue(database) +
                   QStringLiteral("; User ID=") + quoteValue(user) + QStringLiteral("; PWD=") +
                   quoteValue(password);
    if (integrated)
        text += QStringLiteral(";Integrated Security=SSPI;Persist Security Info=False");
    return text;
}

QString ConnectionTextStruct::Masked() const {
    ConnectionTextStruct masked = *this;
    // An empty password stays empty, so the masked text still shows that none was set.
    masked.password = password.isEmpty() ? QString() : QStringLiteral("******");
    return masked.Build();
}

ConnectionTextStruct ConnectionTextStruct::Parse(const QString& text) {
    ConnectionTextStruct info;
    for (const auto& [key, value] : splitPairs(text)) {
        // Keys are matched without letter case, keys not listed are skipped, and a key given twice
        // keeps its last value.
        const QString k = key.toLower();
        if (k == "data source" || k == "server")
            info.server = value;
        else if (k == "initial catalog" || k == "database")
            info.database = value;
        else if (k == "user id" || k == "uid")
            info.user = value;
        else if (k == "pwd" || k == "password")
            info.password = value;
        else if (k == "integrated security")
            info.integrated = value.compare("SSPI", Qt::CaseInsensitive) == 0 ||
                              value.compare("true", Qt::CaseInsensitive) == 0;
    }
    return info;
}
