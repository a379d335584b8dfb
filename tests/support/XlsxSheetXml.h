#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The first sheet of a written workbook as XML, with what a test asks of it: where a text stands, whether
// a cell is a number, bold or on a fill, and the frozen pane. Read with unzip, apart from the program's
// own reader.
class XlsxSheetXml {
public:
    explicit XlsxSheetXml(const QString& file)
        : m_sheet(Part(file, "xl/worksheets/sheet1.xml")), m_styles(Part(file, "xl/styles.xml")) {
        const QString strings = Part(file, "xl/sharedStrings.xml");
        static const QRegularExpression si("<si>(.*?)</si>"), t("<t[^>]*>([^<]*)</t>");
        for (auto m = si.globalMatch(strings); m.hasNext();) {
            QString text;
            const QString item = m.next().captured(1);
            for (auto tm = t.globalMatch(item); tm.hasNext();)
                text += tm.next().captured(1);
            m_strings << text;
        }
    }
    bool IsEmpty() const { return m_sheet.isEmpty(); }
    // The <c> element at REF ("C3"), empty when the cell was not written.
    QString Cell(const QString& ref) const {
        const QRegularExpression re(QString("<c r=\"%1\"[^>]*?(/>|>.*?</c>)").arg(ref));
        return re.match(m_sheet).captured(0);
    }
    // The row number of the first cell holding TEXT (a shared string, XML-escaped as written); 0 when none.
    int RowOf(const QString& text) const {
        const int index = int(m_strings.indexOf(text));
        if (index < 0)
            return 0;
        const QRegularExpression re(QString("<c r=\"[A-Z]+(\\d+)\"[^>]*t=\"s\"[^>]*><v>%1</v>").arg(index));
        return re.match(m_sheet).captured(1).toInt();
    }
    bool IsNumber(const QString& ref) const {
        const QString c = Cell(ref);
        return c.contains("<v>") && !c.contains("t=\"");
    }
    bool IsBold(const QString& ref) const {
        return Nth(Section("fonts"), "font", XfAttr(ref, "fontId")).contains("<b/>");
    }
    bool IsFilled(const QString& ref) const {
        return Nth(Section("fills"), "fill", XfAttr(ref, "fillId")).contains("patternType=\"solid\"");
    }
    // The <pane …/> element, empty when nothing is frozen.
    QString Pane() const {
        static const QRegularExpression re("<pane [^>]*/>");
        return re.match(m_sheet).captured(0);
    }

private:
    static QString Part(const QString& file, const QString& member) {
        QProcess p;
        p.start("unzip", {"-p", file, member});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString Section(const QString& name) const {
        const QRegularExpression re(QString("<%1[ >].*?</%1>").arg(name),
                                    QRegularExpression::DotMatchesEverythingOption);
        return re.match(m_styles).captured(0);
    }
    // The Nth <TAG> element of SECTION (-1: none).
    static QString Nth(const QString& section, const QString& tag, int n) {
        const QRegularExpression re(QString("<%1( [^>]*?)?(/>|>.*?</%1>)").arg(tag),
                                    QRegularExpression::DotMatchesEverythingOption);
        int i = 0;
        for (auto m = re.globalMatch(section); m.hasNext(); ++i) {
            const QString element = m.next().captured(0);
            if (i == n)
                return element;
        }
        return {};
    }
    // An attribute of the cell format of REF; -1 without a format.
    int XfAttr(const QString& ref, const QString& attr) const {
        static const QRegularExpression s(" s=\"(\\d+)\"");
        const auto m = s.match(Cell(ref));
        if (!m.hasMatch())
            return -1;
        const QString xf = Nth(Section("cellXfs"), "xf", m.captured(1).toInt());
        const QRegularExpression a(QString(" %1=\"(\\d+)\"").arg(attr));
        const auto am = a.match(xf);
        return am.hasMatch() ? am.captured(1).toInt() : -1;
    }

    QString m_sheet, m_styles;
    QStringList m_strings;
};
