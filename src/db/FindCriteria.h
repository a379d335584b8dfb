#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// A criterion of the recordset's Find: "Column op value" with op one of = <> < > <= >= LIKE, the value a
// number, a text in single quotes ('' for a quote) or a date between # signs. Text compares ignore letter
// case; LIKE takes * or % as wildcards.
class CFindCriteria {
public:
    // False when the text is not such a criterion.
    bool Parse(const QString& criteria);
    const QString& Column() const { return m_column; }
    bool Matches(const QVariant& value, int fieldType) const;

private:
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };
    bool Compare(int order) const;

    QString m_column;
    Op m_op = Op::Eq;
    QString m_text;
    bool m_isNumber = false;
    double m_number = 0;
    bool m_isDate = false;
    QDateTime m_date;
};
