#pragma once

#include "pwdmachine/ui/PwMachPanel.h"

class QTableWidget;
class CPwMachPortBox;

// The HX device's panel: its port and the grid of account slots ("账号代码", "账号", "账号密码").
class CPwMachHxPanel : public CPwMachPanel {
public:
    explicit CPwMachHxPanel(QWidget* parent = nullptr);
    void Fill(const CPwdMachineConfig& config) override;
    void Store(CPwdMachineConfig& config) const override;

private:
    CPwMachPortBox* m_port;
    QTableWidget* m_grid;
};
