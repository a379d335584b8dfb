/*
 * Implements the continuous-paper dialog: the base's printer and offset rows, the printer's paper
 * list (always enabled), and a spin box for the length adjustment in tenths of a millimetre.
 * ShowPaper only reloads the adjustment, since the base's FillPapers already selects the record's
 * paper. accept requires a selected paper, stores it as a custom, left-aligned paper without
 * syncing to other notes, and restores the record if saving fails.
 */
#include "note/ui/DlgPrintNoteParamSetupC.h"

#include "platform/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgPrintNoteParamSetupC::CDlgPrintNoteParamSetupC(const QString& noteId, const QString& hostName,
                                                   const CPrinterInfo* printers, CAdoConnection* connection,
                                                   QWidget* parent)
    : CDlgPrintNoteParamSetupBase(noteId, hostName, PrinterParamStruct::Continuous, printers, connection,
                                  parent),
      m_micro(new QSpinBox) {
    setWindowTitle("打印参数设置－连续纸");
    auto* grid = new QGridLayout;
    AddCommonRows(grid);
    grid->addWidget(new QLabel("纸张:"), 2, 0);
    grid->addWidget(PaperBox(), 2, 1, 1, 3);
    auto* hint = new QLabel("连续套打需要选择自定义的纸张");
    grid->addWidget(hint, 3, 1, 1, 3);
    // ±9999 tenths of a millimetre, i.e. up to 999.9 mm either way; the spin box clamps values
    // outside this range.
    m_micro->setRange(-9999, 9999);
    m_micro->setValue(m_record.microAdjust);
    auto* micro = new QHBoxLayout;
    micro->addWidget(m_micro);
    micro->addWidget(new QLabel("（单位0.1毫米）"));
    micro->addStretch();
    grid->addWidget(new QLabel("微调范围"), 4, 0);
    grid->addLayout(micro, 4, 1, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintNoteParamSetupC::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CDlgPrintNoteParamSetupC::ShowPaper() {
    m_micro->setValue(m_record.microAdjust);
}

void CDlgPrintNoteParamSetupC::accept() {
    const PrinterParamStruct before = m_record;
    // The paper is checked before ReadCommon, so a missing paper is reported before any printer
    // problem; ChosenPaper is null only when nothing is selected, as with an empty paper list.
    const CPrinterInfo::PaperInfoStruct* paper = ChosenPaper();
    if (!paper) {
        Prompt().Message("连续套打需要选择自定义的纸张");
        return;
    }
    if (!ReadCommon())
        return;
    // Continuous paper is always stored as Custom with Left alignment, whatever the record held
    // before.
    m_record.paperMode = PrintParamsStruct::Custom;
    m_record.paperAlign = PrintParamsStruct::Left;
    m_record.paperSize = paper->number;
    m_record.paperName = paper->name;
    m_record.microAdjust = m_micro->value();
    if (!Save(false)) {
        m_record = before;
        return;
    }
    QDialog::accept();
}
