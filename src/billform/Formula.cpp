/*
 * Parses formula text into a flat list of nodes and evaluates it exactly with GMP rationals.
 * Parser splits the text on the six operator characters, then descends from Expression through
 * Term and Unary to Primary, appending each node to the CFormula's m_nodes after its children and
 * finally setting m_root. Evaluator walks the nodes from a root, asks a caller-supplied function
 * for each name's text, turns that text into a rational with ValueNumber, and ToText prints the
 * result. Names, DividesByConstantZero and Evaluate all read the node list that Parse built.
 */
#include "Formula.h"

#include "Decimal.h"

#include <QRegularExpression>
#include <gmpxx.h>

namespace {
bool IsOperator(QChar c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

bool IsNumber(const QString& atom) {
    // Accepts "12", "12.", "12.5" and ".5" but not "." or a signed number; signs reach the parser
    // as unary operators.
    static const QRegularExpression number(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return number.match(atom).hasMatch();
}

mpz_class PowerOfTen(int n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
    return p;
}

// Digits with an optional point (no sign) as an exact rational.
mpq_class FromDigits(const QString& text) {
    // For "12.50": whole "12", frac "50", digits "1250", over 10^2, so 1250/100, which
    // canonicalises to 25/2. If there are no digits on either side, the value becomes 0.
    const int point = text.indexOf('.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString frac = point < 0 ? QString() : text.mid(point + 1);
    const QString digits = (whole + frac).isEmpty() ? QStringLiteral("0") : whole + frac;
    mpq_class q(mpz_class(digits.toStdString(), 10), PowerOfTen(int(frac.size())));
    q.canonicalize();
    return q;
}

// Exact decimal text of Q, or rounded half up at kMaxDecimals when it does not end before.
QString ToText(const mpq_class& q) {
    const bool negative = sgn(q) < 0;
    const mpq_class a = abs(q);
    int places = 0;
    mpz_class scaled;
    // Looks for the fewest places that make a*10^places whole. For 5/4: places 0 gives 5/4, 1
    // gives 25/2, 2 gives 125. If none is found by kMaxDecimals, it adds 1/2 and floors, which
    // rounds half up.
    for (;; ++places) {
        const mpq_class t = a * mpq_class(PowerOfTen(places));
        if (t.get_den() == 1) {
            scaled = t.get_num();
            break;
        }
        if (places == CFormula::kMaxDecimals) {
            const mpq_class half = t + mpq_class(1, 2);
            mpz_fdiv_q(scaled.get_mpz_t(), half.get_num_mpz_t(), half.get_den_mpz_t());
            break;
        }
    }
    QString digits = QString::fromStdString(scaled.get_str(10));
    if (places > 0) {
        // Padding puts a digit before the point: scaled 5 with places 2 becomes "005", then
        // "0.05". Trailing zeros can only come from the rounding branch.
        digits = digits.rightJustified(places + 1, '0');
        digits.insert(digits.size() - places, '.');
        while (digits.endsWith('0'))
            digits.chop(1);
        if (digits.endsWith('.'))
            digits.chop(1);
    }
    // A small negative value that rounds to zero prints as "0", not "-0".
    return (negative && digits != QLatin1String("0") ? QStringLiteral("-") : QString()) + digits;
}

// A part's value as a number: the forms a cashier types (a currency sign, thousands separators, blanks).
std::optional<mpq_class> ValueNumber(QString value) {
    // Blanks, commas and yen signs are removed before parsing, so "¥1,234.50" becomes "1234.50".
    value.remove(QRegularExpression(QStringLiteral("[\\s,¥￥]")));
    const std::optional<CDecimal> d = CDecimal::Parse(value);
    if (!d)
        return std::nullopt;
    const QString digits =
        d->FracDigits().isEmpty() ? d->IntDigits() : d->IntDigits() + '.' + d->FracDigits();
    const mpq_class q = FromDigits(digits);
    return d->Negative() ? mpq_class(-q) : q;
}
} // namespace

class CFormula::Parser {
public:
    Parser(const QString& text, CFormula* out) : m_out(out) { Tokenise(text); }

    bool Run(QString* error) {
        // Blank text parses as success, and m_root is left as it was.
        if (m_tokens.isEmpty())
            return true;
        const int root = Expression(0);
        // Tokens left after a complete expression are an error. A leftover ")" gets the bracket
        // message; any other leftover token gets a message that names it.
        if (root >= 0 && m_pos < m_tokens.size())
            Fail(m_tokens[m_pos] == QLatin1String(")") ? QStringLiteral("括号不配对")
                                                       : QStringLiteral("多余的“%1”").arg(m_tokens[m_pos]));
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return false;
        }
        m_out->m_root = root;
        return true;
    }

private:
    // Each operator is its own token, and the text between operators is trimmed into one atom.
    // "price*(qty+1)" becomes price, *, (, qty, +, 1, ). A blank inside a name stays part of that
    // name.
    void Tokenise(const QString& text) {
        QString atom;
        auto flush = [&] {
            if (!atom.trimmed().isEmpty())
                m_tokens << atom.trimmed();
            atom.clear();
        };
        for (QChar c : text) {
            if (IsOperator(c)) {
                flush();
                m_tokens << QString(c);
            } else {
                atom += c;
            }
        }
        flush();
    }

    // Only the first message is kept, because later failures follow from it.
    bool Fail(const QString& why) {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }
    QString Peek() const { return m_pos < m_tokens.size() ? m_tokens[m_pos] : QString(); }
    // Nodes go in after their children, and the returned index is what parents store. A failed
    // branch yields -1 instead of an index.
    int Add(Node::Kind kind, const QString& text, int left = -1, int right = -1) {
        m_out->m_nodes.push_back({kind, text, left, right});
        return int(m_out->m_nodes.size()) - 1;
    }

    // Builds left-associative nodes, so "a-b-c" is (a-b)-c. A -1 from either side stops the loop
    // and propagates.
    int Expression(int depth) {
        int left = Term(depth);
        while (left >= 0 && (Peek() == QLatin1String("+") || Peek() == QLatin1String("-"))) {
            const Node::Kind kind = m_tokens[m_pos++] == QLatin1String("+") ? Node::Add : Node::Subtract;
            const int right = Term(depth);
            left = right < 0 ? -1 : Add(kind, {}, left, right);
        }
        return left;
    }

    int Term(int depth) {
        int left = Unary(depth);
        while (left >= 0 && (Peek() == QLatin1String("*") || Peek() == QLatin1String("/"))) {
            const Node::Kind kind = m_tokens[m_pos++] == QLatin1String("*") ? Node::Multiply : Node::Divide;
            const int right = Unary(depth);
            left = right < 0 ? -1 : Add(kind, {}, left, right);
        }
        return left;
    }

    int Unary(int depth) {
        // Depth grows only on "(" and on unary signs. This bounds recursion for inputs like "(((("
        // or "----".
        if (depth > kMaxDepth)
            return Fail(QStringLiteral("嵌套太深")), -1;
        if (Peek() == QLatin1String("+") || Peek() == QLatin1String("-")) {
            const bool negate = m_tokens[m_pos++] == QLatin1String("-");
            const int operand = Unary(depth + 1);
            // A unary plus adds no node; only minus adds Negate.
            return operand < 0 || !negate ? operand : Add(Node::Negate, {}, operand);
        }
        return Primary(depth);
    }

    int Primary(int depth) {
        const QString token = Peek();
        if (token.isEmpty())
            return Fail(QStringLiteral("缺少运算数")), -1;
        if (token == QLatin1String("(")) {
            ++m_pos;
            const int inner = Expression(depth + 1);
            if (inner < 0)
                return -1;
            if (Peek() != QLatin1String(")"))
                return Fail(QStringLiteral("括号不配对")), -1;
            ++m_pos;
            return inner;
        }
        // This is an operator where an operand belongs, such as the "*" in "a+*b" or the ")" in
        // "()".
        if (token.size() == 1 && IsOperator(token[0]))
            return Fail(QStringLiteral("“%1”前缺少运算数").arg(token)), -1;
        ++m_pos;
        // Any atom that is not a plain number is treated as a part name, including text like
        // "1.2.3".
        return Add(IsNumber(token) ? Node::Number : Node::Name, token);
    }

    CFormula* m_out;
    QStringList m_tokens;
    int m_pos = 0;
    QString m_error;
};

class CFormula::Evaluator {
public:
    Evaluator(const CFormula& f, const std::function<QString(const QString&)>* valueOf)
        : m_f(f), m_valueOf(valueOf) {}

    // nullopt with m_status set when the node cannot be computed (a name when no values are given).
    std::optional<mpq_class> Eval(int index) {
        const Node& n = m_f.m_nodes[size_t(index)];
        switch (n.kind) {
        case Node::Number:
            return FromDigits(n.text);
        case Node::Name:
            return NameValue(n.text);
        case Node::Negate: {
            const auto v = Eval(n.left);
            return v ? std::optional<mpq_class>(-*v) : std::nullopt;
        }
        default:
            break;
        }
        // Both operands are evaluated even when the left one fails. m_status keeps whichever
        // failure came first.
        const auto l = Eval(n.left);
        const auto r = Eval(n.right);
        if (!l || !r)
            return std::nullopt;
        switch (n.kind) {
        case Node::Add:
            return mpq_class(*l + *r);
        case Node::Subtract:
            return mpq_class(*l - *r);
        case Node::Multiply:
            return mpq_class(*l * *r);
        default:
            // This only catches a divisor that is exactly zero as a rational; the quotient is
            // exact otherwise.
            if (sgn(*r) == 0)
                return Stop(DivisionByZero);
            return mpq_class(*l / *r);
        }
    }

    Status m_status = Ok;

private:
    std::optional<mpq_class> Stop(Status status) {
        if (m_status == Ok)
            m_status = status;
        return std::nullopt;
    }
    std::optional<mpq_class> NameValue(const QString& name) {
        // DividesByConstantZero passes no value function, so every name stops evaluation as
        // NotANumber. A blank value gives Empty; text ValueNumber cannot read gives NotANumber.
        if (!m_valueOf)
            return Stop(NotANumber);
        const QString value = (*m_valueOf)(name);
        if (value.trimmed().isEmpty())
            return Stop(Empty);
        const auto number = ValueNumber(value);
        return number ? number : Stop(NotANumber);
    }

    const CFormula& m_f;
    const std::function<QString(const QString&)>* m_valueOf;
};

std::optional<CFormula> CFormula::Parse(const QString& text, QString* error) {
    // The length is checked before any tokenising or recursion.
    if (text.size() > kMaxLength) {
        if (error)
            *error = QStringLiteral("公式太长");
        return std::nullopt;
    }
    CFormula f;
    Parser parser(text, &f);
    if (!parser.Run(error))
        return std::nullopt;
    return f;
}

bool CFormula::IsReference() const {
    return m_root >= 0 && m_nodes[size_t(m_root)].kind == Node::Name;
}

QStringList CFormula::Names() const {
    QStringList names;
    for (const Node& n : m_nodes)
        if (n.kind == Node::Name && !names.contains(n.text))
            names << n.text;
    return names;
}

// Each divisor is evaluated without part values, so only constant divisors decide. "a/(2-2)" is
// true; "a/b" is false because its divisor stops at the name. A zero division nested inside a
// divisor, as in "a/(1/0)", is caught through m_status.
bool CFormula::DividesByConstantZero() const {
    for (const Node& n : m_nodes) {
        if (n.kind != Node::Divide)
            continue;
        Evaluator e(*this, nullptr);
        const auto divisor = e.Eval(n.right);
        if ((divisor && sgn(*divisor) == 0) || e.m_status == DivisionByZero)
            return true;
    }
    return false;
}

CFormula::Result CFormula::Evaluate(const std::function<QString(const QString&)>& valueOf) const {
    if (IsEmpty())
        return {Empty, {}};
    // A formula that is just a name passes the referenced part's text through as it is,
    // unconverted. So a non-numeric value is copied rather than refused.
    if (IsReference())
        return {Ok, valueOf(m_nodes[size_t(m_root)].text)};
    Evaluator e(*this, &valueOf);
    const auto v = e.Eval(m_root);
    if (!v)
        return {e.m_status, {}};
    return {Ok, ToText(*v)};
}
