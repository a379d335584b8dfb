/*
 * Holds one template part's geometry, lock flag and a sparse map of property values. Every read
 * and write of a value goes through CBillPropertyTable, which supplies the definitions, defaults
 * and coercion for the part's type.
 */
#include "BillPart.h"

CBillPart::CBillPart(int id, int type, const QString& name, const BillRect& rect)
    : m_id(id), m_type(type), m_name(name), m_rect(rect) {}

QVariant CBillPart::Value(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd())
        return *it;
    const BillPropertyDef* def = CBillPropertyTable::Find(m_type, key);
    // Keys the type does not define yield an invalid QVariant, which the typed getters turn into
    // false, 0 or an empty string.
    return def ? def->defaultValue : QVariant();
}

bool CBillPart::SetValue(const QString& key, const QVariant& value) {
    const BillPropertyDef* def = CBillPropertyTable::Find(m_type, key);
    QVariant v;
    if (!def || !CBillPropertyTable::Coerce(*def, value, &v))
        return false;
    // Storing a value equal to the default removes the key, so m_values only ever holds
    // differences and two parts with the same effective values compare equal in operator==.
    if (v == def->defaultValue)
        m_values.remove(key);
    else
        m_values.insert(key, v);
    return true;
}

bool CBillPart::HasProperty(const QString& key) const {
    return CBillPropertyTable::Find(m_type, key) != nullptr;
}

QFont CBillPart::Font() const {
    // Parts without font properties (bar codes) still draw their text in the default font.
    const bool own = HasProperty(QStringLiteral("fontSize"));
    QFont f(own ? Text(QStringLiteral("fontFamily")) : CBillPropertyTable::DefaultFontFamily());
    f.setPointSizeF(own ? Double(QStringLiteral("fontSize")) : 10.5);
    f.setBold(Bool(QStringLiteral("fontBold")));
    f.setItalic(Bool(QStringLiteral("fontItalic")));
    f.setUnderline(Bool(QStringLiteral("fontUnderline")));
    return f;
}

bool CBillPart::SetPartText(const QString& text) {
    if (!HasProperty(QStringLiteral("text")))
        return false;
    return SetValue(QStringLiteral("text"), text);
}

bool CBillPart::operator==(const CBillPart& other) const {
    return m_id == other.m_id && m_type == other.m_type && m_name == other.m_name && m_rect == other.m_rect &&
           m_locked == other.m_locked && m_values == other.m_values;
}
