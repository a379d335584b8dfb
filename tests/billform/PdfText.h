#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What poppler reads back from a PDF the engine wrote: the words of each page with their places.
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

struct Word {
    QString text;
    double xMm = 0;
    double yMm = 0;
};

struct PdfPage {
    double widthMm = 0;
    double heightMm = 0;
    QList<Word> words;
};

inline QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text positions as poppler reads them back from the PDF (top-left origin, points).
inline QList<PdfPage> ReadPdf(const QString& path) {
    const QString html = Run("pdftotext", {"-bbox", path, "-"});
    QList<PdfPage> pages;
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (const QString& chunk : html.split("</page>")) {
        const auto pm = page.match(chunk);
        if (!pm.hasMatch())
            continue;
        PdfPage p{pm.captured(1).toDouble() / kPtPerMm, pm.captured(2).toDouble() / kPtPerMm, {}};
        for (auto it = word.globalMatch(chunk); it.hasNext();) {
            const auto m = it.next();
            p.words.append(
                {m.captured(3), m.captured(1).toDouble() / kPtPerMm, m.captured(2).toDouble() / kPtPerMm});
        }
        pages.append(p);
    }
    return pages;
}

// All the text of a PDF, in reading order.
inline QString PdfText(const QString& path) {
    return Run("pdftotext", {"-layout", path, "-"});
}

} // namespace
