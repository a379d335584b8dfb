/*
 * Shows one account's balance-adjustment sheet as a read-only grid. Refresh loads a BASheetStruct
 * for the account and cutoff date, turns it with the user's name into a BASheetGridStruct, and
 * Show lays that grid's cells into the table. Print, preview and both exports work from the stored
 * grid rather than from the table, and each passes MayOutput first. A failed load empties the grid
 * and still redraws, so the table and any later output are empty instead of showing the previous
 * sheet.
 */
#include "reconcile/ui/ViewBAReport.h"

#include "platform/Prompt.h"
#include "reconcile/BASheet.h"
#include "reconcile/BASheetExport.h"
#include "reconcile/BASheetPrinter.h"
#include "widgets/ui/ThemeIcon.h"

#include <QHeaderView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

CViewBAReport::CViewBAReport(const JournalContext& context, int acctId, const QDate& cutoff, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_acctId(acctId), m_cutoff(cutoff), m_table(new QTableWidget) {
    setWindowTitle(BASheetStruct::Title());
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addAction(ThemeIcon("document-print"), QStringLiteral("打印"), this, &CViewBAReport::Print);
    bar->addAction(ThemeIcon("document-print-preview"), QStringLiteral("预览"), this,
                   &CViewBAReport::Preview);
    // Export has no action of its own; its button opens the Excel and text menu on a single click.
    auto* exports = new QMenu(this);
    exports->addAction(QStringLiteral("导出到Excel"), this, [this] { Export(Excel); });
    exports->addAction(QStringLiteral("导出到文本"), this, [this] { Export(Text); });
    QAction* exportAction = bar->addAction(ThemeIcon("document-save-as"), QStringLiteral("导出"));
    exportAction->setMenu(exports);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(exportAction)))
        button->setPopupMode(QToolButton::InstantPopup);
    bar->addAction(ThemeIcon("view-refresh"), QStringLiteral("刷新"), this, &CViewBAReport::Refresh);
    bar->addAction(ThemeIcon("window-close"), QStringLiteral("关闭"), this, &QDialog::reject);

    m_table->setObjectName("BASheet");
    // No editing, selection or headers, so the table reads like the printed sheet; grid lines stay
    // off until Show first fills it.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_table, 1);
    resize(1000, 600);
    // Loads at construction so the dialog opens already filled.
    Refresh();
}

bool CViewBAReport::Refresh() {
    BASheetStruct sheet;
    CBASheet loader(&m_ctx.Conn());
    if (!loader.Load(m_acctId, m_cutoff, sheet)) {
        Prompt().Message(loader.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        m_grid = {};
        Show();
        return false;
    }
    m_grid = BASheetGridStruct::Of(sheet, m_ctx.userName);
    Show();
    return true;
}

void CViewBAReport::Show() {
    // Items and spans are cleared before refilling, since a new grid may have fewer rows or
    // different spans.
    m_table->clear();
    m_table->clearSpans();
    m_table->setRowCount(m_grid.rowCount);
    m_table->setColumnCount(BASheetGridStruct::kColumns);
    const QList<int> widths = BASheetGridStruct::Widths();
    // Column widths from BASheetGridStruct are counted in widths of the digit '0', plus 8 pixels.
    // Example: a width of 12 with a 7-pixel '0' gives 12*7+8 = 92 pixels.
    const int unit = m_table->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < widths.size(); ++c)
        m_table->setColumnWidth(c, widths[c] * unit + 8);
    for (const BASheetCellStruct& c : m_grid.cells) {
        auto* item = new QTableWidgetItem(c.Shown());
        QFont font = m_table->font();
        // Every role except Text, Date, Amount and Heading is bold; Title is also 1.5 times the
        // table font's point size.
        font.setBold(c.role != BASheetCellStruct::Text && c.role != BASheetCellStruct::Date &&
                     c.role != BASheetCellStruct::Amount && c.role != BASheetCellStruct::Heading);
        if (c.role == BASheetCellStruct::Title)
            font.setPointSizeF(font.pointSizeF() * 1.5);
        item->setFont(font);
        // Amounts are right-aligned and other cells left-aligned; Title, BlockTitle and Caption
        // are centred; all are centred vertically.
        Qt::Alignment align = c.IsAmount() ? Qt::AlignRight : Qt::AlignLeft;
        if (c.role == BASheetCellStruct::Title || c.role == BASheetCellStruct::BlockTitle ||
            c.role == BASheetCellStruct::Caption)
            align = Qt::AlignHCenter;
        item->setTextAlignment(align | Qt::AlignVCenter);
        m_table->setItem(c.row, c.column, item);
        // Spans run only across columns within the cell's own row.
        if (c.span > 1)
            m_table->setSpan(c.row, c.column, 1, c.span);
    }
    m_table->setShowGrid(true);
}

bool CViewBAReport::MayOutput() {
    // The right is checked on the account id as a string.
    if (m_ctx.Can(QStringLiteral("ACCTOUTPUT"), QString::number(m_acctId)))
        return true;
    Prompt().Message(QStringLiteral("您没有打印与导出的权限。"), IPrompt::DefaultCaption(),
                     PromptIcon::Warning);
    return false;
}

void CViewBAReport::PrintTo(QPrinter& printer) const {
    // Shared by Print and by each repaint that preview requests.
    if (!CBASheetPrinter(m_grid).Print(printer))
        Prompt().Message(QStringLiteral("打印失败。"), IPrompt::DefaultCaption(), PromptIcon::Error);
}

void CViewBAReport::Print() {
    if (!MayOutput())
        return;
    // Print and preview both use a high-resolution landscape page named after the sheet title.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(BASheetStruct::Title());
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CViewBAReport::Preview() {
    if (!MayOutput())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(BASheetStruct::Title());
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The preview calls PrintTo on every paint request, so it always shows the current grid.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    dialog.exec();
}

bool CViewBAReport::Export(ExportKind kind) {
    if (!MayOutput())
        return false;
    // The file filter follows KIND: .xlsx for Excel, .txt for text.
    const QString filter =
        kind == Excel ? QStringLiteral("Excel 文件 (*.xlsx)") : QStringLiteral("文本文件 (*.txt)");
    const QString path = Prompt().ChooseSaveFile(QStringLiteral("导出"), filter, BASheetStruct::Title());
    // An empty path means the user cancelled; this returns false with no message.
    if (path.isEmpty())
        return false;
    QString error;
    // The writer fills ERROR, which is shown after 导出失败： on failure.
    const bool ok = kind == Excel ? CBASheetExport::WriteXlsx(m_grid, path, error)
                                  : CBASheetExport::WriteText(m_grid, path, error);
    if (ok)
        Prompt().Message(QStringLiteral("导出完成。"));
    else
        Prompt().Message(QStringLiteral("导出失败：%1").arg(error), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    return ok;
}
