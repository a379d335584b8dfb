/*
 * Converts bill documents to and from JSON text. Write emits format, version, the bill header and
 * one object per part; optional fields that are unset or false are omitted, and properties are
 * included only when stored. Read checks the size, JSON syntax, format magic and version, then
 * passes version 1 to CReaderV1. CReaderV1 validates every field and builds a local document, and
 * the caller's document is replaced only when all checks pass. SaveFile and LoadFile add file I/O.
 * Errors are Chinese messages prefixed with where the problem was found.
 */
#include "BillFileFormat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <cmath>

namespace {

QString ColorText(const QColor& c) {
    // Opaque colours are written as #rrggbb and others as #aarrggbb, so alpha survives the file.
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

QJsonValue ToJson(const BillPropertyDef& def, const QVariant& v) {
    switch (def.kind) {
    case BillPropertyDef::Bool:
        return v.toBool();
    case BillPropertyDef::Int:
    case BillPropertyDef::Choice:
        return v.toInt();
    case BillPropertyDef::Double:
        return v.toDouble();
    case BillPropertyDef::Color:
        return ColorText(v.value<QColor>());
    case BillPropertyDef::TextList:
        return QJsonArray::fromStringList(v.toStringList());
    case BillPropertyDef::Bytes:
        // Bytes are stored as base64 text, and FromJson decodes them again.
        return QString::fromLatin1(v.toByteArray().toBase64());
    case BillPropertyDef::Text:
        return v.toString();
    }
    return {};
}

// A JSON value as the variant the property table expects; Bytes come as base64 text.
bool FromJson(const BillPropertyDef& def, const QJsonValue& j, QVariant* out) {
    QVariant in = j.toVariant();
    if (def.kind == BillPropertyDef::Bytes) {
        if (!j.isString())
            return false;
        const auto r =
            QByteArray::fromBase64Encoding(j.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return false;
        in = *r;
    }
    // The final type check and conversion are left to the property table.
    return CBillPropertyTable::Coerce(def, in, out);
}

class CReaderV1 {
public:
    bool Read(const QJsonObject& root, CBillDocument* doc) {
        const QJsonValue billValue = root.value("bill");
        if (!billValue.isObject())
            return Fail("缺少模板信息（bill）");
        if (!ReadBill(billValue.toObject(), doc))
            return false;
        const QJsonValue partsValue = root.value("parts");
        if (!partsValue.isArray())
            return Fail("缺少部件列表（parts）");
        const QJsonArray parts = partsValue.toArray();
        if (parts.size() > CBillFileFormat::kMaxParts)
            return Fail("部件过多");
        // Names must be unique across the file. InsertPart rejects repeated ids and appends in
        // file order, which becomes the drawing order.
        QSet<QString> names;
        for (int i = 0; i < parts.size(); ++i) {
            // Later errors carry this prefix, and ReadPart appends the part's name, so a message
            // reads 部件 3:, then the name, then the problem.
            m_where = QStringLiteral("部件 %1: ").arg(i + 1);
            if (!parts[i].isObject())
                return Fail("不是对象");
            CBillPart part;
            if (!ReadPart(parts[i].toObject(), &part))
                return false;
            if (names.contains(part.Name()))
                return Fail(QStringLiteral("部件名称重复: %1").arg(part.Name()));
            names.insert(part.Name());
            if (!doc->InsertPart(part))
                return Fail(QStringLiteral("部件编号无效或重复: %1").arg(part.Id()));
        }
        return true;
    }

    QString error;

private:
    bool Fail(const QString& what) {
        error = m_where + what;
        return false;
    }

    bool Int(const QJsonObject& o, const char* key, int lo, int hi, int* out) {
        const QJsonValue v = o.value(key);
        // A missing or non-numeric value reads as NaN and fails. A fraction such as 1.5 fails the
        // floor test. The message gives the allowed range.
        const double d = v.toDouble(NAN);
        if (!v.isDouble() || d != std::floor(d) || d < lo || d > hi)
            return Fail(QStringLiteral("%1 应为 %2 到 %3 之间的整数").arg(key).arg(lo).arg(hi));
        *out = static_cast<int>(d);
        return true;
    }

    bool String(const QJsonObject& o, const char* key, QString* out, bool optional = false) {
        const QJsonValue v = o.value(key);
        // An absent optional key keeps the caller's default. A key that is present with another
        // type, null included, is an error.
        if (optional && v.isUndefined())
            return true;
        if (!v.isString())
            return Fail(QStringLiteral("%1 应为文字").arg(key));
        *out = v.toString();
        return true;
    }

    bool ReadBill(const QJsonObject& b, CBillDocument* doc) {
        m_where = QStringLiteral("bill: ");
        if (!String(b, "id", &doc->billId) || !String(b, "name", &doc->billName) ||
            !Int(b, "width", 1, CBillFileFormat::kMaxCoord, &doc->width) ||
            !Int(b, "height", 1, CBillFileFormat::kMaxCoord, &doc->height))
            return false;
        // backColor is white when the key is absent.
        QString color = QStringLiteral("#ffffff");
        if (!String(b, "backColor", &color, true) || !String(b, "backImagePath", &doc->backImagePath, true))
            return false;
        if (!QColor::isValidColorName(color))
            return Fail("backColor 不是颜色");
        doc->backColor = QColor::fromRgba(QColor::fromString(color).rgba());
        QString image;
        if (!String(b, "backImage", &image, true))
            return false;
        const auto bytes =
            QByteArray::fromBase64Encoding(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return Fail("backImage 不是 base64");
        doc->backImage = *bytes;
        return true;
    }

    bool ReadPart(const QJsonObject& o, CBillPart* part) {
        int id = 0, type = 0;
        QString name;
        // Ids run from 1 to 2^30, and the type must lie within the part-type range.
        if (!Int(o, "id", 1, 1 << 30, &id) || !Int(o, "type", 0, PartTypeCount - 1, &type) ||
            !String(o, "name", &name))
            return false;
        if (name.trimmed().isEmpty())
            return Fail("部件名称为空");
        m_where += name + ": ";
        const QJsonValue rv = o.value("rect");
        // rect must hold exactly four integers. Unlike width and height, they may be negative,
        // within ±kMaxCoord.
        if (!rv.isArray() || rv.toArray().size() != 4)
            return Fail("rect 应为 [left, top, right, bottom]");
        int c[4];
        const QJsonArray ra = rv.toArray();
        for (int i = 0; i < 4; ++i) {
            const double d = ra[i].toDouble(NAN);
            if (!ra[i].isDouble() || d != std::floor(d) || std::fabs(d) > CBillFileFormat::kMaxCoord)
                return Fail("rect 坐标无效");
            c[i] = static_cast<int>(d);
        }
        *part = CBillPart(id, type, name, {c[0], c[1], c[2], c[3]});
        const QJsonValue locked = o.value("locked");
        // locked is optional and reads as false when absent.
        if (!locked.isUndefined() && !locked.isBool())
            return Fail("locked 应为 true 或 false");
        part->SetLocked(locked.toBool());
        const QJsonValue props = o.value("props");
        if (props.isUndefined())
            return true;
        if (!props.isObject())
            return Fail("props 应为对象");
        const QJsonObject po = props.toObject();
        for (auto it = po.begin(); it != po.end(); ++it) {
            QString key = it.key();
            const BillPropertyDef* def = CBillPropertyTable::Find(type, key);
            // A property that the type does not define rejects the whole file rather than being
            // skipped.
            if (!def)
                return Fail(QStringLiteral("此类部件没有属性 %1").arg(key));
            QJsonValue v = it.value();
            // The host-name system value was once written as 4.
            if (key == "systemValue" && v.toInt(-1) == 4)
                v = CBillPropertyTable::kSysHostName;
            QVariant value;
            // Both the JSON conversion and the part's own SetValue must accept the value.
            if (!FromJson(*def, v, &value) || !part->SetValue(key, value))
                return Fail(QStringLiteral("属性 %1 的值无效").arg(key));
        }
        return true;
    }

    QString m_where;
};

} // namespace

QByteArray CBillFileFormat::Write(const CBillDocument& doc) {
    QJsonObject bill{{"id", doc.billId},
                     {"name", doc.billName},
                     {"width", doc.width},
                     {"height", doc.height},
                     {"backColor", ColorText(doc.backColor)}};
    if (!doc.backImage.isEmpty())
        bill.insert("backImage", QString::fromLatin1(doc.backImage.toBase64()));
    if (!doc.backImagePath.isEmpty())
        bill.insert("backImagePath", doc.backImagePath);
    QJsonArray parts;
    for (const CBillPart& p : doc.Parts()) {
        const BillRect& r = p.Rect();
        QJsonObject o{{"id", p.Id()},
                      {"type", p.Type()},
                      {"name", p.Name()},
                      {"rect", QJsonArray{r.left, r.top, r.right, r.bottom}}};
        // locked is written only when true, which matches the reader's default of false.
        if (p.Locked())
            o.insert("locked", true);
        QJsonObject props;
        // Table order, so files diff well.
        for (const BillPropertyDef& def : CBillPropertyTable::Properties(p.Type()))
            if (p.StoredValues().contains(def.key))
                props.insert(def.key, ToJson(def, p.StoredValues().value(def.key)));
        if (!props.isEmpty())
            o.insert("props", props);
        parts.append(o);
    }
    const QJsonObject root{{"format", kMagic}, {"version", kVersion}, {"bill", bill}, {"parts", parts}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool CBillFileFormat::Read(const QByteArray& bytes, CBillDocument* doc, QString* error) {
    auto fail = [error](const QString& what) {
        if (error)
            *error = QStringLiteral("票据模板文件无效：") + what;
        return false;
    };
    // The size is checked before parsing, so oversized input is never parsed.
    if (bytes.size() > kMaxBytes)
        return fail("文件过大");
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (json.isNull())
        return fail(
            QStringLiteral("不是 JSON（%1，位置 %2）").arg(parseError.errorString()).arg(parseError.offset));
    if (!json.isObject())
        return fail("不是 JSON 对象");
    const QJsonObject root = json.object();
    if (root.value("format").toString() != QLatin1String(kMagic))
        return fail("不是票据模板（format 不符）");
    const QJsonValue version = root.value("version");
    if (!version.isDouble())
        return fail("缺少版本号");
    CBillDocument loaded;
    // toInt gives -1 for a number that is not whole, so a version such as 1.5 is reported as
    // unsupported.
    switch (version.toInt(-1)) {
    case 1: {
        CReaderV1 reader;
        if (!reader.Read(root, &loaded))
            return fail(reader.error);
        break;
    }
    default:
        return fail(QStringLiteral("不支持的版本 %1").arg(version.toDouble()));
    }
    *doc = loaded;
    return true;
}

bool CBillFileFormat::SaveFile(const CBillDocument& doc, const QString& path, QString* error) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(Write(doc)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool CBillFileFormat::LoadFile(const QString& path, CBillDocument* doc, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    // Checking before readAll keeps an oversized file out of memory. Read checks again for direct
    // byte input.
    if (file.size() > kMaxBytes) {
        if (error)
            *error = QStringLiteral("票据模板文件无效：文件过大");
        return false;
    }
    return Read(file.readAll(), doc, error);
}
