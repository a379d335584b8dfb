/*
 * Edits one account on four tabs: general settings, opening balances in local and original
 * currency, bank details, and up to three custom-column rules. The Build methods create the
 * widgets and fill them from m_acct. Acct copies m_acct and overwrites it with each field's value,
 * so fields the dialog does not show pass through unchanged. UpdateForeign enables the
 * original-currency group only when the chosen currency differs from the NaturalCur parameter.
 * accept saves through CAcctFlow and closes only when the save succeeds.
 */
#include "journal/ui/DlgAcctInfoEdit.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"
#include "journal/AcctFlow.h"
#include "journal/AcctParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Opening amounts allow ±1e13 with two decimals and keep their step buttons, unlike the journal
// entry fields.
QDoubleSpinBox* amountBox() {
    auto* box = new QDoubleSpinBox;
    box->setRange(-1e13, 1e13);
    box->setDecimals(2);
    box->setGroupSeparatorShown(true);
    return box;
}

// The same four labels serve the local group and the original-currency group.
const char* const kOpeningLabels[4] = {"余额", "借方累计", "贷方累计", "对账单期初余额"};

} // namespace

CDlgAcctInfoEdit::CDlgAcctInfoEdit(const JournalContext& context, const AcctInfoStruct& acct, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_acct(acct) {
    setWindowTitle(QStringLiteral("账户编辑"));
    auto* tabs = new QTabWidget;
    // BuildOpening must run before the UpdateForeign call at the end, because that call uses
    // m_foreign, which BuildOpening sets.
    tabs->addTab(BuildGeneral(), QStringLiteral("基本信息"));
    tabs->addTab(BuildOpening(), QStringLiteral("期初数"));
    tabs->addTab(BuildBank(), QStringLiteral("开户银行"));
    tabs->addTab(BuildCustom(), QStringLiteral("自定义项目设置"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    UpdateForeign();
}

QWidget* CDlgAcctInfoEdit::BuildGeneral() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_name = new QLineEdit(m_acct.acctName);
    m_name->setMaxLength(100);
    m_type = new QComboBox;
    m_type->addItem(QStringLiteral("现金"), int(AcctInfoStruct::Cash));
    m_type->addItem(QStringLiteral("银行"), int(AcctInfoStruct::Bank));
    // An unknown stored type falls back to the first row, cash.
    m_type->setCurrentIndex(qMax(0, m_type->findData(m_acct.acctType)));
    m_currency = new QComboBox;
    const auto currencies = ReadRows(
        &m_ctx.Conn(), "SELECT ID, CurTypeName FROM CN_CurType WHERE IsCancel=0 ORDER BY ID", {},
        [](const CAdoRecordSet& rs) { return qMakePair(rs.Value(0).toInt(), rs.Value(1).toString()); });
    // The "本位币" row carries ID 0, ahead of the currencies in CN_CurType that are not cancelled, in
    // ID order.
    m_currency->addItem(QStringLiteral("本位币"), 0);
    for (const auto& [id, name] : currencies)
        m_currency->addItem(name, id);
    m_currency->setCurrentIndex(qMax(0, m_currency->findData(m_acct.currencyId)));
    // The connection is made after the initial selection, so UpdateForeign does not run before
    // BuildOpening has created m_foreign.
    connect(m_currency, &QComboBox::currentIndexChanged, this, &CDlgAcctInfoEdit::UpdateForeign);
    // An account with no valid creation date shows today.
    m_start = new QDateEdit(m_acct.createDate.isValid() ? m_acct.createDate.date() : QDate::currentDate());
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_subject = new QLineEdit(m_acct.subjectCode);
    m_subjectClass = new QLineEdit(m_acct.subject2ndClass);
    m_subjectField = new QLineEdit(m_acct.subject2ndFld);
    m_unitType = new QComboBox;
    m_unitType->addItem(QStringLiteral("客户"), 0);
    m_unitType->addItem(QStringLiteral("供应商"), 1);
    m_unitType->addItem(QStringLiteral("全部"), 2);
    m_unitType->setCurrentIndex(qMax(0, m_unitType->findData(m_acct.unitType)));
    m_projectClass = new QLineEdit(m_acct.projectClass);
    form->addRow(QStringLiteral("账户名称"), m_name);
    form->addRow(QStringLiteral("账户类型"), m_type);
    form->addRow(QStringLiteral("币种"), m_currency);
    form->addRow(QStringLiteral("建账日期"), m_start);
    form->addRow(QStringLiteral("总账科目"), m_subject);
    form->addRow(QStringLiteral("二级科目类别"), m_subjectClass);
    form->addRow(QStringLiteral("二级科目字段"), m_subjectField);
    form->addRow(QStringLiteral("往来单位类型"), m_unitType);
    form->addRow(QStringLiteral("项目大类"), m_projectClass);
    // The label only shows the BankBillConverse setting; nothing in this dialog changes it.
    const bool credit = CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("BankBillConverse")) == 1;
    form->addRow(
        new QLabel(credit ? QStringLiteral("对账单余额方向在贷方") : QStringLiteral("对账单余额方向在借方")));
    return page;
}

QWidget* CDlgAcctInfoEdit::BuildOpening() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Indexes 0 to 3 hold the local balance, debit, credit and statement opening balance, and 4 to
    // 7 the same in original currency; Acct reads m_opening back with the same indexes.
    const double values[8] = {m_acct.preBalance,     m_acct.preDebit,       m_acct.preCredit,
                              m_acct.preBankBalance, m_acct.fPreBalance,    m_acct.fPreDebit,
                              m_acct.fPreCredit,     m_acct.fPreBankBalance};
    for (int group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(group == 0 ? QStringLiteral("本币") : QStringLiteral("原币"));
        auto* form = new QFormLayout(box);
        for (int i = 0; i < 4; ++i) {
            m_opening[group * 4 + i] = amountBox();
            m_opening[group * 4 + i]->setValue(values[group * 4 + i]);
            form->addRow(QString::fromUtf8(kOpeningLabels[i]), m_opening[group * 4 + i]);
        }
        layout->addWidget(box);
        // The original-currency group is kept so UpdateForeign can enable or disable it as a
        // whole.
        if (group == 1)
            m_foreign = box;
    }
    return page;
}

QWidget* CDlgAcctInfoEdit::BuildBank() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_unitName = new QLineEdit(m_acct.unitName);
    m_bankName = new QLineEdit(m_acct.bankName);
    m_fullBankName = new QLineEdit(m_acct.fullBankName);
    m_bankAcct = new QLineEdit(m_acct.bankAcct);
    m_province = new QLineEdit(m_acct.province);
    m_city = new QLineEdit(m_acct.city);
    form->addRow(QStringLiteral("公司名称"), m_unitName);
    form->addRow(QStringLiteral("开户银行"), m_bankName);
    form->addRow(QStringLiteral("建账银行"), m_fullBankName);
    form->addRow(QStringLiteral("银行账号"), m_bankAcct);
    form->addRow(QStringLiteral("省"), m_province);
    form->addRow(QStringLiteral("市县"), m_city);
    return page;
}

QWidget* CDlgAcctInfoEdit::BuildCustom() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("关联自定义数据")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("数据字段")), 0, 2);
    for (int i = 0; i < 3; ++i) {
        m_customOn[i] = new QCheckBox(QStringLiteral("出纳自定义%1").arg(i + 1));
        m_customClass[i] = new QSpinBox;
        m_customField[i] = new QSpinBox;
        m_customClass[i]->setRange(0, 1000000);
        m_customField[i]->setRange(0, 1000000);
        // If several rules name the same column, the last one sets the values shown.
        for (const AcctCustomRuleStruct& r : m_acct.customRules) {
            if (r.customColId == i + 1) {
                m_customOn[i]->setChecked(true);
                m_customClass[i]->setValue(r.classId);
                m_customField[i]->setValue(r.fieldId);
            }
        }
        grid->addWidget(m_customOn[i], i + 1, 0);
        grid->addWidget(m_customClass[i], i + 1, 1);
        grid->addWidget(m_customField[i], i + 1, 2);
    }
    // The stretch below the three rows keeps them at the top of the page.
    grid->setRowStretch(4, 1);
    return page;
}

void CDlgAcctInfoEdit::UpdateForeign() {
    const int local = CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("NaturalCur"));
    // For example, if NaturalCur is 1, choosing currency 1 disables the group, while the "本位币" row
    // (ID 0) enables it unless NaturalCur is 0.
    m_foreign->setEnabled(m_currency->currentData().toInt() != local);
}

AcctInfoStruct CDlgAcctInfoEdit::Acct() const {
    AcctInfoStruct a = m_acct;
    a.acctName = m_name->text();
    a.acctType = m_type->currentData().toInt();
    a.currencyId = m_currency->currentData().toInt();
    a.createDate = QDateTime(m_start->date(), QTime(0, 0));
    a.preBalance = m_opening[0]->value();
    a.preDebit = m_opening[1]->value();
    a.preCredit = m_opening[2]->value();
    a.preBankBalance = m_opening[3]->value();
    a.fPreBalance = m_opening[4]->value();
    a.fPreDebit = m_opening[5]->value();
    a.fPreCredit = m_opening[6]->value();
    a.fPreBankBalance = m_opening[7]->value();
    a.subjectCode = m_subject->text().trimmed();
    a.subject2ndClass = m_subjectClass->text().trimmed();
    a.subject2ndFld = m_subjectField->text().trimmed();
    a.unitType = m_unitType->currentData().toInt();
    a.projectClass = m_projectClass->text().trimmed();
    a.unitName = m_unitName->text().trimmed();
    a.bankName = m_bankName->text().trimmed();
    a.fullBankName = m_fullBankName->text().trimmed();
    a.bankAcct = m_bankAcct->text().trimmed();
    a.province = m_province->text().trimmed();
    a.city = m_city->text().trimmed();
    // The rules are rebuilt from the checkboxes: an unticked column loses its rule, and a ticked
    // column is stored even with class 0.
    a.customRules.clear();
    for (int i = 0; i < 3; ++i) {
        if (m_customOn[i]->isChecked())
            a.customRules << AcctCustomRuleStruct{i + 1, m_customClass[i]->value(),
                                                  m_customField[i]->value()};
    }
    return a;
}

void CDlgAcctInfoEdit::accept() {
    AcctInfoStruct a = Acct();
    // When the save fails the dialog stays open and m_acct is left unchanged.
    if (!CAcctFlow(m_ctx).Save(a))
        return;
    m_acct = a;
    QDialog::accept();
}
