#pragma once

#include "pwdmachine/ui/PwMachPanel.h"

class CPwMachPortBox;

// The ZSX device's panel: its port (kept under "HXPM_ComNum", shared with the HX device).
class CPwMachZsxPanel : public CPwMachPanel {
public:
    explicit CPwMachZsxPanel(QWidget* parent = nullptr);
    void Fill(const CPwdMachineConfig& config) override;
    void Store(CPwdMachineConfig& config) const override;

private:
    CPwMachPortBox* m_port;
};
