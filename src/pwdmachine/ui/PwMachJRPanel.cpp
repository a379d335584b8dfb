/*
 * JR panel: an enabled flag, a port, and a number and password each for the signatory, the auditor
 * and the authoriser. Fill and Store copy each field one to one between the widgets and config.jr
 * plus config.jrPort. The auditor and authoriser checkboxes do not disable their fields, so those
 * numbers and passwords are stored whether or not the boxes are checked. The test button builds a
 * new CJRPwdMachine, tests the chosen port and shows the device number it reports.
 */
#include "pwdmachine/ui/PwMachJRPanel.h"

#include "platform/Prompt.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/ui/PwMachPortBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
QSpinBox* NumberBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    // setValue clamps into this range, so a stored 120 is shown as 99, and Store would then write
    // 99.
    box->setRange(0, 99); // out-of-range numbers are refused on OK with the panel's message
    return box;
}

QLineEdit* PasswordBox(QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxLength);
    return edit;
}
} // namespace

CPwMachJRPanel::CPwMachJRPanel(QWidget* parent) : CPwMachPanel(parent) {
    setObjectName("jrPanel");
    auto* form = new QFormLayout(this);
    m_enabled = new QCheckBox(QStringLiteral("使用密码器"), this);
    m_port = new CPwMachPortBox(this);
    m_sigNum = NumberBox(this);
    // Limits are 6, 6 and 8 for the authoriser. QLineEdit truncates longer text given by setText,
    // so Fill followed by Store shortens an over-long stored password.
    m_sigPwd = PasswordBox(this, 6);
    m_hasAssessor = new QCheckBox(QStringLiteral("是否有审核人"), this);
    m_assNum = NumberBox(this);
    m_assPwd = PasswordBox(this, 6);
    m_hasAccredit = new QCheckBox(QStringLiteral("是否有授权人"), this);
    m_accNum = NumberBox(this);
    m_accPwd = PasswordBox(this, 8);
    // Named so these widgets can be found by object name.
    m_sigNum->setObjectName("signatoryNum");
    m_sigPwd->setObjectName("signatoryPwd");
    m_enabled->setObjectName("enabled");
    form->addRow(m_enabled);
    form->addRow(QStringLiteral("密码器端口号"), m_port->WithPathButton());
    form->addRow(QStringLiteral("签发人编号"), m_sigNum);
    form->addRow(QStringLiteral("签发人密码"), m_sigPwd);
    form->addRow(m_hasAssessor);
    form->addRow(QStringLiteral("审核人编号"), m_assNum);
    form->addRow(QStringLiteral("审核人密码"), m_assPwd);
    form->addRow(m_hasAccredit);
    form->addRow(QStringLiteral("授权人编号"), m_accNum);
    form->addRow(QStringLiteral("授权人密码"), m_accPwd);
    auto* test = new QPushButton(QStringLiteral("测试连接"), this);
    form->addRow(test);
    connect(test, &QPushButton::clicked, this, [this] { TestConnection(); });
}

void CPwMachJRPanel::Fill(const CPwdMachineConfig& c) {
    m_enabled->setChecked(c.jr.enabled);
    m_port->SetPort(c.jrPort);
    m_sigNum->setValue(c.jr.signatoryNum);
    m_sigPwd->setText(c.jr.signatoryPwd);
    m_hasAssessor->setChecked(c.jr.hasAssessor);
    m_assNum->setValue(c.jr.assessorNum);
    m_assPwd->setText(c.jr.assessorPwd);
    m_hasAccredit->setChecked(c.jr.hasAccredit);
    m_accNum->setValue(c.jr.accreditNum);
    m_accPwd->setText(c.jr.accreditPwd);
}

void CPwMachJRPanel::Store(CPwdMachineConfig& c) const {
    c.jr.enabled = m_enabled->isChecked();
    c.jrPort = m_port->Port();
    c.jr.signatoryNum = m_sigNum->value();
    c.jr.signatoryPwd = m_sigPwd->text();
    c.jr.hasAssessor = m_hasAssessor->isChecked();
    c.jr.assessorNum = m_assNum->value();
    c.jr.assessorPwd = m_assPwd->text();
    c.jr.hasAccredit = m_hasAccredit->isChecked();
    c.jr.accreditNum = m_accNum->value();
    c.jr.accreditPwd = m_accPwd->text();
}

void CPwMachJRPanel::TestConnection() {
    CJRPwdMachine jr;
    QString number;
    // The device number is filled in by TestConnection and shown only on success.
    if (jr.TestConnection(number, m_port->Port()))
        Prompt().Message(QStringLiteral("连接成功，密码器编号：%1").arg(number));
    else
        Prompt().Message(jr.LastError(), IPrompt::DefaultCaption(), PromptIcon::Error);
}
