#pragma once

#include "BillPropertyTable.h"

#include "BillTypes.h"
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>

// One part of a template. Properties are held by key and checked against CBillPropertyTable, so a part
// never holds a value its type does not define.
class CBillPart {
public:
    CBillPart() = default;
    CBillPart(int id, int type, const QString& name, const BillRect& rect);

    int Id() const { return m_id; }
    int Type() const { return m_type; }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // Rectangle in 0.1 mm, normalised (left <= right, top <= bottom) except for lines, whose corners
    // give the direction.
    const BillRect& Rect() const { return m_rect; }
    void SetRect(const BillRect& rect) { m_rect = rect; }
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    // Property value, or the table's default when never set.
    QVariant Value(const QString& key) const;
    bool SetValue(const QString& key, const QVariant& value);
    bool HasProperty(const QString& key) const;
    // Only the values that differ from the defaults (what the file stores).
    const QVariantMap& StoredValues() const { return m_values; }

    bool Bool(const QString& key) const { return Value(key).toBool(); }
    int Int(const QString& key) const { return Value(key).toInt(); }
    double Double(const QString& key) const { return Value(key).toDouble(); }
    QString Text(const QString& key) const { return Value(key).toString(); }
    QColor Color(const QString& key) const { return Value(key).value<QColor>(); }
    QFont Font() const;

    // The value a filling user sees and edits ("text" for every value-bearing type).
    QString PartText() const { return Text(QStringLiteral("text")); }
    bool SetPartText(const QString& text);

    bool operator==(const CBillPart& other) const;

private:
    int m_id = 0;
    int m_type = 0;
    QString m_name;
    BillRect m_rect;
    bool m_locked = false;
    QVariantMap m_values;
};
