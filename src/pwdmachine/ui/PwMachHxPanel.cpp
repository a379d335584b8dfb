/*
 * HX panel: a port box and a table with kHxSlots rows. Each row has a read-only code from 1 up, an
 * account edit of up to 32 characters and a masked password edit of up to 6. Fill copies config
 * slots into the edits, and Store rebuilds config.hx from every row. The test button builds a new
 * CHxPwdMachine and tests the port chosen in the box, not the saved one.
 */
#include "pwdmachine/ui/PwMachHxPanel.h"

#include "platform/Prompt.h"
#include "pwdmachine/HxPwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/ui/PwMachPortBox.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// The edit is created without a parent; setCellWidget hands it to the table.
QLineEdit* Cell(int maxLength, bool secret) {
    auto* edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    edit->setFrame(false);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

CPwMachHxPanel::CPwMachHxPanel(QWidget* parent) : CPwMachPanel(parent) {
    setObjectName("hxPanel");
    auto* form = new QFormLayout(this);
    m_port = new CPwMachPortBox(this);
    form->addRow(QStringLiteral("密码器端口号"), m_port->WithPathButton());
    m_grid = new QTableWidget(CPwdMachineConfig::kHxSlots, 3, this);
    m_grid->setObjectName("hxGrid");
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("账号代码"), QStringLiteral("账号"), QStringLiteral("账号密码")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < CPwdMachineConfig::kHxSlots; ++r) {
        auto* code = new QTableWidgetItem(QString::number(r + 1));
        // Enabled only: the code cell can be neither edited nor selected.
        code->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, code);
        m_grid->setCellWidget(r, 1, Cell(32, false));
        m_grid->setCellWidget(r, 2, Cell(6, true));
    }
    form->addRow(m_grid);
    auto* test = new QPushButton(QStringLiteral("测试连接"), this);
    form->addRow(test);
    connect(test, &QPushButton::clicked, this, [this] {
        CHxPwdMachine hx;
        if (hx.TestConnection(m_port->Port()))
            Prompt().Message(QStringLiteral("连接成功。"));
        else
            Prompt().Message(hx.LastError(), IPrompt::DefaultCaption(), PromptIcon::Error);
    });
}

void CPwMachHxPanel::Fill(const CPwdMachineConfig& c) {
    m_port->SetPort(c.hxPort);
    for (int r = 0; r < CPwdMachineConfig::kHxSlots; ++r) {
        // QList::value gives a default slot for a missing index, so a config with fewer slots
        // leaves the remaining rows empty.
        const HxSlotStruct slot = c.hx.value(r);
        // The static_cast relies on the constructor having placed a QLineEdit in columns 1 and 2.
        static_cast<QLineEdit*>(m_grid->cellWidget(r, 1))->setText(slot.account);
        static_cast<QLineEdit*>(m_grid->cellWidget(r, 2))->setText(slot.password);
    }
}

// Clears the list and then appends exactly kHxSlots entries, empty rows included. The account is
// trimmed; the password is not.
void CPwMachHxPanel::Store(CPwdMachineConfig& c) const {
    c.hxPort = m_port->Port();
    c.hx.clear();
    for (int r = 0; r < CPwdMachineConfig::kHxSlots; ++r)
        c.hx << HxSlotStruct{static_cast<QLineEdit*>(m_grid->cellWidget(r, 1))->text().trimmed(),
                             static_cast<QLineEdit*>(m_grid->cellWidget(r, 2))->text()};
}
