/*
 * Guides the user through print calibration. The user prints a calibration page with the current
 * print parameters, measures how far the page landed, types the shifts in millimetres, and gets
 * corrected offsets on OK. The dialog works on its own copies of the document and parameters and
 * saves nothing; only CorrectedX and CorrectedY carry the result out.
 */
#include "note/ui/DlgPrintCalibration.h"

#include "note/PrintCalibrationPage.h"
#include "note/PrintParamText.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgPrintCalibration::CDlgPrintCalibration(const CBillDocument& doc, const PrintParamsStruct& params,
                                           QWidget* parent)
    : QDialog(parent), m_doc(doc), m_params(params), m_shiftX(new QLineEdit("0.0")),
      m_shiftY(new QLineEdit("0.0")), m_print(new QPushButton("打印校准页")) {
    setWindowTitle("打印校准页");
    auto* help =
        new QLabel("1. 把票据放入打印机，打印校准页。\n"
                   "2. 量出校准页上票据左上角的粗线离票据实际左上角的距离：向右、向下为正，向左、向上为负。\n"
                   "3. 填入量得的偏移，按确定后边距将按此修正。");
    help->setWordWrap(true);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintPage(); });
    auto* form = new QFormLayout;
    form->addRow("实测向右偏移(mm):", m_shiftX);
    form->addRow("实测向下偏移(mm):", m_shiftY);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintCalibration::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(m_print);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgPrintCalibration::PrintPage() {
    // The page always uses the parameters passed in, not corrected values, so printing again shows
    // the same placement.
    CPrintCalibrationPage::PrintAsking(m_doc, m_params);
}

void CDlgPrintCalibration::accept() {
    double dx = 0, dy = 0;
    // If either shift fails to parse, the dialog stays open and no corrected value is stored.
    if (!PrintParamText::ParseOffset(m_shiftX->text(), false, dx) ||
        !PrintParamText::ParseOffset(m_shiftY->text(), false, dy)) {
        Prompt().Message("偏移必须是数字。");
        return;
    }
    // The old stored offsets and the measured shift go to Corrected, whose result becomes the new
    // pair.
    const QPointF corrected =
        CPrintCalibrationPage::Corrected(QPointF(m_params.offsetX, m_params.offsetY), QPointF(dx, dy));
    m_correctedX = corrected.x();
    m_correctedY = corrected.y();
    QDialog::accept();
}
