/*
 * Builds the form for taking a blank note into use, or for pre-issuing a cheque, from the offered
 * entries of one account. The constructor fills the combos from the offered numbers, the use
 * flow's limit and reminder items and the account's templates. Use reads every field into a
 * NoteUseStruct, and accept hands it to CNoteUseFlow, closing only when that succeeds.
 */
#include "register/ui/DlgNoteManageUse.h"

#include "register/NoteManageInfo.h"
#include "register/RegisterClock.h"
#include "register/RegisterSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
// "账号/开户行", the bank optional.
QString acctText(const QLineEdit* acct, const QLineEdit* bank) {
    // Example: account "6222" with bank "城东支行" gives "6222/城东支行"; with an empty bank it gives just
    // "6222". Both parts are trimmed.
    return bank->text().trimmed().isEmpty() ? acct->text().trimmed()
                                            : acct->text().trimmed() + "/" + bank->text().trimmed();
}
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    return w;
}
} // namespace

CDlgNoteManageUse::CDlgNoteManageUse(RegisterContext context, int acctId,
                                     const QList<ManageNoteInfoStruct>& offered, bool preIssue,
                                     QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)), m_preIssue(preIssue) {
    setWindowTitle(preIssue ? "预开支票" : "票据领用");
    const QDateTime now = CRegisterClock::Now();
    m_number = new QComboBox;
    // Each offered entry's id is kept as item data. Use reads it back as entryId, which is 0 when
    // nothing was offered.
    for (const ManageNoteInfoStruct& e : offered)
        m_number->addItem(e.noteNumber, e.id);
    const auto edit = [](const QString& placeholder = {}) {
        auto* e = new QLineEdit;
        e->setPlaceholderText(placeholder);
        return e;
    };
    m_payee = edit("收款人");
    m_payeeAcct = edit("账号");
    m_payeeBank = edit("开户行");
    m_payer = edit("付款人");
    m_payerAcct = edit("账号");
    m_payerBank = edit("开户行");
    m_purpose = edit();
    m_user = edit();
    m_remark = edit();
    m_password = edit();
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText("不填写则保留预置的支付密码");
    // Money spans ±1e12 with two decimals, so negative amounts can be entered.
    m_money = new QDoubleSpinBox;
    m_money->setRange(-1e12, 1e12);
    m_money->setDecimals(2);
    m_money->setValue(0);
    m_limit = new QComboBox;
    for (const auto& item : CNoteUseFlow::LimitItems())
        m_limit->addItem(item.first, item.second);
    // A pre-issued cheque defaults to tomorrow's face date, and a normal use to today.
    m_remitDate = new QDateEdit(now.date().addDays(preIssue ? 1 : 0));
    m_remitDate->setCalendarPopup(true);
    m_remitDate->setDisplayFormat("yyyy-MM-dd");
    m_remind = new QComboBox;
    for (const auto& item : CNoteUseFlow::ReminderItems(now))
        m_remind->addItem(item.first, item.second);
    m_print = new QCheckBox("打印票据");
    m_template = new QComboBox;
    CNoteManageInfo info(&m_ctx.Conn());
    for (const auto& t : info.TemplatesOf(acctId))
        m_template->addItem(t.second, t.first);
    // findData gives -1 when the last used template is not among the account's, so the first
    // template is chosen instead.
    m_template->setCurrentIndex(std::max(0, m_template->findData(info.LastUseNotePrintInfo(acctId))));
    m_template->setEnabled(false);
    // Printing needs the printing window; until it is installed the box stays off.
    m_print->setEnabled(bool(CRegisterSeams::OpenPrint()) && m_template->count() > 0);
    // The template choice can only be edited while printing is ticked.
    connect(m_print, &QCheckBox::toggled, m_template, &QWidget::setEnabled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票据编号:", m_number);
    form->addRow("收款人:", row({m_payee, m_payeeAcct, m_payeeBank}));
    form->addRow("付款人:", row({m_payer, m_payerAcct, m_payerBank}));
    form->addRow("票据用途:", m_purpose);
    form->addRow("开票金额:", m_money);
    form->addRow("限额:", m_limit);
    form->addRow("领用人:", m_user);
    form->addRow("票面日期:", m_remitDate);
    form->addRow("报销提醒:", m_remind);
    form->addRow("支付密码:", m_password);
    form->addRow("备注:", m_remark);
    form->addRow(m_print, m_template);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, sizeHint().height());
}

NoteUseStruct CDlgNoteManageUse::Use() const {
    NoteUseStruct u;
    u.entryId = m_number->currentData().toInt();
    u.preIssue = m_preIssue;
    u.payee = m_payee->text().trimmed();
    u.payeeAcct = acctText(m_payeeAcct, m_payeeBank);
    u.payer = m_payer->text().trimmed();
    u.payerAcct = acctText(m_payerAcct, m_payerBank);
    u.purpose = m_purpose->text().trimmed();
    u.money = m_money->value();
    u.limitItem = m_limit->currentData().toInt();
    u.useUser = m_user->text().trimmed();
    // The face date is kept at midnight; the time of day is not taken from the clock.
    u.remitDate = QDateTime(m_remitDate->date(), QTime(0, 0));
    u.remindData = m_remind->currentData().toInt();
    // An empty box leaves payPw unset, so the preset password stays. The text is passed untrimmed.
    if (!m_password->text().isEmpty())
        u.payPw = m_password->text();
    u.remark = m_remark->text().trimmed();
    u.print = m_print->isChecked();
    // The template id is taken even when the print box is off.
    u.printNoteId = m_template->currentData().toString();
    return u;
}

void CDlgNoteManageUse::accept() {
    // The dialog stays open when the use flow returns false.
    if (CNoteUseFlow(m_ctx).Use(Use()))
        QDialog::accept();
}
