/*
 * ZSX panel: only a port and a test button. It reads and writes config.hxPort, the same field the
 * HX panel uses. The device page stores only the chosen panel, so the saved port is the chosen
 * device's.
 */
#include "pwdmachine/ui/PwMachZsxPanel.h"

#include "platform/Prompt.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/ZsxPwdMachine.h"
#include "pwdmachine/ui/PwMachPortBox.h"

#include <QFormLayout>
#include <QPushButton>

CPwMachZsxPanel::CPwMachZsxPanel(QWidget* parent) : CPwMachPanel(parent) {
    setObjectName("zsxPanel");
    auto* form = new QFormLayout(this);
    m_port = new CPwMachPortBox(this);
    form->addRow(QStringLiteral("密码器端口号"), m_port->WithPathButton());
    auto* test = new QPushButton(QStringLiteral("测试连接"), this);
    form->addRow(test);
    connect(test, &QPushButton::clicked, this, [this] {
        CZsxPwdMachine zsx;
        if (zsx.TestConnection(m_port->Port()))
            Prompt().Message(QStringLiteral("连接成功。"));
        else
            Prompt().Message(zsx.LastError(), IPrompt::DefaultCaption(), PromptIcon::Error);
    });
}

void CPwMachZsxPanel::Fill(const CPwdMachineConfig& c) {
    m_port->SetPort(c.hxPort);
}

void CPwMachZsxPanel::Store(CPwdMachineConfig& c) const {
    c.hxPort = m_port->Port();
}
