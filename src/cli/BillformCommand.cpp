/*
 * Runs the billform subcommands: amount in words, date text, listing a template's parts, and
 * rendering a template to PDF or PNG. The words after the verb are split by Parse into positional
 * words, "--name value" options, repeated --set entries and two flags. The render path loads the
 * template, fills --set values through CFormex, runs the print checks unless --face is given, and
 * then prints to a PDF through PrintBill or draws a page image through RenderPage. Output goes
 * through two static streams that RunBillformCommand flushes before it returns.
 */
#include "BillformCommand.h"

#include "billform/AmountWords.h"
#include "billform/BillFileFormat.h"
#include "billform/BillPrinter.h"
#include "billform/DateText.h"
#include "billform/Formex.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <memory>

namespace {

// A function-local static stream keeps one buffer for every write; the text appears when
// RunBillformCommand flushes it.
QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

// The stream is flushed here so the usage text appears even on paths that return early.
int Usage() {
    Err() << "usage: pavlin-cli billform words AMOUNT --style N\n"
             "       pavlin-cli billform date YYYY-MM-DD --format N [--labels 0|1|2]\n"
             "       pavlin-cli billform parts FILE\n"
             "       pavlin-cli billform render FILE --out OUT.pdf|OUT.png [--set NAME=VALUE ...] "
             "[--offset-x MM]\n"
             "                [--offset-y MM] [--paper-mode M] [--paper-size N] [--paper-align A] "
             "[--orientation O]\n"
             "                [--dpi D] [--face] [--yes]\n";
    Err().flush();
    return 2;
}

// Options after the positional argument: "--name value" pairs, "--set" repeatable, "--face" alone.
struct Options {
    QStringList positional;
    // Keys are stored without the leading "--"; a repeated option keeps only its last value,
    // because QMap::insert replaces it.
    QMap<QString, QString> values;
    QStringList sets;
    bool face = false;
    bool yes = false; // print text that overflows its part (the question a window would ask, answered Yes)
    // Becomes false when an option that takes a value is the last word.
    bool ok = true;
};

// Any "--x" other than --face and --yes takes the next word as its value, even when that word
// starts with "--". For example "--style 2 12.5" gives values {style: "2"} and positional
// ["12.5"], and options may come before or after the positional words.
Options Parse(const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--face")) {
            o.face = true;
        } else if (a == QLatin1String("--yes")) {
            o.yes = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size()) {
                o.ok = false;
                break;
            }
            if (a == QLatin1String("--set"))
                o.sets << args[++i];
            else
                o.values.insert(a.mid(2), args[++i]);
        } else {
            o.positional << a;
        }
    }
    return o;
}

// An absent option leaves *out untouched and succeeds, so the caller's default survives; only a
// value that is present but not a number fails.
bool Number(const Options& o, const QString& key, double* out) {
    if (!o.values.contains(key))
        return true;
    bool ok = false;
    *out = o.values[key].toDouble(&ok);
    if (!ok)
        Err() << "--" << key << " needs a number\n";
    return ok;
}

bool Integer(const Options& o, const QString& key, int* out) {
    // The value is read as a double and then truncated toward zero, so "2.9" gives 2 and "-1.5"
    // gives -1; an absent option keeps *out's default.
    double d = *out;
    if (!Number(o, key, &d))
        return false;
    *out = int(d);
    return true;
}

int Words(const Options& o) {
    int style = 1;
    // The style defaults to 1; exactly one positional word, the amount, is required.
    if (o.positional.size() != 1 || !Integer(o, "style", &style))
        return Usage();
    const QString text = CAmountWords::Convert(o.positional[0], style);
    // An empty conversion result is treated as an amount or style that cannot be written.
    if (text.isEmpty()) {
        Err() << "cannot write " << o.positional[0] << " in words (style " << style << ")\n";
        return 1;
    }
    Out() << text << "\n";
    return 0;
}

int Date(const Options& o) {
    // The format defaults to 0 and the labels to CDateText::Labels; an empty text covers both a
    // date that does not parse and an unknown format.
    int format = 0, labels = CDateText::Labels;
    if (o.positional.size() != 1 || !Integer(o, "format", &format) || !Integer(o, "labels", &labels))
        return Usage();
    const QDate date = CDateText::Parse(o.positional[0]);
    const QString text = CDateText::Text(date, format, labels);
    if (text.isEmpty()) {
        Err() << "not a date or format: " << o.positional[0] << " format " << format << "\n";
        return 1;
    }
    Out() << text << "\n";
    return 0;
}

bool Load(const QString& path, CBillDocument* doc) {
    QString error;
    if (CBillFileFormat::LoadFile(path, doc, &error))
        return true;
    Err() << error << "\n";
    return false;
}

int Parts(const Options& o) {
    CBillDocument doc;
    if (o.positional.size() != 1)
        return Usage();
    if (!Load(o.positional[0], &doc))
        return 1;
    for (const CBillPart& p : doc.Parts()) {
        const BillRect& r = p.Rect();
        // Prints one tab-separated line per part: id, name, type, then the left, top, right and
        // bottom of its rectangle.
        Out() << p.Id() << '\t' << p.Name() << '\t' << p.Type() << '\t' << r.left << '\t' << r.top << '\t'
              << r.right << '\t' << r.bottom << '\n';
    }
    return 0;
}

// Fills the named parts through the control, so values are parsed as the part reads them and formulas follow.
bool Fill(CBillDocument* doc, const QStringList& sets) {
    CFormex formex;
    formex.SetDocument(*doc);
    for (const QString& s : sets) {
        // Each entry is split at its first '=', so "a=b=c" sets part a to "b=c". Only eq > 0
        // searches by name; without '=' eq is -1, name is the whole entry and id 0 is used, and a
        // leading '=' gives an empty name and id 0 too.
        const int eq = s.indexOf('=');
        const QString name = s.left(eq);
        const int id = eq > 0 ? formex.FindPartByName(name) : 0;
        const CBillPart* part = formex.Document().Part(id);
        if (!part) {
            Err() << "no part named " << name << "\n";
            return false;
        }
        // Only parts with a "text" property take a value, and computed parts are refused so their
        // formulas are not overridden.
        if (!part->HasProperty(QStringLiteral("text"))) {
            Err() << "part " << name << " takes no value\n";
            return false;
        }
        if (formex.IsPartComputed(id)) {
            Err() << "part " << name << " takes its value from its formula\n";
            return false;
        }
        if (!formex.SetPartText(id, s.mid(eq + 1))) {
            Err() << "part " << name << ": " << formex.LastError() << "\n";
            return false;
        }
    }
    *doc = formex.Document();
    return true;
}

// What the printing window would ask or refuse before printing: an amount that does not fit its cells or an
// empty required part always refuses; text that does not fit its part refuses unless --yes answers the
// question.
bool Printable(const CBillDocument& doc, bool yes) {
    bool blocking = false;
    QStringList lines;
    // Every problem is listed against its part's name, and one blocking problem is enough to make
    // the whole check blocking.
    for (const auto& problem : CBillPrinter::Check(doc)) {
        lines << doc.Part(problem.partId)->Name() + ": " + problem.message;
        blocking = blocking || problem.blocking;
    }
    // No problems at all passes; --yes passes only when none of the problems is blocking.
    if (lines.isEmpty() || (yes && !blocking))
        return true;
    for (const QString& line : lines)
        Err() << "error: " << line << "\n";
    Err() << (blocking ? QStringLiteral("票据内容不能打印。\n")
                       : QStringLiteral("部件内容超出范围；确认仍要打印请加 --yes。\n"));
    return false;
}

// Translates CBillPrinter result codes into messages; OtherError and every code not listed get the
// general unknown-error text.
QString ResultText(int rc) {
    switch (rc) {
    case CBillPrinter::BadParameters:
        return QStringLiteral("打印参数错误。");
    case CBillPrinter::PaperNotSupported:
        return QStringLiteral("该打印机不支持当前票据尺寸的自定义纸张。");
    case CBillPrinter::PrinterError:
        return QStringLiteral("打印机错误。");
    case CBillPrinter::ContentRefused:
        return QStringLiteral("票据内容不能打印。");
    default:
        return QStringLiteral("未知错误。");
    }
}

int Render(const Options& o) {
    PrintParamsStruct params;
    // The image resolution defaults to 300 and is checked only for PNG output; every numeric
    // option is checked before the template is loaded.
    double dpi = 300;
    const QString out = o.values.value("out");
    if (o.positional.size() != 1 || out.isEmpty() || !Number(o, "offset-x", &params.offsetX) ||
        !Number(o, "offset-y", &params.offsetY) || !Integer(o, "paper-mode", &params.paperMode) ||
        !Integer(o, "paper-size", &params.paperSize) || !Integer(o, "paper-align", &params.paperAlign) ||
        !Integer(o, "orientation", &params.orientation) || !Number(o, "dpi", &dpi))
        return Usage();
    CBillDocument doc;
    if (!Load(o.positional[0], &doc) || !Fill(&doc, o.sets))
        return 1;
    // The suffix is checked after loading and filling, so a template error is reported before an
    // unsupported output name.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("png")) {
        Err() << "--out must end in .pdf or .png\n";
        return 2;
    }
    // --face skips the print checks altogether.
    if (!o.face && !Printable(doc, o.yes))
        return 1;
    QStringList problems;
    int rc = CBillPrinter::OtherError;
    QString error;
    if (suffix == QLatin1String("pdf")) {
        // For PDF the output path is passed as the printer, and --yes is passed on as well.
        params.printer = out;
        rc = CBillPrinter::PrintBill(doc, params, &problems, &error,
                                     o.face ? CBillRenderer::Face : CBillRenderer::PrintOnly, o.yes);
    } else if (suffix == QLatin1String("png")) {
        // A resolution outside 10..2400 gives a usage error, but only on the PNG path.
        if (dpi < 10 || dpi > 2400)
            return Usage();
        QImage image;
        rc = CBillPrinter::RenderPage(doc, params, dpi, o.face, &image, &problems);
        // The image is saved only when rendering reports Printed; a failed save becomes OtherError
        // with the path in the message.
        if (rc == CBillPrinter::Printed && !image.save(out, "PNG")) {
            error = QStringLiteral("cannot write ") + out;
            rc = CBillPrinter::OtherError;
        }
    }
    // Problems collected by the printer are printed as warnings whether or not printing succeeded.
    for (const QString& p : problems)
        Err() << "warning: " << p << "\n";
    if (rc != CBillPrinter::Printed) {
        Err() << ResultText(rc) << (error.isEmpty() ? QString() : " " + error) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunBillformCommand(const QStringList& args) {
    if (args.isEmpty())
        return Usage();
    const QString verb = args[0];
    // The options are parsed before the verb is examined, so an option that lacks its value gives
    // a usage error for every verb.
    const Options o = Parse(args.mid(1));
    int rc = 2;
    if (!o.ok) {
        rc = Usage();
    } else if (verb == QLatin1String("words")) {
        rc = Words(o);
    } else if (verb == QLatin1String("date")) {
        rc = Date(o);
    } else if (verb == QLatin1String("parts")) {
        rc = Parts(o);
    } else if (verb == QLatin1String("render")) {
        // Drawing text needs the GUI application (fonts); the offscreen platform needs no display.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            Err() << "billform render needs a QGuiApplication (start pavlin-cli with one)\n";
            rc = 1;
        } else {
            rc = Render(o);
        }
    } else {
        rc = Usage();
    }
    // Both static streams are flushed here so that buffered output appears before the exit code is
    // returned.
    Out().flush();
    Err().flush();
    return rc;
}
