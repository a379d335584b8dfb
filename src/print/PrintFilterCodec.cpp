/*
 * Turns a PrintQueryFilterStruct into compact JSON and back. Enums are written as names taken from
 * kScopes, kOps and kJobScopes by the enum's integer value and read back by searching the same
 * tables, so each table's order must match its enum. Decode builds into a local struct and assigns
 * the caller's filter only at the end, so any rejected field leaves it as it was. A magic string
 * and a version number turn away data of another kind or shape before any field is read.
 */
#include "print/PrintFilterCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const char* const kMagic = "pavlin-print-filter";
constexpr int kVersion = 1;
const char* const kScopes[] = {"none", "year", "month", "day", "range"};
const char* const kOps[] = {"=", "!=", "~", "!~", ">=", "<=", ".."};
const char* const kJobScopes[] = {"all", "batch", "pending", "printed", "own"};
// Cap on the users, hosts and conditions arrays accepted by Decode; a longer array is refused, not
// cut short.
constexpr int kMaxItems = 1000;

// Linear search of a name table; -1 when NAME is absent, which Decode treats as a failure.
template <size_t N> int indexOf(const char* const (&names)[N], const QString& name) {
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return -1;
}

// An invalid date is written as an empty string, which readDate reads back as a null date.
QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// A missing key or an empty string both give a null date and succeed; a non-string value, or text
// that does not parse as a real yyyy-MM-dd date, fails.
bool readDate(const QJsonObject& o, const char* key, QDate& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || (v.isString() && v.toString().isEmpty())) {
        out = QDate();
        return true;
    }
    if (!v.isString())
        return false;
    out = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
    return out.isValid();
}

// Text that would not survive being written back (a lone surrogate) is refused.
bool isText(const QJsonValue& v) {
    return v.isString() && v.toString().isValidUtf16();
}

// A missing value leaves OUT as it was; one element that is not valid text fails the whole read.
bool readStrings(const QJsonValue& v, QStringList& out) {
    if (v.isUndefined())
        return true;
    if (!v.isArray() || v.toArray().size() > kMaxItems)
        return false;
    for (const QJsonValue& item : v.toArray()) {
        if (!isText(item))
            return false;
        out << item.toString();
    }
    return true;
}
} // namespace

namespace PrintFilterCodec {

QByteArray Encode(const PrintQueryFilterStruct& f) {
    QJsonObject o;
    o["magic"] = QLatin1String(kMagic);
    o["version"] = kVersion;
    o["scope"] = QLatin1String(kScopes[int(f.scope)]);
    o["from"] = dateText(f.from);
    o["to"] = dateText(f.to);
    QJsonArray users;
    for (int u : f.userIds)
        users << u;
    o["users"] = users;
    o["hosts"] = QJsonArray::fromStringList(f.hosts);
    o["voided"] = f.includeVoided;
    QJsonArray conditions;
    for (const PrintConditionStruct& c : f.conditions) {
        QJsonObject j;
        j["part"] = c.partName;
        j["subTable"] = c.subTableName;
        j["op"] = QLatin1String(kOps[int(c.op)]);
        j["value1"] = c.value1;
        j["value2"] = c.value2;
        conditions << j;
    }
    o["conditions"] = conditions;
    o["sort"] = f.sortKey;
    o["descending"] = f.sortDescending;
    o["jobScope"] = QLatin1String(kJobScopes[int(f.jobScope)]);
    o["jobUser"] = f.jobUserId;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool Decode(const QByteArray& bytes, PrintQueryFilterStruct& filter, QString* error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, QStringLiteral("保存的过滤条件无法读取。"));
    const QJsonObject o = doc.object();
    if (o.value("magic").toString() != QLatin1String(kMagic))
        return fail(error, QStringLiteral("保存的过滤条件无法读取。"));
    if (o.value("version").toInt(-1) != kVersion)
        return fail(error, QStringLiteral("保存的过滤条件来自其他版本，无法读取。"));
    PrintQueryFilterStruct f;
    // A missing scope defaults to "none" and a missing jobScope to "all"; an unknown name gives -1
    // and fails.
    const int scope = indexOf(kScopes, o.value("scope").toString(QStringLiteral("none")));
    const int jobScope = indexOf(kJobScopes, o.value("jobScope").toString(QStringLiteral("all")));
    if (scope < 0 || jobScope < 0 || !readDate(o, "from", f.from) || !readDate(o, "to", f.to))
        return fail(error, QStringLiteral("保存的过滤条件的时间范围无效。"));
    f.scope = PrintTimeScope(scope);
    f.jobScope = PrintJobScope(jobScope);
    const bool needsFrom = f.scope != PrintTimeScope::None;
    const bool needsTo = f.scope == PrintTimeScope::Range;
    // Every scope but None needs a valid FROM, and Range also needs a TO not before FROM; for
    // example scope "month" with an empty from fails, while TO is ignored outside Range.
    if ((needsFrom && !f.from.isValid()) || (needsTo && (!f.to.isValid() || f.to < f.from)))
        return fail(error, QStringLiteral("保存的过滤条件的时间范围无效。"));
    const QJsonValue users = o.value("users");
    if (!users.isUndefined()) {
        if (!users.isArray() || users.toArray().size() > kMaxItems)
            return fail(error, QStringLiteral("保存的过滤条件的操作员无效。"));
        for (const QJsonValue& u : users.toArray()) {
            const double d = u.toDouble(-1);
            // Each user ID must be a whole JSON number in 0..2147483647: 3.5 fails because
            // qint64(3.5) is 3, and a non-number reads as -1 and fails too.
            if (!u.isDouble() || d < 0 || d > 2147483647 || d != qint64(d))
                return fail(error, QStringLiteral("保存的过滤条件的操作员无效。"));
            f.userIds << int(d);
        }
    }
    if (!readStrings(o.value("hosts"), f.hosts))
        return fail(error, QStringLiteral("保存的过滤条件的站点无效。"));
    const QJsonValue conditions = o.value("conditions");
    if (!conditions.isUndefined() && (!conditions.isArray() || conditions.toArray().size() > kMaxItems))
        return fail(error, QStringLiteral("保存的过滤条件的部件条件无效。"));
    // A missing conditions value converts to an empty array, so the loop adds nothing.
    for (const QJsonValue& v : conditions.toArray()) {
        const QJsonObject j = v.toObject();
        PrintConditionStruct c;
        const int op = indexOf(kOps, j.value("op").toString());
        // The optional text fields are tested after conversion, so a missing one counts as empty
        // text; part must be a real non-empty string, and a non-object element converts to an
        // empty object that the isObject test refuses.
        const bool texts = isText(j.value("part")) && isText(j.value("subTable").toString()) &&
                           isText(j.value("value1").toString()) && isText(j.value("value2").toString());
        if (!v.isObject() || op < 0 || !texts || j.value("part").toString().isEmpty())
            return fail(error, QStringLiteral("保存的过滤条件的部件条件无效。"));
        c.op = PrintConditionOp(op);
        c.partName = j.value("part").toString();
        c.subTableName = j.value("subTable").toString();
        c.value1 = j.value("value1").toString();
        c.value2 = j.value("value2").toString();
        f.conditions << c;
    }
    f.includeVoided = o.value("voided").toBool(false);
    if (!isText(o.value("sort").toString()))
        return fail(error, QStringLiteral("保存的过滤条件无法读取。"));
    f.sortKey = o.value("sort").toString();
    f.sortDescending = o.value("descending").toBool(false);
    // A missing or non-numeric jobUser reads as 0; a negative value or one beyond int range fails.
    const double jobUser = o.value("jobUser").toDouble(0);
    if (jobUser < 0 || jobUser > 2147483647)
        return fail(error, QStringLiteral("保存的过滤条件无法读取。"));
    f.jobUserId = int(jobUser);
    // The caller's filter changes only here, after every check has passed.
    filter = f;
    return true;
}

} // namespace PrintFilterCodec
