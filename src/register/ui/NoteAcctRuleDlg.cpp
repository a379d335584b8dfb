/*
 * Maintains the list of accounting rules, each a name plus a cash change and a bank deposit
 * change. Load reads all rules and selects one, and ShowRule copies the selected rule into the
 * name box and the two radio groups. The new, save and delete buttons each store through
 * CNoteAcctRuleFlow and then reload the whole list.
 */
#include "register/ui/NoteAcctRuleDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The radios get ids 0, 1 and 2 in caption order. These ids are the values stored in a rule's cash
// and deposit fields.
QGroupBox* changeGroup(const QString& title, QButtonGroup*& group, QObject* owner) {
    auto* box = new QGroupBox(title);
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(owner);
    int id = 0;
    for (const char* text : {"无变化", "增加", "减少"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return box;
}
} // namespace

CNoteAcctRuleDlg::CNoteAcctRuleDlg(RegisterContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)) {
    setWindowTitle("管理记账规则");
    m_list = new QListWidget;
    m_name = new QLineEdit;
    auto* add = new QPushButton("新建");
    auto* save = new QPushButton("保存");
    auto* remove = new QPushButton("删除");
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->addRow("规则名称:", m_name);
    right->addLayout(form);
    right->addWidget(changeGroup("现金", m_cash, this));
    right->addWidget(changeGroup("银行存款", m_deposit, this));
    auto* actions = new QHBoxLayout;
    actions->addWidget(add);
    actions->addWidget(save);
    actions->addWidget(remove);
    right->addLayout(actions);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(right, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, &CNoteAcctRuleDlg::ShowRule);
    connect(add, &QPushButton::clicked, this, &CNoteAcctRuleDlg::AddRule);
    connect(save, &QPushButton::clicked, this, &CNoteAcctRuleDlg::SaveCurrent);
    connect(remove, &QPushButton::clicked, this, &CNoteAcctRuleDlg::DeleteCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Load();
}

void CNoteAcctRuleDlg::Load(int selectId) {
    m_rules = CNoteAcctRuleInfo(&m_ctx.Conn()).List();
    // Signals are held while the list is rebuilt, so ShowRule does not run against a half-filled
    // list.
    m_list->blockSignals(true);
    m_list->clear();
    // Falls back to the first rule when selectId is not found; an empty list leaves no row
    // selected.
    int select = 0;
    for (int i = 0; i < m_rules.size(); ++i) {
        m_list->addItem(m_rules[i].ruleName);
        if (m_rules[i].id == selectId)
            select = i;
    }
    m_list->blockSignals(false);
    m_list->setCurrentRow(m_rules.isEmpty() ? -1 : select);
    // Called directly because setCurrentRow does not signal when the row number stays the same,
    // e.g. after saving the first rule.
    ShowRule();
}

void CNoteAcctRuleDlg::ShowRule() {
    const int row = m_list->currentRow();
    const NoteAcctRuleStruct rule = row >= 0 && row < m_rules.size() ? m_rules[row] : NoteAcctRuleStruct();
    m_name->setText(rule.ruleName);
    // button(id) is looked up with the stored value, so that value has to be 0, 1 or 2. With no
    // row selected, the default-constructed rule is shown.
    m_cash->button(rule.cash)->setChecked(true);
    m_deposit->button(rule.deposit)->setChecked(true);
}

void CNoteAcctRuleDlg::AddRule() {
    NoteAcctRuleStruct rule;
    rule.ruleName = CNoteAcctRuleInfo(&m_ctx.Conn()).NewName();
    // A new rule starts as a deposit decrease with the generated name and is saved at once. Load
    // then selects the row whose id matches rule.id.
    rule.deposit = NoteAcctRuleStruct::Decrease;
    if (CNoteAcctRuleFlow(m_ctx).Save(rule))
        Load(rule.id);
}

bool CNoteAcctRuleDlg::SaveCurrent() {
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rules.size())
        return false;
    // Starting from the stored rule keeps any fields the form does not show. The name is taken
    // untrimmed.
    NoteAcctRuleStruct rule = m_rules[row];
    rule.ruleName = m_name->text();
    rule.cash = m_cash->checkedId();
    rule.deposit = m_deposit->checkedId();
    if (!CNoteAcctRuleFlow(m_ctx).Save(rule))
        return false;
    Load(rule.id);
    return true;
}

void CNoteAcctRuleDlg::DeleteCurrent() {
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_rules.size() && CNoteAcctRuleFlow(m_ctx).Delete(m_rules[row].id))
        Load();
}
