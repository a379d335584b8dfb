#pragma once

#include "BillDocument.h"
#include "BillRenderer.h"
#include "PrintParams.h"

#include <QImage>
#include <QStringList>
#include <memory>

class QPrinter;
class QPainter;

// Puts notes on paper: one job per object (the batch operations keep one open across several notes).
// Results follow the control's codes. Before a note reaches the printer its content is checked (Check): an
// amount that does not fit its cells or an empty required part refuses the note, and so does any other part
// whose content does not fit unless overflow was accepted (the caller asked the user first). A refused note
// puts nothing on paper, returns ContentRefused and says which parts and why in the error text.
class CBillPrinter {
public:
    enum Result {
        Printed = 1,
        BadParameters = 0,
        PaperNotSupported = -1,
        PrinterError = -2,
        OtherError = -3,
        ContentRefused = OtherError
    };

    CBillPrinter();
    ~CBillPrinter();

    // Checks the parameters and works out the page and where the note lands on it; returns a Result.
    static int Layout(const CBillDocument& doc, const PrintParamsStruct& params, PageLayoutStruct* layout);
    static bool IsPdfTarget(const QString& printer);

    // Prints one note as a job of its own. Face mode puts the whole face on the page (a proof, not a print).
    static int PrintBill(const CBillDocument& doc, const PrintParamsStruct& params,
                         QStringList* problems = nullptr, QString* error = nullptr,
                         CBillRenderer::Mode mode = CBillRenderer::PrintOnly, bool acceptOverflow = false);
    // What would stop or spoil the note on paper: blocking problems refuse it, the others ask the user.
    static QList<CBillRenderer::Problem> Check(const CBillDocument& doc);
    // Renders what PrintBill would put on the page into an image of the page at dpi.
    static int RenderPage(const CBillDocument& doc, const PrintParamsStruct& params, double dpi, bool face,
                          QImage* image, QStringList* problems = nullptr);

    // Batch: Begin, then Add once per note (each a page of the same job), then End.
    void BeginJob();
    int AddToJob(const CBillDocument& doc, const PrintParamsStruct& params, QStringList* problems = nullptr,
                 CBillRenderer::Mode mode = CBillRenderer::PrintOnly);
    int EndJob();
    bool JobOpen() const { return m_open; }
    // Print notes whose text overflows its part (the user was asked); never those with blocking problems.
    void SetAcceptOverflow(bool accept) { m_acceptOverflow = accept; }
    const QString& LastError() const { return m_error; }

private:
    int Open(const PrintParamsStruct& params, const PageLayoutStruct& layout);
    int Page(const CBillDocument& doc, const PrintParamsStruct& params, bool first, QStringList* problems,
             CBillRenderer::Mode mode);
    bool Acceptable(const CBillDocument& doc, QStringList* problems);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_target;
    bool m_open = false;
    bool m_started = false;
    bool m_acceptOverflow = false;
    QString m_error;
};
