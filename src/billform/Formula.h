#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A part's custom formula ("自定义公式"): arithmetic over part names and decimal numbers with + - * / and
// parentheses. Part names may hold none of those characters, so any other run of characters between them is
// a name (blanks around it dropped) unless it is a number. Arithmetic is exact: values are rational numbers
// until the result is written out.
class CFormula {
public:
    enum Status { Ok, Empty, NotANumber, DivisionByZero };
    struct Result {
        Status status = Empty;
        QString value; // set when status is Ok
    };
    // Results that do not end within this many decimals are rounded half up to it.
    static constexpr int kMaxDecimals = 20;
    static constexpr int kMaxLength = 4000;
    static constexpr int kMaxDepth = 100;

    // Parses TEXT; a blank text gives an empty formula. On a syntax error: nullopt and the reason in ERROR.
    static std::optional<CFormula> Parse(const QString& text, QString* error = nullptr);

    bool IsEmpty() const { return m_root < 0; }
    // A formula that is one name only copies that part's value as it stands (a date, a note number, an amount
    // for its words); arithmetic reads every operand as a number.
    bool IsReference() const;
    // The names it reads, in order of first use.
    QStringList Names() const;
    // True when a divisor holds no name and is zero: the formula can never be computed.
    bool DividesByConstantZero() const;

    // VALUE_OF gives a named part's value. An empty operand gives Empty, one that is not a number NotANumber.
    Result Evaluate(const std::function<QString(const QString&)>& valueOf) const;

private:
    struct Node {
        enum Kind { Number, Name, Negate, Add, Subtract, Multiply, Divide } kind = Number;
        QString text; // the number's digits or the name
        int left = -1;
        int right = -1;
    };
    class Parser;
    class Evaluator;

    std::vector<Node> m_nodes;
    int m_root = -1;
};
