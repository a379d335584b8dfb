#pragma once

#include <QWidget>

class QComboBox;
class QStackedWidget;
class CPwdMachineSheetFlow;
class CPwMachPanel;

// "密码器选择": the device in use ("不使用密码器" first, then each installed device) and the settings panel
// of its kind. A faulty device list leaves the page disabled and its OK writes nothing.
class CDlgPwMachineMach : public QWidget {
public:
    CDlgPwMachineMach(CPwdMachineSheetFlow& flow, QWidget* parent = nullptr);
    // Checks and saves; false keeps the sheet open.
    bool Apply();
    QString ChosenType() const;
    QComboBox* DeviceBox() const { return m_device; }

private:
    void ShowPanel();
    CPwMachPanel* PanelOf(const QString& type) const;

    CPwdMachineSheetFlow& m_flow;
    QComboBox* m_device;
    QStackedWidget* m_stack;
    CPwMachPanel* m_jr;
    CPwMachPanel* m_zsx;
    CPwMachPanel* m_hx;
};
