/*
 * Builds the dialog that adds or changes a column and runs the matching CBaseCustom call on OK. A
 * positive field ID loads that field's row, locks the data type and lets the width only grow from
 * its stored value. Otherwise the four storage types are offered for a new column. The result of
 * the call decides what happens: kBaseDuplicate reports an existing caption, zero or less reports
 * the connection's error, and only a positive result closes the dialog.
 */
#include "basedata/ui/DlgBaseColumn.h"

#include "basedata/BaseClass.h"
#include "basedata/BaseCustom.h"
#include "basedata/ui/BaseUiText.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgBaseColumn::CDlgBaseColumn(CBaseCustom& custom, int fieldId, QWidget* parent)
    : QDialog(parent), m_custom(custom), m_fieldId(fieldId) {
    setWindowTitle(fieldId > 0 ? QStringLiteral("修改列") : QStringLiteral("增加列"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_caption = new QLineEdit(this);
    m_caption->setMaxLength(50);
    m_type = new QComboBox(this);
    // The item data is the BaseDataType number, read back with currentData. Text is listed first,
    // so it is the default.
    m_type->addItem(QStringLiteral("字符"), BaseDataType::Text);
    m_type->addItem(QStringLiteral("整数"), BaseDataType::Integer);
    m_type->addItem(QStringLiteral("浮点"), BaseDataType::Double);
    m_type->addItem(QStringLiteral("日期"), BaseDataType::DateTime);
    m_width = new QSpinBox(this);
    m_width->setRange(1, 4000);
    m_width->setValue(50);
    form->addRow(QStringLiteral("列名称"), m_caption);
    form->addRow(QStringLiteral("数据类型"), m_type);
    form->addRow(QStringLiteral("长度"), m_width);
    layout->addLayout(form);
    // Width applies only to text columns. Before any change the box stays enabled, which fits the
    // default text type.
    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this] { m_width->setEnabled(m_type->currentData().toInt() == BaseDataType::Text); });
    BaseFieldStruct field;
    if (fieldId > 0 && CBaseClass(&custom.Connection()).GetField(fieldId, field)) {
        m_caption->setText(field.fieldShowName);
        m_type->setCurrentIndex(m_type->findData(field.fieldDataType));
        // An existing column keeps its data type.
        m_type->setEnabled(false);
        m_width->setValue(qMax(1, field.fieldWidth));
        // A minimum equal to the stored width means the width can only grow: a stored 50 allows 50
        // to 4000. qMax keeps a stored 0 at 1.
        m_width->setMinimum(qMax(1, field.fieldWidth));
        m_width->setEnabled(field.fieldDataType == BaseDataType::Text);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBaseColumn::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDlgBaseColumn::OnOk() {
    const QString caption = m_caption->text().trimmed();
    if (caption.isEmpty()) {
        Prompt().Message(BaseUiText::Empty(QStringLiteral("列名称")));
        return;
    }
    // A change passes only the caption and width; the type is used only when adding.
    const int result = m_fieldId > 0
                           ? m_custom.WidenColumn(m_fieldId, caption, m_width->value())
                           : m_custom.AddColumn(caption, m_type->currentData().toInt(), m_width->value());
    // This is tested before "result <= 0" because kBaseDuplicate is -1 and would otherwise be
    // reported as a failed save.
    if (result == kBaseDuplicate) {
        Prompt().Message(BaseUiText::ColumnExists(caption));
        return;
    }
    if (result <= 0) {
        Prompt().Message(BaseUiText::SaveFailed(m_custom.Connection().ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    accept();
}
