/*
 * Picks a printer and paper kind for a note on one host and makes sure parameters are saved before
 * OK closes. The printer list comes from the printers passed in or, when that is null, from the
 * dialog's own CPrinterInfo. OpenDetail runs the continuous or single-sheet parameter dialog and
 * takes its record when accepted. accept keeps that record only if it still matches the chosen
 * printer and kind. Otherwise it saves reset parameters for the chosen printer, and a failed save
 * keeps the dialog open.
 */
#include "print/ui/DlgPrintSetup.h"

#include "app/AppState.h"
#include "note/PrintParamInfo.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/DlgPrintNoteParamSetupC.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgPrintSetup::CDlgPrintSetup(const QString& noteId, const QString& hostName,
                               const PrinterParamStruct& start, const CPrinterInfo* printers,
                               CAdoConnection* connection, QWidget* parent)
    : QDialog(parent), m_noteId(noteId), m_hostName(hostName), m_printers(printers),
      m_connection(connection ? connection : &AccountConnection()), m_record(start) {
    setWindowTitle(QStringLiteral("打印设置"));
    const CPrinterInfo& list = m_printers ? *m_printers : m_systemPrinters;
    m_printer = new QComboBox(this);
    for (const CPrinterInfo::PrinterInfoStruct& p : list.ListPrinters())
        m_printer->addItem(p.printerName, p.driverName);
    // If the start printer is not listed, the combo keeps its first printer, or stays empty when
    // no printers exist.
    const int at = m_printer->findText(start.printerName);
    if (at >= 0)
        m_printer->setCurrentIndex(at);
    m_single = new QRadioButton(QStringLiteral("单页纸"), this);
    m_continuous = new QRadioButton(QStringLiteral("连续纸"), this);
    (start.printType == PrinterParamStruct::Continuous ? m_continuous : m_single)->setChecked(true);
    m_detail = new QPushButton(QStringLiteral("偏移与纸张..."), this);
    connect(m_detail, &QPushButton::clicked, this, &CDlgPrintSetup::OpenDetail);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_single);
    kinds->addWidget(m_continuous);
    kinds->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("打印机："), m_printer);
    form->addRow(QStringLiteral("纸张类型："), kinds);
    form->addRow(QString(), m_detail);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPrintSetup::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_printer->setFocus();
}

// The radio checked at click time decides which dialog opens, and only the single-sheet one gets
// the note document. The combo is then reselected from m_record, even after Cancel, so a printer
// picked before a cancelled detail dialog can snap back to the record's printer.
void CDlgPrintSetup::OpenDetail() {
    const CPrinterInfo* printers = m_printers;
    if (m_continuous->isChecked()) {
        CDlgPrintNoteParamSetupC dlg(m_noteId, m_hostName, printers, m_connection, this);
        if (dlg.exec() == QDialog::Accepted) {
            m_record = dlg.Record();
            m_detailSaved = true;
        }
    } else {
        CDlgPrintNoteParamSetup dlg(m_noteId, m_hostName, printers, m_connection, this);
        dlg.SetNoteDocument(m_doc);
        if (dlg.exec() == QDialog::Accepted) {
            m_record = dlg.Record();
            m_detailSaved = true;
        }
    }
    const int at = m_printer->findText(m_record.printerName);
    if (at >= 0)
        m_printer->setCurrentIndex(at);
}

void CDlgPrintSetup::accept() {
    const int type =
        m_continuous->isChecked() ? PrinterParamStruct::Continuous : PrinterParamStruct::SingleSheet;
    const QString printer = m_printer->currentText();
    if (printer.isEmpty()) {
        Prompt().Message(QStringLiteral("请选择打印机。"));
        return;
    }
    // What the detail dialog saved stands; otherwise the note gets the reset parameters for the printer.
    if (!m_detailSaved || m_record.printerName != printer || m_record.printType != type) {
        m_record = CPrintParamInfo::ResetRecord();
        m_record.printerName = printer;
        m_record.driverName = m_printer->currentData().toString();
        m_record.printType = type;
        if (!CPrintParamInfo(m_connection).SaveNoteSetup(m_noteId, m_hostName, m_record, false)) {
            Prompt().Message(QStringLiteral("保存打印参数失败。"), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return;
        }
    }
    QDialog::accept();
}
