#include "billform/BillPropertyTable.h"
#include "billform/BillTypes.h"

#include <QColor>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kDoc = QStringLiteral(PAVLIN_SOURCE_DIR "/docs/billform-format.md");
const QString kBegin = QStringLiteral("<!-- property table: generated from the engine, do not edit -->\n");
const QString kEnd = QStringLiteral("<!-- end of property table -->\n");

QString Kind(const BillPropertyDef& d) {
    static const char* names[] = {"bool",   "int",    "number",       "text",
                                  "colour", "choice", "list of text", "base64"};
    return names[d.kind];
}

QString Default(const BillPropertyDef& d) {
    const QVariant& v = d.defaultValue;
    switch (d.kind) {
    case BillPropertyDef::Bool:
        return v.toBool() ? "true" : "false";
    case BillPropertyDef::Color:
        return v.value<QColor>().name();
    case BillPropertyDef::TextList:
    case BillPropertyDef::Bytes:
        return "empty";
    case BillPropertyDef::Text:
        return v.toString().isEmpty() ? "\"\"" : "\"" + v.toString() + "\"";
    default:
        return v.toString();
    }
}

QString Values(const BillPropertyDef& d) {
    if (d.kind == BillPropertyDef::Choice) {
        QStringList c;
        for (const auto& [code, caption] : d.choices)
            c << QStringLiteral("%1 %2").arg(code).arg(caption.isEmpty() ? "(none)" : caption);
        return c.join(", ");
    }
    if (d.kind == BillPropertyDef::Int || d.kind == BillPropertyDef::Double)
        return QStringLiteral("%1 to %2").arg(d.minimum).arg(d.maximum);
    return {};
}

// The per-type property reference of the format document, made from the table the loader checks against.
QString Table() {
    QString out = kBegin;
    auto rows = [&out](const QList<BillPropertyDef>& defs) {
        out += "| key | caption | group | kind | default | values |\n|---|---|---|---|---|---|\n";
        for (const BillPropertyDef& d : defs)
            out += QStringLiteral("| `%1` | %2 | %3 | %4 | %5 | %6 |\n")
                       .arg(d.key, d.caption, d.group, Kind(d) + (d.unique ? ", unique" : ""), Default(d),
                            Values(d));
    };
    for (int t = 0; t < PartTypeCount; ++t) {
        out += QStringLiteral("\n#### Type %1 %2\n\n").arg(t).arg(CBillPropertyTable::TypeCaption(t));
        rows(CBillPropertyTable::Properties(t));
    }
    out += QStringLiteral("\n#### The template (designer rows when no part is selected)\n\n");
    rows(CBillPropertyTable::TemplateProperties());
    return out + "\n" + kEnd;
}

TEST(BillFormatDoc, PropertyReferenceIsCurrent) {
    QFile f(kDoc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString doc = QString::fromUtf8(f.readAll());
    f.close();
    const int begin = doc.indexOf(kBegin), end = doc.indexOf(kEnd);
    ASSERT_GE(begin, 0);
    ASSERT_GT(end, begin);
    const QString current = doc.mid(begin, end + kEnd.size() - begin);
    if (qEnvironmentVariableIsSet("PAVLIN_WRITE_DOCS")) {
        doc.replace(begin, current.size(), Table());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(doc.toUtf8());
        return;
    }
    EXPECT_EQ(current.toStdString(), Table().toStdString()) << "run with PAVLIN_WRITE_DOCS=1 to regenerate";
}

} // namespace
