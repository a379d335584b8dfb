/*
 * Shows the three picker settings of an archive class as check boxes, filled from its class row.
 * On OK it writes all three back with CBaseClass::SetFlags. The ask box is enabled only while
 * automatic adding is ticked. A failed save shows the connection's error and leaves the dialog
 * open.
 */
#include "basedata/ui/DlgBaseClassProp.h"

#include "basedata/BaseClass.h"
#include "basedata/ui/BaseUiText.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgBaseClassProp::CDlgBaseClassProp(int classId, CAdoConnection* connection, QWidget* parent)
    : QDialog(parent), m_classId(classId), m_connection(connection) {
    BaseClassStruct info;
    CBaseClass(connection).GetClass(classId, info);
    setWindowTitle(QStringLiteral("档案属性 - %1").arg(info.className));
    auto* layout = new QVBoxLayout(this);
    m_useMCode = new QCheckBox(QStringLiteral("按助记码查找"), this);
    m_autoSave = new QCheckBox(QStringLiteral("自动增加新数据"), this);
    m_ask = new QCheckBox(QStringLiteral("自动增加前询问"), this);
    // Only a stored value of exactly 1 ticks a box.
    m_useMCode->setChecked(info.isUseMCode == 1);
    m_autoSave->setChecked(info.isAutoSave == 1);
    m_ask->setChecked(info.isAsk == 1);
    m_ask->setEnabled(m_autoSave->isChecked());
    // Disabling the ask box keeps its ticked state, and OnOk saves that state even while the box
    // is disabled.
    connect(m_autoSave, &QCheckBox::toggled, m_ask, &QCheckBox::setEnabled);
    layout->addWidget(m_useMCode);
    layout->addWidget(m_autoSave);
    layout->addWidget(m_ask);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // OK goes through OnOk rather than straight to accept, so a failed save can keep the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBaseClassProp::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDlgBaseClassProp::OnOk() {
    if (!CBaseClass(m_connection)
             .SetFlags(m_classId, m_autoSave->isChecked(), m_useMCode->isChecked(), m_ask->isChecked())) {
        // The error text is read from the same connection that ran SetFlags.
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    accept();
}
