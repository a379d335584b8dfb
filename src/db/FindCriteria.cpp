/*
 * Parses one "column op value" criterion into its column, its operator and a literal that is text,
 * a number or a date, then tests field values against it. Parse has to run before Matches. Matches
 * chooses a date, numeric or text comparison from the kind of literal and the type of the value.
 * Every ordered comparison ends in Compare, which turns a three-way order into the operator's
 * answer.
 */
#include "db/FindCriteria.h"

#include "db/FieldConvert.h"

#include <QRegularExpression>

// The column is either bracketed or a run with no spaces or comparison signs. "<>" is listed
// before "<" in the operator alternation, so "a<>1" is read as not-equal.
bool CFindCriteria::Parse(const QString& criteria) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\[[^\\]]+\\]|[^\\s=<>!]+)\\s*(<>|!=|<=|>=|=|<|>|\\bLIKE\\b)\\s*(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(criteria);
    if (!m.hasMatch())
        return false;
    m_column = m.captured(1);
    // "[Order Date]" gives the column Order Date.
    if (m_column.startsWith('['))
        m_column = m_column.mid(1, m_column.size() - 2);
    const QString op = m.captured(2).toUpper();
    m_op = op == "="                  ? Op::Eq
           : op == "<>" || op == "!=" ? Op::Ne
           : op == "<"                ? Op::Lt
           : op == ">"                ? Op::Gt
           : op == "<="               ? Op::Le
           : op == ">="               ? Op::Ge
                                      : Op::Like;
    const QString value = m.captured(3);
    m_isNumber = false;
    m_isDate = false;
    // "'O''Brien'" gives the text O'Brien. The literal stays non-numeric here, though Matches may
    // still read it as a number for a numeric field.
    if (value.size() >= 2 && value.startsWith('\'') && value.endsWith('\'')) {
        m_text = value.mid(1, value.size() - 2);
        m_text.replace(QStringLiteral("''"), QStringLiteral("'"));
        return true;
    }
    // An unreadable date makes the whole criterion fail.
    if (value.size() >= 2 && value.startsWith('#') && value.endsWith('#')) {
        m_date = CFieldConvert::ToDateTime(value.mid(1, value.size() - 2));
        m_isDate = m_date.isValid();
        return m_isDate;
    }
    // A bare value must be a number. A bare number with LIKE is rejected.
    bool ok = false;
    m_number = value.toDouble(&ok);
    m_isNumber = ok;
    m_text = value;
    return ok && m_op != Op::Like;
}

// ORDER is negative when the field value sorts before the literal. LIKE is settled in Matches and
// never through this.
bool CFindCriteria::Compare(int order) const {
    switch (m_op) {
    case Op::Eq:
        return order == 0;
    case Op::Ne:
        return order != 0;
    case Op::Lt:
        return order < 0;
    case Op::Gt:
        return order > 0;
    case Op::Le:
        return order <= 0;
    case Op::Ge:
        return order >= 0;
    case Op::Like:
        return false;
    }
    return false;
}

bool CFindCriteria::Matches(const QVariant& value, int fieldType) const {
    // NULL matches nothing, not even "<>".
    if (!value.isValid() || value.isNull())
        return false;
    const int id = value.metaType().id();
    // Every type other than text, bytes, date-time or date counts as numeric here.
    const bool numericField = id != QMetaType::QString && id != QMetaType::QByteArray &&
                              id != QMetaType::QDateTime && id != QMetaType::QDate;
    if (m_isDate) {
        const QDateTime v = CFieldConvert::ToDateTime(value);
        return v.isValid() && Compare(v < m_date ? -1 : v > m_date ? 1 : 0);
    }
    // A quoted '12' still compares numerically against a numeric field holding 12.
    bool literalIsNumber = m_isNumber;
    double number = m_number;
    if (!literalIsNumber && numericField)
        number = m_text.trimmed().toDouble(&literalIsNumber);
    // Field 9 against literal 10 gives order -1, so "<" holds. As text, "9" would sort after "10".
    if (literalIsNumber && numericField && m_op != Op::Like) {
        const double v = CFieldConvert::ToDouble(value);
        return Compare(v < number ? -1 : v > number ? 1 : 0);
    }
    const QString text = CFieldConvert::ToText(value, fieldType);
    if (m_op == Op::Like) {
        // The literal is escaped so its characters match as themselves, and the escaped "*" then
        // becomes ".*". The match is anchored to the whole text, ignores case and lets "." cross
        // line breaks.
        QString pattern = QRegularExpression::escape(m_text);
        pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"))
            .replace(QStringLiteral("%"), QStringLiteral(".*"));
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
        return re.match(text).hasMatch();
    }
    // 'abc' = 'ABC' holds.
    return Compare(QString::compare(text, m_text, Qt::CaseInsensitive));
}
