/*
 * Edits the name, year, company and address of an account set; the year can be typed only while
 * creating. Account() writes the edited fields over a copy of the struct passed in, so fields that
 * are not shown pass through unchanged. accept asks CAccountInfo::FieldsRefusal and keeps the
 * dialog open while it returns a message.
 */
#include "account/ui/DlgAccountEdit.h"

#include "account/AccountInfo.h"
#include "platform/Prompt.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgAccountEdit::CDlgAccountEdit(const AccountStruct& account, bool creating, QWidget* parent)
    : QDialog(parent), m_account(account), m_name(new QLineEdit(account.acctName)),
      m_year(new QLineEdit(QString::number(account.acctYear > 0 || !creating ? account.acctYear
                                                                             : QDate::currentDate().year()))),
      m_unit(new QLineEdit(account.unitName)), m_address(new QLineEdit(account.unitAddress)) {
    setWindowTitle("账套信息");
    // The validator parents to the edit, which therefore owns it.
    m_year->setValidator(new QIntValidator(1900, 9999, m_year));
    m_year->setEnabled(creating);
    auto* form = new QFormLayout;
    form->addRow("账套名称", m_name);
    form->addRow("账套年度", m_year);
    form->addRow("公司名称", m_unit);
    form->addRow("公司地址", m_address);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAccountEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CDlgAccountEdit::Refusal(const QString& name, const QString& year) {
    return CAccountInfo::FieldsRefusal(name, year);
}

AccountStruct CDlgAccountEdit::Account() const {
    AccountStruct a = m_account;
    a.acctName = m_name->text().trimmed();
    // toInt gives 0 for empty or unparsable text.
    a.acctYear = m_year->text().toInt();
    a.unitName = m_unit->text().trimmed();
    a.unitAddress = m_address->text().trimmed();
    return a;
}

void CDlgAccountEdit::accept() {
    // The raw, untrimmed text is checked here, while Account() trims what it saves.
    const QString refusal = Refusal(m_name->text(), m_year->text());
    if (!refusal.isEmpty()) {
        Prompt().Message(refusal);
        return;
    }
    QDialog::accept();
}
