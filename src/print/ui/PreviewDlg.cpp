/*
 * Builds a print preview dialog for one note. It has a printer combo box, a "显示票面" check box, an
 * info line and a scrollable page image. Render redraws the page whenever the printer or the check
 * box changes: it looks up the chosen printer's stored parameters through the flow, lays out the
 * formex document with them into an image and frames it. The result code is kept for LastResult,
 * and once the dialog is accepted the chosen printer is read back through ChosenPrinter.
 */
#include "print/ui/PreviewDlg.h"

#include "billform/BillPrinter.h"
#include "billform/Formex.h"
#include "print/NotePrintFlow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CPreviewDlg::CPreviewDlg(CNotePrintFlow& flow, const CFormex& formex, const QStringList& printers,
                         const QString& current, QWidget* parent)
    : QDialog(parent), m_flow(flow), m_formex(formex) {
    setWindowTitle(QStringLiteral("打印预览"));
    m_printer = new QComboBox(this);
    m_printer->addItems(printers);
    // If the current printer is not in the list, findText gives -1 and the combo box keeps its
    // first entry, or none when the list is empty.
    if (const int at = m_printer->findText(current); at >= 0)
        m_printer->setCurrentIndex(at);
    m_face = new QCheckBox(QStringLiteral("显示票面"), this);
    m_face->setChecked(true);
    m_info = new QLabel(this);
    m_page = new QLabel(this);
    m_page->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("打印机："), this));
    top->addWidget(m_printer, 1);
    top->addWidget(m_face);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("打印"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_info);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // These connections are made only after every widget exists. Made earlier, the setCurrentIndex
    // above would have run Render before m_face, m_info and m_page were created. Render is called
    // once by hand below for the first image.
    connect(m_printer, &QComboBox::currentTextChanged, this, &CPreviewDlg::Render);
    connect(m_face, &QCheckBox::toggled, this, &CPreviewDlg::Render);
    resize(900, 640);
    Render();
}

QString CPreviewDlg::ChosenPrinter() const {
    return m_printer->currentText();
}

void CPreviewDlg::Render() {
    PrinterParamStruct record;
    m_flow.LookUpParams(m_printer->currentText(), record);
    PrintParamsStruct params = record.ToPrintParams();
    // The page is laid out as for that printer but drawn into an image: nothing is sent to it.
    QImage image;
    QStringList problems;
    m_result =
        CBillPrinter::RenderPage(m_formex.Document(), params, 72, m_face->isChecked(), &image, &problems);
    // A layout failure and an empty image are handled alike: the old page is cleared, so a stale
    // image never stays up for the newly chosen printer.
    if (m_result != CBillPrinter::Printed || image.isNull()) {
        m_page->setPixmap(QPixmap());
        m_info->setText(QStringLiteral("不能按当前打印参数排版此票据，请检查打印参数设置。"));
        return;
    }
    m_info->setText(
        QStringLiteral("偏移 %1 mm, %2 mm%3")
            .arg(record.printX)
            .arg(record.printY)
            .arg(problems.isEmpty() ? QString() : QStringLiteral("；超出部件：") + problems.join("；")));
    // Adds one dark gray pixel of border on each side. A 600×400 page becomes a 602×402 image,
    // with the page drawn at (1, 1).
    QImage framed(image.size() + QSize(2, 2), QImage::Format_RGB32);
    framed.fill(Qt::darkGray);
    QPainter painter(&framed);
    painter.drawImage(1, 1, image);
    painter.end();
    m_page->setPixmap(QPixmap::fromImage(framed));
}
