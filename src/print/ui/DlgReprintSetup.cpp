/*
 * Builds the reprint setup dialog. One group chooses between reprinting only and overwriting the
 * earlier print record. A second group, choosing the template of then or of now, is added only
 * when the constructor is told the template changed. The caller reads the choices after exec()
 * through Overwrite() and TemplateOfThen().
 */
#include "print/ui/DlgReprintSetup.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgReprintSetup::CDlgReprintSetup(bool templateChanged, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("重新打印设置"));
    auto* layout = new QVBoxLayout(this);
    auto* kind = new QGroupBox(QStringLiteral("重新打印方式"), this);
    auto* kindLayout = new QVBoxLayout(kind);
    m_only = new QRadioButton(QStringLiteral("仅重新打印"), kind);
    m_overwrite = new QRadioButton(QStringLiteral("覆盖打印记录"), kind);
    // Reprint-only is preselected, so overwriting the print record, which touches note management
    // and the journal, always takes an explicit click.
    m_only->setChecked(true);
    kindLayout->addWidget(m_only);
    kindLayout->addWidget(new QLabel(QStringLiteral("重新打印，打印记录保持不变。"), kind));
    kindLayout->addWidget(m_overwrite);
    kindLayout->addWidget(
        new QLabel(QStringLiteral("重新打印并覆盖原打印记录的内容，可能影响票据管理和日记账。"), kind));
    layout->addWidget(kind);
    // Without a changed template the group is never built and m_then and m_now stay nullptr, as
    // initialised in the header.
    if (templateChanged) {
        auto* tmpl = new QGroupBox(QStringLiteral("票据模板"), this);
        auto* tmplLayout = new QVBoxLayout(tmpl);
        tmplLayout->addWidget(new QLabel(QStringLiteral("票据模板在打印之后已经修改过。"), tmpl));
        m_then = new QRadioButton(QStringLiteral("使用打印时的模板"), tmpl);
        m_now = new QRadioButton(QStringLiteral("使用当前模板"), tmpl);
        // When the group is shown, the template the record was printed with is the default.
        m_then->setChecked(true);
        tmplLayout->addWidget(m_then);
        tmplLayout->addWidget(m_now);
        layout->addWidget(tmpl);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CDlgReprintSetup::Overwrite() const {
    return m_overwrite->isChecked();
}

bool CDlgReprintSetup::TemplateOfThen() const {
    // The null test covers the dialog built without the template group: there the answer is false,
    // so the current template is used.
    return m_then && m_then->isChecked();
}
