#pragma once

#include <QString>
#include <QVariant>

// One parameter of a stored-procedure command: name, data type (200 = variable-length text), direction
// (1 = input), size and value.
class CAdoParameter {
public:
    CAdoParameter() = default;
    CAdoParameter(const QString& name, int type, int direction, int size, const QVariant& value = QVariant())
        : m_name(name), m_type(type), m_direction(direction), m_size(size), m_value(value) {}
    QString Name() const { return m_name; }
    int Type() const { return m_type; }
    int Direction() const { return m_direction; }
    int Size() const { return m_size; }
    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value) { m_value = value; }

private:
    QString m_name;
    int m_type = 200;
    int m_direction = 1;
    int m_size = 0;
    QVariant m_value;
};
