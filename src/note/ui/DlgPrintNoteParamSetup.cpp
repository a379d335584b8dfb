/*
 * Builds the single-sheet parameter dialog on top of the shared base. The base supplies the
 * printer, offset and paper-list controls plus loading and saving; this class adds A4/A3/custom
 * paper radios, three alignment radios, a sync check box and a calibration button. The constructor
 * lays out rows 0–1 through AddCommonRows, then the paper and alignment rows, and shows the loaded
 * record through ShowPaper, which the base also calls after a printer change. accept copies the
 * controls into m_record and saves, restoring the record on any failure. Calibrate prints with the
 * unsaved on-screen values and writes the corrected offsets back into the edits.
 */
#include "note/ui/DlgPrintNoteParamSetup.h"

#include "note/PrintParamText.h"
#include "note/ui/DlgPrintCalibration.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Widgets are created in the initializer list, after the base constructor has already loaded
// m_record and filled the printer, offset and paper controls.
CDlgPrintNoteParamSetup::CDlgPrintNoteParamSetup(const QString& noteId, const QString& hostName,
                                                 const CPrinterInfo* printers, CAdoConnection* connection,
                                                 QWidget* parent)
    : CDlgPrintNoteParamSetupBase(noteId, hostName, PrinterParamStruct::SingleSheet, printers, connection,
                                  parent),
      m_a4(new QRadioButton("A4")), m_a3(new QRadioButton("A3")),
      m_custom(new QRadioButton("自定义")), m_align{new QRadioButton("居中"), new QRadioButton("居左"),
                                                    new QRadioButton("居右")},
      m_sync(new QCheckBox("打印参数同步到所有模板")), m_calibrate(new QPushButton("打印校准页...")) {
    setWindowTitle("打印参数设置");
    auto* grid = new QGridLayout;
    AddCommonRows(grid);

    auto* paperGroup = new QButtonGroup(this);
    auto* paperRow = new QHBoxLayout;
    for (QRadioButton* r : {m_a4, m_a3, m_custom}) {
        paperGroup->addButton(r);
        paperRow->addWidget(r);
    }
    // The paper list gets stretch factor 1 so it takes the row's spare width; it is enabled only
    // while the custom radio is checked (see UpdateEnabled).
    paperRow->addWidget(PaperBox(), 1);
    grid->addWidget(new QLabel("纸张:"), 2, 0);
    grid->addLayout(paperRow, 2, 1, 1, 3);

    auto* alignGroup = new QButtonGroup(this);
    auto* alignRow = new QHBoxLayout;
    for (QRadioButton* r : m_align) {
        alignGroup->addButton(r);
        alignRow->addWidget(r);
    }
    alignRow->addStretch();
    grid->addWidget(new QLabel("对齐:"), 3, 0);
    grid->addLayout(alignRow, 3, 1, 1, 3);

    // ShowPaper runs before the toggled connections exist, so setting the initial check does not
    // call UpdateEnabled; the UpdateEnabled call at the end of the constructor sets the enabled
    // state once.
    ShowPaper();
    for (QRadioButton* r : {m_a4, m_a3, m_custom})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });

    auto* note =
        new QLabel("说明：左边距增加时，打印出来的文字将向右移动。上边距增加时，打印出来的文字将向下移动。\n"
                   "左边距和上边距都可以是负数。");
    note->setWordWrap(true);

    // Stays disabled until SetNoteDocument supplies a document, since Calibrate dereferences
    // m_doc.
    m_calibrate->setEnabled(false);
    connect(m_calibrate, &QPushButton::clicked, this, [this] { Calibrate(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(m_calibrate, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintNoteParamSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(m_sync);
    layout->addWidget(buttons);
    UpdateEnabled();
}

void CDlgPrintNoteParamSetup::SetNoteDocument(const CBillDocument* doc) {
    m_doc = doc;
    m_calibrate->setEnabled(doc != nullptr);
}

void CDlgPrintNoteParamSetup::ShowPaper() {
    // Any paper mode other than Custom is shown as a standard paper: A3 only when the size is
    // exactly kA3, every other size on the A4 radio. An alignment outside 0–2 shows as the first
    // radio.
    const bool standard = m_record.paperMode != PrintParamsStruct::Custom;
    (standard ? (m_record.paperSize == PrintParamsStruct::kA3 ? m_a3 : m_a4) : m_custom)->setChecked(true);
    m_align[m_record.paperAlign >= 0 && m_record.paperAlign <= 2 ? m_record.paperAlign : 0]->setChecked(true);
}

void CDlgPrintNoteParamSetup::UpdateEnabled() {
    // Custom paper takes its size from the printer's paper list, so alignment is offered only for
    // standard papers.
    const bool standard = !m_custom->isChecked();
    PaperBox()->setEnabled(!standard);
    for (QRadioButton* r : m_align)
        r->setEnabled(standard);
}

void CDlgPrintNoteParamSetup::accept() {
    // ReadCommon writes only after all its checks pass, but the paper checks below can fail after
    // it has written, so this copy lets every failure path put m_record back as it was loaded.
    const PrinterParamStruct before = m_record;
    if (!ReadCommon())
        return;
    if (m_custom->isChecked()) {
        const CPrinterInfo::PaperInfoStruct* paper = ChosenPaper();
        if (!paper) {
            m_record = before;
            Prompt().Message("请选择纸张。");
            return;
        }
        m_record.paperMode = PrintParamsStruct::Custom;
        m_record.paperSize = paper->number;
        m_record.paperName = paper->name;
    } else {
        const bool a3 = m_a3->isChecked();
        m_record.paperMode = PrintParamsStruct::Standard;
        m_record.paperSize = a3 ? PrintParamsStruct::kA3 : PrintParamsStruct::kA4;
        m_record.paperName = a3 ? "A3" : "A4";
    }
    // The radios share a button group, so at most one is checked and paperAlign becomes its index;
    // with none checked the old value stays.
    for (int i = 0; i < 3; ++i) {
        if (m_align[i]->isChecked())
            m_record.paperAlign = i;
    }
    // Save shows its own error message; the dialog stays open with the record restored.
    if (!Save(m_sync->isChecked())) {
        m_record = before;
        return;
    }
    QDialog::accept();
}

void CDlgPrintNoteParamSetup::Calibrate() {
    // The page is printed with what the dialog shows now, so the measured shift corrects exactly that.
    PrinterParamStruct shown = m_record;
    // Nothing here touches m_record: the edits and radios go into a local record, so calibrating
    // changes what OK would save only through the offsets written back into the edits.
    double x = 0, y = 0;
    if (!PrintParamText::ParseOffset(LeftEdit()->text(), true, x) ||
        !PrintParamText::ParseOffset(TopEdit()->text(), true, y)) {
        Prompt().Message("左边距和上边距必须是数字。");
        return;
    }
    shown.printerName = PrinterBox()->currentText();
    shown.printX = x;
    shown.printY = y;
    // A custom choice with no paper selected keeps the loaded record's paper mode and size for the
    // test page instead of failing.
    if (m_custom->isChecked()) {
        if (const CPrinterInfo::PaperInfoStruct* paper = ChosenPaper()) {
            shown.paperMode = PrintParamsStruct::Custom;
            shown.paperSize = paper->number;
        }
    } else {
        shown.paperMode = PrintParamsStruct::Standard;
        shown.paperSize = m_a3->isChecked() ? PrintParamsStruct::kA3 : PrintParamsStruct::kA4;
    }
    for (int i = 0; i < 3; ++i) {
        if (m_align[i]->isChecked())
            shown.paperAlign = i;
    }
    // m_doc is non-null here because the button is enabled only after SetNoteDocument with a
    // document.
    CDlgPrintCalibration dialog(*m_doc, shown.ToPrintParams(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the edits change; the corrected offsets are stored only if the user then presses OK.
    LeftEdit()->setText(PrintParamText::OffsetText(dialog.CorrectedX(), true));
    TopEdit()->setText(PrintParamText::OffsetText(dialog.CorrectedY(), true));
}
