#pragma once

#include "note/PrintParamStruct.h"
#include "note/PrinterInfo.h"

#include <QDialog>
#include <QList>

class CAdoConnection;
class QComboBox;
class QLineEdit;
class QGridLayout;

// What the two note parameter dialogs share: the printer, the offsets (shown 20 mm larger than stored), the
// printer's papers, and loading and saving the note's parameters on this workstation.
class CDlgPrintNoteParamSetupBase : public QDialog {
    Q_OBJECT
public:
    const PrinterParamStruct& Record() const { return m_record; }
    QComboBox* PrinterBox() const { return m_printerBox; }
    QLineEdit* LeftEdit() const { return m_left; }
    QLineEdit* TopEdit() const { return m_top; }
    QComboBox* PaperBox() const { return m_paperBox; }
    // The step at which the parameters were found (-1: none, the reset record is shown).
    int FoundStep() const { return m_step; }

protected:
    CDlgPrintNoteParamSetupBase(const QString& noteId, const QString& hostName, int printType,
                                const CPrinterInfo* printers, CAdoConnection* connection, QWidget* parent);
    // Rows of the printer and the two offsets, added to GRID from row 0.
    void AddCommonRows(QGridLayout* grid);
    // Fills the paper list from the chosen printer and selects the record's paper, else A4, else the first.
    void FillPapers();
    const CPrinterInfo::PaperInfoStruct* ChosenPaper() const;
    // Reads printer and offsets into the record; false (after a message) when they are not usable.
    bool ReadCommon();
    // Runs the record's sync (when asked) and saves it for the note on this workstation, in one transaction.
    bool Save(bool syncToAll);
    // Shows the record's paper choice (and alignment) in the dialog's own controls.
    virtual void ShowPaper() {}
    const CPrinterInfo& Printers() const { return m_printers ? *m_printers : m_systemPrinters; }
    CAdoConnection* Connection() const { return m_connection; }
    const QString& NoteId() const { return m_noteId; }

    PrinterParamStruct m_record;

private:
    // Looks the note's parameters up for PRINTER on this workstation (the record's feed and print type).
    void LookUp(const QString& printer);
    void PrinterChosen();

    QString m_noteId;
    QString m_hostName;
    const CPrinterInfo* m_printers;
    CPrinterInfo m_systemPrinters;
    CAdoConnection* m_connection;
    int m_step = -1;
    QComboBox* m_printerBox;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QComboBox* m_paperBox;
    QList<CPrinterInfo::PaperInfoStruct> m_papers;
};
