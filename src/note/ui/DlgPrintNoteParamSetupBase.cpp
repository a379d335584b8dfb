/*
 * Implements the base shared by the single-sheet and continuous parameter dialogs. The constructor
 * loads the note's stored record for this workstation through CPrintParamInfo, with the system
 * default printer and its driver as fallback, then fills the printer box, offset edits and paper
 * list. Choosing another printer reloads the record for that printer (LookUp), refreshes offsets
 * and papers, and lets the subclass redisplay its paper controls through the virtual ShowPaper.
 * Subclasses call ReadCommon and Save from their accept and restore their copy of m_record when
 * either fails.
 */
#include "note/ui/DlgPrintNoteParamSetupBase.h"

#include "note/PrintParamInfo.h"
#include "note/PrintParamText.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CDlgPrintNoteParamSetupBase::CDlgPrintNoteParamSetupBase(const QString& noteId, const QString& hostName,
                                                         int printType, const CPrinterInfo* printers,
                                                         CAdoConnection* connection, QWidget* parent)
    : QDialog(parent), m_noteId(noteId), m_hostName(hostName), m_printers(printers), m_connection(connection),
      m_printerBox(new QComboBox), m_left(new QLineEdit), m_top(new QLineEdit), m_paperBox(new QComboBox) {
    // The default printer's driver is found by name in the printer list; if the default is not
    // listed, the driver stays empty.
    const QString fallback = Printers().GetDefaultPrinter();
    QString fallbackDriver;
    for (const auto& printer : Printers().ListPrinters()) {
        if (printer.printerName == fallback)
            fallbackDriver = printer.driverName;
    }
    // FindNoteSetupParam fills m_record and returns the step it was found at, -1 when nothing was
    // stored; printType is forced afterwards so the record matches this dialog's kind whatever the
    // lookup wrote.
    m_step = CPrintParamInfo(connection)
                 .FindNoteSetupParam(noteId, hostName, printType, m_record, fallback, fallbackDriver);
    m_record.printType = printType;

    for (const auto& printer : Printers().ListPrinters())
        m_printerBox->addItem(printer.printerName);
    // A printer of the saved parameters that is gone stays choosable, so that the dialog shows what is
    // stored.
    if (!m_record.printerName.isEmpty() && m_printerBox->findText(m_record.printerName) < 0)
        m_printerBox->addItem(m_record.printerName);
    // findText gives -1 when the record names no printer, and setCurrentIndex(-1) leaves the box
    // empty until the fallback below.
    const int current = m_printerBox->findText(m_record.printerName);
    m_printerBox->setCurrentIndex(current);
    // Without a last or default printer the box starts on a real printer, with that printer's parameters.
    if (current < 0 && m_printerBox->count() > 0) {
        m_printerBox->setCurrentIndex(0);
        // LookUp replaces m_record with the parameters stored for the first printer, so the
        // offsets and papers set up below belong to it.
        LookUp(m_printerBox->currentText());
    }
    // Connected only after the initial selection, so the setup above never runs PrinterChosen.
    connect(m_printerBox, &QComboBox::currentTextChanged, this, &CDlgPrintNoteParamSetupBase::PrinterChosen);

    for (QLineEdit* edit : {m_left, m_top}) {
        // Range −1000 to 1000 with one decimal, in the C locale so the decimal separator is always
        // a dot whatever the system locale; ReadCommon still parses the text again before using
        // it.
        auto* validator = new QDoubleValidator(-1000, 1000, 1, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
    m_left->setText(PrintParamText::OffsetText(m_record.printX, true));
    m_top->setText(PrintParamText::OffsetText(m_record.printY, true));
    FillPapers();
}

// If FindPrinterParam finds nothing (step < 0), the record is at least made to name the chosen
// printer, its driver (empty when the name is not listed) and the key's orientation. The print
// type is saved and put back around the lookup so the dialog's kind never changes.
void CDlgPrintNoteParamSetupBase::LookUp(const QString& printer) {
    PrinterParamKeyStruct key;
    key.noteId = m_noteId;
    key.hostName = m_hostName;
    key.printerName = printer;
    for (const auto& p : Printers().ListPrinters()) {
        if (p.printerName == printer)
            key.driverName = p.driverName;
    }
    key.printOrient = m_record.printOrient;
    key.printType = m_record.printType;
    key.osVer = CPrinterInfo::GetOSVer();
    const int printType = m_record.printType;
    m_step = CPrintParamInfo(m_connection).FindPrinterParam(key, m_record);
    if (m_step < 0) {
        m_record.printerName = printer;
        m_record.driverName = key.driverName;
        m_record.printOrient = key.printOrient;
    }
    m_record.printType = printType;
}

void CDlgPrintNoteParamSetupBase::PrinterChosen() {
    // Offsets and paper belong to a printer: the chosen one's are shown, never the previous one's.
    LookUp(m_printerBox->currentText());
    m_left->setText(PrintParamText::OffsetText(m_record.printX, true));
    m_top->setText(PrintParamText::OffsetText(m_record.printY, true));
    FillPapers();
    ShowPaper();
}

void CDlgPrintNoteParamSetupBase::AddCommonRows(QGridLayout* grid) {
    grid->addWidget(new QLabel("打印机:"), 0, 0);
    grid->addWidget(m_printerBox, 0, 1, 1, 3);
    grid->addWidget(new QLabel("左边距(mm):"), 1, 0);
    grid->addWidget(m_left, 1, 1);
    grid->addWidget(new QLabel("上边距(mm):"), 1, 2);
    grid->addWidget(m_top, 1, 3);
}

void CDlgPrintNoteParamSetupBase::FillPapers() {
    m_paperBox->clear();
    const QString printer = m_printerBox->currentText();
    // An empty printer text means there is no printer at all, so the list is emptied instead of
    // asking for the papers of an empty name.
    m_papers = printer.isEmpty() ? QList<CPrinterInfo::PaperInfoStruct>() : Printers().ListPapers(printer);
    // Selection order: the first paper whose number equals the record's paperSize, else the first
    // kA4, else index 0, else -1 for an empty list. Example: numbers 9, 8, 9 with a record size of
    // 8 select index 1.
    int chosen = -1, a4 = -1;
    for (int i = 0; i < m_papers.size(); ++i) {
        // Each item carries the paper number as data, but ChosenPaper indexes m_papers by
        // position, which matches because both are filled in the same order.
        m_paperBox->addItem(PrintParamText::PaperText(m_papers[i]), m_papers[i].number);
        if (m_papers[i].number == m_record.paperSize && chosen < 0)
            chosen = i;
        if (m_papers[i].number == PrintParamsStruct::kA4 && a4 < 0)
            a4 = i;
    }
    if (chosen < 0)
        chosen = a4 >= 0 ? a4 : (m_papers.isEmpty() ? -1 : 0);
    m_paperBox->setCurrentIndex(chosen);
}

const CPrinterInfo::PaperInfoStruct* CDlgPrintNoteParamSetupBase::ChosenPaper() const {
    const int i = m_paperBox->currentIndex();
    // Null when the box has no selection, as with an empty paper list.
    return i >= 0 && i < m_papers.size() ? &m_papers[i] : nullptr;
}

// m_record is written only after every check passed, so a false return leaves it untouched.
bool CDlgPrintNoteParamSetupBase::ReadCommon() {
    double x = 0, y = 0;
    if (!PrintParamText::ParseOffset(m_left->text(), true, x) ||
        !PrintParamText::ParseOffset(m_top->text(), true, y)) {
        Prompt().Message("左边距和上边距必须是数字。");
        return false;
    }
    const QString printer = m_printerBox->currentText();
    if (printer.isEmpty()) {
        Prompt().Message("没有找到默认打印机。\n请检查打印参数设置。");
        return false;
    }
    // GetDriverName tells the user when the printer cannot be opened.
    const QString driver = Printers().GetDriverName(printer);
    if (driver.isEmpty())
        return false;
    // The driver is taken fresh from the printer, not from the lookup, so a saved record carries
    // the printer's current driver.
    m_record.printerName = printer;
    m_record.driverName = driver;
    m_record.printX = x;
    m_record.printY = y;
    m_record.osVer = CPrinterInfo::GetOSVer();
    return true;
}

bool CDlgPrintNoteParamSetupBase::Save(bool syncToAll) {
    CPrintParamInfo info(m_connection);
    // A failed save leaves m_record as the caller set it; callers restore their own copy.
    if (!info.SaveNoteSetup(m_noteId, m_hostName, m_record, syncToAll)) {
        Prompt().Message("保存打印参数失败。\n" + info.ErrorText());
        return false;
    }
    return true;
}
