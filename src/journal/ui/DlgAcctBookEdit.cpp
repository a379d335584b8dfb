/*
 * Edits one journal entry in a grid of fields that Build creates once, Show fills from an
 * AcctBookStruct and Gather reads back into one. The constructor works out from the account and
 * the journal parameters whether amounts are in the original currency, whether a cash word combo
 * appears, and whether cash and voucher numbers are text or integers. Build creates only the
 * widgets those choices need, so later code tests those pointers for null. Changing the date or
 * the word calls Renumber, and changing an amount or the rate calls UpdateLocal. accept gathers
 * into a copy of m_entry, then either only checks it or saves it, and afterwards closes or clears
 * the dialog for another entry.
 */
#include "journal/ui/DlgAcctBookEdit.h"

#include "basedata/ui/CbxSettleMode.h"
#include "basedata/ui/CbxSummary.h"
#include "basedata/ui/TbxOrganize.h"
#include "basedata/ui/TbxProject.h"
#include "basedata/ui/TbxUnit.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/CashWordInfo.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Amount fields here have two decimals, grouped digits and no step buttons, and a range of ±1e12
// that allows negative amounts.
QDoubleSpinBox* amountBox() {
    auto* b = new QDoubleSpinBox;
    b->setRange(-1e12, 1e12);
    b->setDecimals(2);
    b->setGroupSeparatorShown(true);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

CDlgAcctBookEdit::CDlgAcctBookEdit(const JournalContext& context, const AcctBookStruct& entry, bool exchange,
                                   int partnerAcct, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_entry(entry), m_exchange(exchange), m_partnerAcct(partnerAcct) {
    QString title = entry.id == 0 ? QStringLiteral("增加日记账") : QStringLiteral("日记账编辑");
    if (exchange)
        title += QStringLiteral(" -- 汇兑损益");
    setWindowTitle(title);
    AcctInfoStruct a;
    // m_foreign stays false when the account fails to load, and an exchange entry is never
    // foreign, so its amounts always go to the local debit and credit fields.
    if (CAcctInfo(&m_ctx.Conn()).Load(entry.acctId, a))
        m_foreign = !exchange && CAcctBookEntryFlow(m_ctx).IsForeign(a);
    CAcctParam p(&m_ctx.Conn(), m_ctx.userId);
    // Each flag is true only when its parameter is exactly 1; they must be set before Build, which
    // picks the number widgets from them.
    m_words = p.IntValue(QStringLiteral("IsUseCashWord")) == 1;
    m_cashText = p.IntValue(QStringLiteral("CashNumType")) == 1;
    m_vouchText = p.IntValue(QStringLiteral("VouchNumType")) == 1;
    m_autoNumber = p.IntValue(QStringLiteral("CashNumAtuo")) == 1;
    Build();
    Show(m_entry);
}

QComboBox* CDlgAcctBookEdit::SummaryBox() const {
    return m_summary;
}

void CDlgAcctBookEdit::Build() {
    CAdoConnection* conn = &m_ctx.Conn();
    m_date = new QDateEdit;
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    // Renumber returns at once for a stored entry, so changing its date never changes its cash
    // number.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { Renumber(); });

    auto* number = new QHBoxLayout;
    if (m_words) {
        m_word = new QComboBox;
        for (const CashWordStruct& w : CCashWordInfo(conn).List())
            m_word->addItem(QStringLiteral("%1 %2").arg(w.word, w.text), w.word);
        connect(m_word, &QComboBox::currentIndexChanged, this, [this] { Renumber(); });
        number->addWidget(m_word);
    }
    // With cash words on, the number is a spin box even when CashNumType asks for text; the text
    // field is built only when words are off.
    if (m_cashText && !m_words) {
        m_cashStr = new QLineEdit;
        m_cashStr->setMaxLength(50);
        number->addWidget(m_cashStr);
    } else {
        // With cash words this spin box holds csnCashId, otherwise cashNum; Show, Gather and
        // Renumber all choose the field with the same m_words test.
        m_cashNum = new QSpinBox;
        m_cashNum->setRange(0, 99999999);
        number->addWidget(m_cashNum);
    }
    m_voucher = new QLineEdit;
    m_voucher->setMaxLength(50);
    // Without VouchNumType the voucher field takes only integers from 0 to 999999999, which Gather
    // reads into voucherNum with toInt.
    if (!m_vouchText)
        m_voucher->setValidator(new QIntValidator(0, 999999999, m_voucher));

    m_debit = amountBox();
    m_credit = amountBox();
    m_rate = new QDoubleSpinBox;
    m_rate->setRange(-1e6, 1e6);
    m_rate->setDecimals(6);
    m_rate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_local = new QLabel;
    // All three boxes refresh the local-amount label; UpdateLocal returns at once when the entry
    // is not foreign.
    for (QDoubleSpinBox* b : {m_debit, m_credit, m_rate})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { UpdateLocal(); });

    m_summary = new CCbxSummary(0, nullptr, conn);
    m_summary->setEditable(true);
    m_settleMode = new CCbxSettleMode(CCbxBase::StyleNone, nullptr, conn);
    m_settleId = new QLineEdit;
    m_settleId->setMaxLength(100);
    m_dept = new QComboBox;
    // The blank first row carries ID 0, so an entry with no department shows it, and Show also
    // falls back to it through std::max when the stored ID is not listed.
    m_dept->addItem(QString(), 0);
    for (const auto& [id, name] : CAcctBookEntryFlow(m_ctx).Departments())
        m_dept->addItem(name, id);
    m_person = new CTbxOrganize(0, nullptr, conn);
    m_project = new CTbxProject(0, nullptr, conn);
    m_unitType = new QComboBox;
    // The blank row carries 2, so Gather stores unitType 2 when no type is chosen; customers are 0
    // and suppliers 1.
    m_unitType->addItem(QString(), 2);
    m_unitType->addItem(QStringLiteral("客户"), 0);
    m_unitType->addItem(QStringLiteral("供应商"), 1);
    m_unit = new CTbxUnit(-1, 0, nullptr, conn);
    m_subject = new QLineEdit;
    m_subject->setMaxLength(50);

    auto* form = new QGridLayout;
    int row = 0;
    // Adds a label and widget in columns 0 and 1 and, when RIGHT is given, a second pair in
    // columns 2 and 3, then moves the shared row counter on by one.
    auto put = [&form, &row](const QString& label, QWidget* left, const QString& label2 = {},
                             QWidget* right = nullptr) {
        form->addWidget(new QLabel(label), row, 0);
        form->addWidget(left, row, 1);
        if (right) {
            form->addWidget(new QLabel(label2), row, 2);
            form->addWidget(right, row, 3);
        }
        ++row;
    };
    auto* numberBox = new QWidget;
    numberBox->setLayout(number);
    number->setContentsMargins(0, 0, 0, 0);
    put(QStringLiteral("日期"), m_date, QStringLiteral("出纳编号"), numberBox);
    put(QStringLiteral("凭证号"), m_voucher, QStringLiteral("对方科目"), m_subject);
    const QString currency = m_foreign ? QStringLiteral("(原币)") : QString();
    put(QStringLiteral("借方金额(收款)") + currency, m_debit, QStringLiteral("贷方金额(付款)") + currency,
        m_credit);
    // Outside foreign mode the rate and local widgets are hidden but still built, so Show and the
    // valueChanged connections can use them without null checks.
    if (m_foreign)
        put(QStringLiteral("当前汇率"), m_rate, QStringLiteral("本币金额"), m_local);
    else {
        m_rate->hide();
        m_local->hide();
    }
    form->addWidget(new QLabel(QStringLiteral("摘要")), row, 0);
    // The summary takes a row of its own, spanning the three columns to the right of its label.
    form->addWidget(m_summary, row++, 1, 1, 3);
    put(QStringLiteral("结算方式"), m_settleMode, QStringLiteral("结算号"), m_settleId);
    put(QStringLiteral("部门"), m_dept, QStringLiteral("报销/付款人"), m_person);
    put(QStringLiteral("往来单位类型"), m_unitType, QStringLiteral("往来单位"), m_unit);
    put(QStringLiteral("核算项目"), m_project);

    AcctInfoStruct a;
    if (CAcctInfo(conn).Load(m_entry.acctId, a)) {
        // Only rules for custom columns 1 to 3 with a positive class get a field, stored at index
        // customColId - 1; the other slots stay null, which Show and Gather test.
        for (const AcctCustomRuleStruct& r : a.customRules) {
            if (r.customColId < 1 || r.customColId > 3 || r.classId <= 0)
                continue;
            m_custom[r.customColId - 1] = new CTbxBase(r.classId, -1, 0, nullptr, conn);
            put(QStringLiteral("出纳自定义%1").arg(r.customColId), m_custom[r.customColId - 1]);
        }
    }

    auto* stamp = new QLabel(QStringLiteral("┏━━━┓\n┃已制单┃\n┗━━━┛"));
    stamp->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // The "已制单" stamp is shown only when isRegGLVouch is nonzero.
    stamp->setVisible(m_entry.isRegGLVouch != 0);

    m_continuous = new QCheckBox(QStringLiteral("连续操作"));
    // Continuous entry is offered only for a new entry (ID 0).
    m_continuous->setVisible(m_entry.id == 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // Accepted goes to this class's accept override, not to QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAcctBookEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_continuous);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(stamp, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void CDlgAcctBookEdit::Show(const AcctBookStruct& e) {
    // The date signal, and the word signal below, are blocked while loading so Renumber does not
    // fire once per field; a new entry is numbered once at the end instead.
    const QSignalBlocker block(m_date);
    m_date->setDate(e.acctDate.isValid() ? e.acctDate : QDate::currentDate());
    if (m_word) {
        const QSignalBlocker wordBlock(m_word);
        const int at = m_word->findData(e.csnCashSign);
        // A stored word that is not in the list leaves no selection (-1), while an empty word
        // selects the first word.
        m_word->setCurrentIndex(at >= 0 ? at : (e.csnCashSign.isEmpty() ? 0 : -1));
    }
    if (m_cashNum)
        m_cashNum->setValue(m_words ? e.csnCashId : e.cashNum);
    if (m_cashStr)
        m_cashStr->setText(e.cashStr);
    // A numeric voucher number of 0 or less shows as an empty field.
    m_voucher->setText(m_vouchText ? e.voucherStr
                                   : (e.voucherNum > 0 ? QString::number(e.voucherNum) : QString()));
    // Foreign entries show their original-currency amounts fDebit and fCredit; the local amount
    // then appears only in the derived label.
    m_debit->setValue(m_foreign ? e.fDebit : e.debit);
    m_credit->setValue(m_foreign ? e.fCredit : e.credit);
    m_rate->setValue(e.exchangeRate);
    m_summary->SetItemText(e.summary);
    m_settleMode->SetItemID(e.settleTypeId);
    m_settleId->setText(e.settleId);
    m_dept->setCurrentIndex(std::max(0, m_dept->findData(e.deptId)));
    m_person->SetItemID(e.personId);
    m_project->SetItemID(e.projectId);
    m_unitType->setCurrentIndex(std::max(0, m_unitType->findData(e.unitType)));
    m_unit->SetItemID(e.unitId);
    m_subject->setText(e.glSubjectCode);
    const int custom[3] = {e.customCol1, e.customCol2, e.customCol3};
    for (int k = 0; k < 3; ++k) {
        if (m_custom[k])
            m_custom[k]->SetItemID(custom[k]);
    }
    // A new entry with cash words is numbered here because the blocked signals above did not call
    // Renumber.
    if (m_words && e.id == 0)
        Renumber();
    // Refreshes the local-amount label for the loaded rate and amounts.
    UpdateLocal();
}

// Writes only the fields the dialog shows and leaves every other field of E as it was, so callers
// pass a copy of m_entry to keep its ID, account and hidden values.
void CDlgAcctBookEdit::Gather(AcctBookStruct& e) const {
    e.acctDate = m_date->date();
    if (m_word)
        e.csnCashSign = m_word->currentData().toString();
    if (m_cashNum)
        (m_words ? e.csnCashId : e.cashNum) = m_cashNum->value();
    if (m_cashStr)
        e.cashStr = m_cashStr->text().trimmed();
    if (m_vouchText)
        e.voucherStr = m_voucher->text().trimmed();
    else
        e.voucherNum = m_voucher->text().toInt();
    (m_foreign ? e.fDebit : e.debit) = m_debit->value();
    (m_foreign ? e.fCredit : e.credit) = m_credit->value();
    // The rate is taken only for foreign entries; otherwise E keeps whatever rate it already had.
    if (m_foreign)
        e.exchangeRate = m_rate->value();
    e.summary = m_summary->currentText().trimmed();
    e.settleTypeId = m_settleMode->ItemID();
    e.settleId = m_settleId->text().trimmed();
    e.deptId = m_dept->currentData().toInt();
    e.personId = m_person->ItemID();
    e.projectId = m_project->ItemID();
    e.unitType = m_unitType->currentData().toInt();
    e.unitId = m_unit->ItemID();
    e.glSubjectCode = m_subject->text().trimmed();
    // Custom columns that have no field keep the values already in E.
    if (m_custom[0])
        e.customCol1 = m_custom[0]->ItemID();
    if (m_custom[1])
        e.customCol2 = m_custom[1]->ItemID();
    if (m_custom[2])
        e.customCol3 = m_custom[2]->ItemID();
}

// Runs only for a new entry with a numeric cash field, and then only when cash words are used or
// CashNumAtuo is 1. It copies the entry with the current date and word and zeroed numbers, lets
// CAcctBookEntryFlow::Number fill one in, and shows csnCashId or cashNum by the same m_words rule.
void CDlgAcctBookEdit::Renumber() {
    if (m_entry.id != 0 || !m_cashNum || (!m_words && !m_autoNumber))
        return;
    AcctBookStruct e = m_entry;
    e.acctDate = m_date->date();
    e.cashNum = 0;
    e.csnCashId = 0;
    if (m_word)
        e.csnCashSign = m_word->currentData().toString();
    CAcctBookEntryFlow(m_ctx).Number(e);
    m_cashNum->setValue(m_words ? e.csnCashId : e.cashNum);
}

void CDlgAcctBookEdit::UpdateLocal() {
    if (!m_foreign)
        return;
    // The debit is used when nonzero, else the credit; for example, debit 0 and credit 200 at rate
    // 7 give 1400, which goes through CJournalAmount::ToFen and is printed with two decimals.
    const double amount = m_debit->value() != 0 ? m_debit->value() : m_credit->value();
    m_local->setText(QString::number(CJournalAmount::ToFen(amount * m_rate->value()), 'f', 2));
}

void CDlgAcctBookEdit::accept() {
    AcctBookStruct e = m_entry;
    Gather(e);
    CAcctBookEntryFlow flow(m_ctx);
    // In check-only mode the entry is validated but not stored; it is kept in m_entry for the
    // caller, and a refusal keeps the dialog open.
    if (m_checkOnly) {
        const QString refusal = flow.Check(e, m_exchange);
        if (!refusal.isEmpty()) {
            Prompt().Message(refusal, IPrompt::DefaultCaption(), PromptIcon::Warning);
            return;
        }
        m_entry = e;
        QDialog::accept();
        return;
    }
    // An entry with a partner account is stored together with its partner through SavePair;
    // otherwise Save stores it alone.
    const bool ok = m_partnerAcct > 0 ? flow.SavePair(e, m_partnerAcct) : flow.Save(e, m_exchange);
    // On failure the dialog stays open with the input as typed.
    if (!ok)
        return;
    // Counts each stored entry, including those stored in continuous mode, for SavedCount.
    ++m_saved;
    if (m_entry.id == 0 && m_continuous->isChecked()) {
        // The next entry keeps the day and the settlement mode; everything particular to the entry is
        // cleared.
        AcctBookStruct next = flow.NewEntry(m_entry.acctId, e.acctDate, m_exchange);
        next.settleTypeId = e.settleTypeId;
        // Keeping the word means Show selects it again and draws the next number in the same word
        // sequence.
        next.csnCashSign = e.csnCashSign;
        m_entry = next;
        Show(m_entry);
        // Focus goes to the debit field, ready for the next amount.
        m_debit->setFocus();
        return;
    }
    // m_entry takes the gathered copy so Entry() returns the values that were stored.
    m_entry = e;
    QDialog::accept();
}
