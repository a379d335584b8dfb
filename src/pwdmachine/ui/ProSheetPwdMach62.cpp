/*
 * Dialog that owns one flow, shared by reference with both pages. The flow is loaded before the
 * pages are built, because their constructors read its config, devices and notes. accept runs the
 * device page's Apply, then the note page's. It stops at the first failure and switches to that
 * page's tab. The dialog closes only when both succeed.
 */
#include "pwdmachine/ui/ProSheetPwdMach62.h"

#include "pwdmachine/PwdMachineSheetFlow.h"
#include "pwdmachine/ui/DlgPwMachineMach.h"
#include "pwdmachine/ui/PageSetNoteUsePwdMach.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CProSheetPwdMach62::CProSheetPwdMach62(QWidget* parent)
    : QDialog(parent), m_flow(std::make_unique<CPwdMachineSheetFlow>()) {
    setWindowTitle(QStringLiteral("密码器设置"));
    m_flow->Load();
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_device = new CDlgPwMachineMach(*m_flow, m_tabs);
    m_notes = new CPageSetNoteUsePwdMach(*m_flow, m_tabs);
    m_tabs->addTab(m_device, QStringLiteral("密码器选择"));
    m_tabs->addTab(m_notes, QStringLiteral("票据选择"));
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 620);
}

CProSheetPwdMach62::~CProSheetPwdMach62() = default;

void CProSheetPwdMach62::accept() {
    if (!m_device->Apply()) {
        m_tabs->setCurrentWidget(m_device);
        return;
    }
    // When this fails, the device choice saved on the previous step stays saved.
    if (!m_notes->Apply()) {
        m_tabs->setCurrentWidget(m_notes);
        return;
    }
    QDialog::accept();
}
