#pragma once

#include <QDialog>
#include <memory>

class QTabWidget;
class CPwdMachineSheetFlow;
class CDlgPwMachineMach;
class CPageSetNoteUsePwdMach;

// "密码器设置": the device page and the note page; OK saves both and stays open when a check fails.
class CProSheetPwdMach62 : public QDialog {
public:
    explicit CProSheetPwdMach62(QWidget* parent = nullptr);
    ~CProSheetPwdMach62() override;
    void accept() override;
    CDlgPwMachineMach* DevicePage() const { return m_device; }
    CPageSetNoteUsePwdMach* NotePage() const { return m_notes; }
    QTabWidget* Tabs() const { return m_tabs; }

private:
    std::unique_ptr<CPwdMachineSheetFlow> m_flow;
    QTabWidget* m_tabs;
    CDlgPwMachineMach* m_device;
    CPageSetNoteUsePwdMach* m_notes;
};
