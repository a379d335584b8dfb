#pragma once

#include "note/ui/DlgPrintNoteParamSetupBase.h"

class CBillDocument;
class QCheckBox;
class QPushButton;
class QRadioButton;

// "打印参数设置": a note's parameters for single sheets on this workstation. OK saves them (and, when asked,
// gives the same offsets and paper to every note of the driver).
class CDlgPrintNoteParamSetup : public CDlgPrintNoteParamSetupBase {
    Q_OBJECT
public:
    CDlgPrintNoteParamSetup(const QString& noteId, const QString& hostName,
                            const CPrinterInfo* printers = nullptr, CAdoConnection* connection = nullptr,
                            QWidget* parent = nullptr);
    // The note being set up, for the calibration page; without it the page cannot be printed.
    void SetNoteDocument(const CBillDocument* doc);
    void accept() override;

    QRadioButton* A4Radio() const { return m_a4; }
    QRadioButton* A3Radio() const { return m_a3; }
    QRadioButton* CustomRadio() const { return m_custom; }
    QRadioButton* AlignRadio(int align) const { return m_align[align]; }
    QCheckBox* SyncBox() const { return m_sync; }
    QPushButton* CalibrateButton() const { return m_calibrate; }

protected:
    void ShowPaper() override;

private:
    void UpdateEnabled();
    void Calibrate();

    QRadioButton* m_a4;
    QRadioButton* m_a3;
    QRadioButton* m_custom;
    QRadioButton* m_align[3];
    QCheckBox* m_sync;
    QPushButton* m_calibrate;
    const CBillDocument* m_doc = nullptr;
};
