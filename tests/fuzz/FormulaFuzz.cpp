#include "billform/Formula.h"

#include <QHash>
#include <cstdint>
#include <cstdlib>

// Any text: the parser either refuses it with a reason or gives a formula whose evaluation ends with a
// status, and whose value is a number whenever it computed arithmetic.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QString error;
    const std::optional<CFormula> f = CFormula::Parse(text, &error);
    if (!f) {
        if (error.isEmpty())
            abort();
        return 0;
    }
    // Names get values by their length: numbers, text, blanks, a zero and amounts as typed.
    static const QString kValues[] = {"0", "12.5", "-3", "", "货款", "¥1,234.56", "99999999999999.99", " 7 "};
    const CFormula::Result r = f->Evaluate([](const QString& name) { return kValues[name.size() % 8]; });
    const bool constantZero = f->DividesByConstantZero();
    if (f->IsEmpty() && r.status != CFormula::Empty)
        abort();
    if (constantZero && r.status == CFormula::Ok && !f->IsReference())
        abort();
    if (r.status == CFormula::Ok && !f->IsReference()) {
        const QString v = r.value;
        bool digits = !v.isEmpty();
        for (int i = 0; i < v.size(); ++i)
            digits = digits && (v[i].isDigit() || (v[i] == '.' && i > 0) || (v[i] == '-' && i == 0));
        if (!digits)
            abort();
    }
    return 0;
}
