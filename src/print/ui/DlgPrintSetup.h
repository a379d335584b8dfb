#pragma once

#include "note/PrintParamStruct.h"
#include "note/PrinterInfo.h"

#include <QDialog>

class CAdoConnection;
class CBillDocument;
class QComboBox;
class QPushButton;
class QRadioButton;

// "打印设置": shown when a note has no printer parameters on this workstation yet. The printer, single sheets
// ("单页纸") or continuous paper ("连续纸"), and through "偏移与纸张..." the note's parameter dialog of that
// kind for offsets and paper. OK saves the parameters and the print goes on; Cancel prints nothing.
class CDlgPrintSetup : public QDialog {
    Q_OBJECT
public:
    CDlgPrintSetup(const QString& noteId, const QString& hostName, const PrinterParamStruct& start,
                   const CPrinterInfo* printers = nullptr, CAdoConnection* connection = nullptr,
                   QWidget* parent = nullptr);
    void SetNoteDocument(const CBillDocument* doc) { m_doc = doc; }
    const PrinterParamStruct& Record() const { return m_record; }
    void accept() override;

    QComboBox* PrinterBox() const { return m_printer; }
    QRadioButton* SingleRadio() const { return m_single; }
    QRadioButton* ContinuousRadio() const { return m_continuous; }
    QPushButton* DetailButton() const { return m_detail; }

private:
    void OpenDetail();

    QString m_noteId;
    QString m_hostName;
    const CPrinterInfo* m_printers;
    CPrinterInfo m_systemPrinters;
    CAdoConnection* m_connection;
    const CBillDocument* m_doc = nullptr;
    PrinterParamStruct m_record;
    bool m_detailSaved = false;
    QComboBox* m_printer;
    QRadioButton* m_single;
    QRadioButton* m_continuous;
    QPushButton* m_detail;
};
