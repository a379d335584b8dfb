#pragma once

#include "pwdmachine/ui/PwMachPanel.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class CPwMachPortBox;

// The JR device's panel: enabled, port, the signatory and, when they sign, the auditor and the authoriser.
class CPwMachJRPanel : public CPwMachPanel {
public:
    explicit CPwMachJRPanel(QWidget* parent = nullptr);
    void Fill(const CPwdMachineConfig& config) override;
    void Store(CPwdMachineConfig& config) const override;

private:
    void TestConnection();

    QCheckBox* m_enabled;
    CPwMachPortBox* m_port;
    QSpinBox* m_sigNum;
    QLineEdit* m_sigPwd;
    QCheckBox* m_hasAssessor;
    QSpinBox* m_assNum;
    QLineEdit* m_assPwd;
    QCheckBox* m_hasAccredit;
    QSpinBox* m_accNum;
    QLineEdit* m_accPwd;
};
