/*
 * Shows a used note's recorded values for correction and writes the note off. The constructor
 * prefills the fields from the entry and the current user. WriteOff collects the edited values
 * into a NoteWriteOffStruct tied to the entry id, and accept hands that to CNoteWriteOffFlow,
 * closing only when it succeeds.
 */
#include "register/ui/DlgNoteManageWriteOff.h"

#include "register/RegisterClock.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CDlgNoteManageWriteOff::CDlgNoteManageWriteOff(RegisterContext context, const ManageNoteInfoStruct& entry,
                                               QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)), m_entry(entry) {
    setWindowTitle("报销");
    m_user = new QLineEdit(m_ctx.userName);
    m_payee = new QLineEdit(entry.payee);
    m_payeeAcct = new QLineEdit(entry.payeeAcct);
    m_payer = new QLineEdit(entry.payer);
    m_payerAcct = new QLineEdit(entry.payerAcct);
    m_purpose = new QLineEdit(entry.purpose);
    m_remark = new QLineEdit(entry.remark);
    m_money = new QDoubleSpinBox;
    m_money->setRange(-1e12, 1e12);
    m_money->setDecimals(2);
    m_money->setValue(entry.money);
    const QDate today = CRegisterClock::Now().date();
    // An entry without a valid face date starts at today.
    m_remitDate = new QDateEdit(entry.remitDate.isValid() ? entry.remitDate.date() : today);
    m_remitDate->setDisplayFormat("yyyy-MM-dd");
    m_date = new QDateEdit(today);
    m_date->setDisplayFormat("yyyy-MM-dd");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票据编号:", new QLabel(entry.noteNumber));
    form->addRow("报销人:", m_user);
    form->addRow("收款人:", m_payee);
    form->addRow("收款人账号:", m_payeeAcct);
    form->addRow("付款人:", m_payer);
    form->addRow("付款人账号:", m_payerAcct);
    form->addRow("票据用途:", m_purpose);
    form->addRow("出票金额:", m_money);
    // A limitation of zero or less means no limit. Otherwise it is shown with two decimals, e.g.
    // 5000 as "5000.00".
    form->addRow("限额:",
                 new QLabel(entry.limitation > 0 ? QString::asprintf("%.2f", entry.limitation) : "无限额"));
    form->addRow("票面日期:", m_remitDate);
    form->addRow("备注:", m_remark);
    form->addRow("报销日期:", m_date);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

NoteWriteOffStruct CDlgNoteManageWriteOff::WriteOff() const {
    NoteWriteOffStruct w;
    w.entryId = m_entry.id;
    w.writeOffUser = m_user->text().trimmed();
    w.payee = m_payee->text().trimmed();
    w.payeeAcct = m_payeeAcct->text().trimmed();
    // The stored payee id is kept only while the trimmed name still equals the entry's. Example:
    // payee "甲" with id 7 stays 7, but editing it to "乙" gives 0. The payer is handled the same
    // way.
    w.payeeId = m_payee->text().trimmed() == m_entry.payee ? m_entry.payeeId : 0;
    w.payer = m_payer->text().trimmed();
    w.payerAcct = m_payerAcct->text().trimmed();
    w.payerId = m_payer->text().trimmed() == m_entry.payer ? m_entry.payerId : 0;
    w.purpose = m_purpose->text().trimmed();
    w.money = m_money->value();
    w.remitDate = QDateTime(m_remitDate->date(), QTime(0, 0));
    w.remark = m_remark->text().trimmed();
    // The write-off keeps the chosen day with the clock's current time of day, while the face date
    // stays at midnight.
    w.writeOffDate = QDateTime(m_date->date(), CRegisterClock::Now().time());
    return w;
}

void CDlgNoteManageWriteOff::accept() {
    if (CNoteWriteOffFlow(m_ctx).WriteOff(WriteOff()))
        QDialog::accept();
}
