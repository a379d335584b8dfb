/*
 * Device page of the settings sheet: a combo of device types with "NO" first, and a stacked panel
 * for each type. All panels are filled from the flow's shared config when the page is built.
 * Changing the combo switches the panel through PanelOf, which maps a type string to a panel.
 * Apply stores only the chosen panel into the config, then asks the flow to save the device type.
 * When the flow reports the devices unusable, the page is disabled and Apply returns true without
 * saving anything.
 */
#include "pwdmachine/ui/DlgPwMachineMach.h"

#include "pwdmachine/PwdMachineSheetFlow.h"
#include "pwdmachine/ui/PwMachHxPanel.h"
#include "pwdmachine/ui/PwMachJRPanel.h"
#include "pwdmachine/ui/PwMachZsxPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

CDlgPwMachineMach::CDlgPwMachineMach(CPwdMachineSheetFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_device = new QComboBox(this);
    m_device->setObjectName("device");
    top->addRow(QStringLiteral("密码器"), m_device);
    layout->addLayout(top);
    m_stack = new QStackedWidget(this);
    // This blank page must stay at index 0, because ShowPanel falls back to 0 for "NO" and for
    // unknown types.
    m_stack->addWidget(new QWidget(m_stack)); // no device: no panel
    m_jr = new CPwMachJRPanel(m_stack);
    m_zsx = new CPwMachZsxPanel(m_stack);
    m_hx = new CPwMachHxPanel(m_stack);
    // Every panel is filled, not just the chosen one, so switching the combo shows the stored
    // values.
    for (CPwMachPanel* p : {m_jr, m_zsx, m_hx}) {
        m_stack->addWidget(p);
        p->Fill(m_flow.Config());
    }
    layout->addWidget(m_stack, 1);

    m_device->addItem(QStringLiteral("不使用密码器"), QStringLiteral("NO"));
    for (const CPwdMachine::STRU_PWD_MACH& m : m_flow.Devices())
        m_device->addItem(m.name, m.type);
    // A current type missing from the list falls back to index 0, the "no device" entry.
    const int current = m_device->findData(m_flow.CurrentType());
    m_device->setCurrentIndex(current >= 0 ? current : 0);
    connect(m_device, &QComboBox::currentIndexChanged, this, [this] { ShowPanel(); });
    // Called directly once, because the index was set before the signal was connected.
    ShowPanel();
    setEnabled(m_flow.DevicesUsable());
}

QString CDlgPwMachineMach::ChosenType() const {
    return m_device->currentData().toString();
}

CPwMachPanel* CDlgPwMachineMach::PanelOf(const QString& type) const {
    if (type == QLatin1String("JR"))
        return m_jr;
    if (type == QLatin1String("ZSX"))
        return m_zsx;
    if (type == QLatin1String("HX"))
        return m_hx;
    return nullptr;
}

void CDlgPwMachineMach::ShowPanel() {
    CPwMachPanel* panel = PanelOf(ChosenType());
    m_stack->setCurrentIndex(panel ? m_stack->indexOf(panel) : 0);
}

bool CDlgPwMachineMach::Apply() {
    if (!m_flow.DevicesUsable())
        return true;
    // Only the chosen panel is stored, so edits made on the other panels are dropped. "NO" has no
    // panel and goes straight to SaveDevice.
    if (CPwMachPanel* panel = PanelOf(ChosenType()))
        panel->Store(m_flow.Config());
    return m_flow.SaveDevice(ChosenType());
}
