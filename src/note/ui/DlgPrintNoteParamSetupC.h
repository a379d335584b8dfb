#pragma once

#include "note/ui/DlgPrintNoteParamSetupBase.h"

class QSpinBox;

// "打印参数设置－连续纸": a note's parameters for continuous paper on this workstation: offsets, a custom
// paper of the printer, and the length adjustment for printers whose printed length differs from the
// paper's. OK saves them.
class CDlgPrintNoteParamSetupC : public CDlgPrintNoteParamSetupBase {
    Q_OBJECT
public:
    CDlgPrintNoteParamSetupC(const QString& noteId, const QString& hostName,
                             const CPrinterInfo* printers = nullptr, CAdoConnection* connection = nullptr,
                             QWidget* parent = nullptr);
    void accept() override;
    QSpinBox* MicroAdjustBox() const { return m_micro; }

protected:
    void ShowPaper() override;

private:
    QSpinBox* m_micro;
};
