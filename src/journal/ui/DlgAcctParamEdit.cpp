/*
 * Builds a dialog that shows the account-set and current-user journal parameters held in a
 * CAcctParam, with each widget registered under a string key. AddFlag and AddChoice create check
 * boxes and combo boxes seeded from m_param and record them in m_flags and m_choices. Collect
 * later reads them back into m_param by the same keys. OK runs Collect and then
 * CAcctSetupFlow::SaveParams, and the dialog closes only when that returns true. The keys used in
 * the constructor and in Collect must match, because Collect calls straight through the pointer it
 * looks up.
 */
#include "journal/ui/DlgAcctParamEdit.h"

#include "journal/AcctSetupFlow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

CDlgAcctParamEdit::CDlgAcctParamEdit(const JournalContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_param(&context.Conn(), context.userId, true) {
    setWindowTitle(QStringLiteral("账套参数"));
    auto* set = new QGroupBox(QStringLiteral("账套"));
    auto* setForm = new QFormLayout(set);
    // A choice's stored value is the index of its text, so the order of each list fixes the
    // meaning: here 0 stands for 借方 and 1 for 贷方.
    setForm->addRow(QStringLiteral("银行对账单余额方向在"),
                    AddChoice("BankBillConverse", {"借方", "贷方"}, m_param.bankBillConverse));
    setForm->addRow(QStringLiteral("日记账的排序规则"),
                    AddChoice("AcctSortRule", {"按凭证号升序", "按出纳编号升序", "按录入顺序升序"},
                              m_param.acctSortRule));
    setForm->addRow(QStringLiteral("凭证号"),
                    AddChoice("VouchNumType", {"数字", "字符"}, m_param.vouchNumType));
    setForm->addRow(QStringLiteral("出纳编号"),
                    AddChoice("CashNumType", {"数字", "字符"}, m_param.cashNumType));
    setForm->addRow(
        QStringLiteral("零余额账户周期"),
        AddChoice("FinanceSettType", {"每月份", "每季度", "每半年", "每年"}, m_param.financeSettType));
    // whoCashSign is a string. "GL" maps to index 1 and any other value to index 0. Collect writes
    // back "GL" or "SC", so an unknown stored string becomes "SC" when saved.
    setForm->addRow(QStringLiteral("出纳签字"), AddChoice("WhoCashSign", {"SC-出纳管理", "GL-总账"},
                                                          m_param.whoCashSign == "GL" ? 1 : 0));
    setForm->addRow(AddFlag("AcctSynClose", "所有账户必须同时结账", m_param.acctSynClose));
    setForm->addRow(AddFlag("AcctCloseAudit", "结账前必须全部过账", m_param.acctCloseAudit));
    setForm->addRow(AddFlag("MustVerifyGL", "结账前总账必须对平", m_param.mustVerifyGL));
    setForm->addRow(AddFlag("NeedUnitType", "日记账往来单位类型为必填项", m_param.needUnitType));
    setForm->addRow(AddFlag("NeedWriteOff", "票据必须报销", m_param.needWriteOff));
    setForm->addRow(AddFlag("SettleID4", "银行对账时只检查后四位结算号", m_param.settleID4));
    setForm->addRow(AddFlag("AutoRegVouch", "日记账自动制单", m_param.autoRegVouch));
    setForm->addRow(AddFlag("IsUseCashWord", "启用出纳类别字", m_param.isUseCashWord));

    // These flags belong to the user named by context.userId, not to the whole account set.
    auto* user = new QGroupBox(QStringLiteral("当前用户"));
    auto* userForm = new QVBoxLayout(user);
    userForm->addWidget(AddFlag("CashNumAtuo", "日记账中出纳编号是否自动增加", m_param.cashNumAtuo));
    userForm->addWidget(AddFlag("NeedVoucher", "日记账凭证号为必填项", m_param.needVoucher));
    userForm->addWidget(AddFlag("NeedTleType", "日记账结算方式为必填项", m_param.needTleType));
    userForm->addWidget(AddFlag("NeedTleID", "日记账结算号为必填项", m_param.needTleID));
    userForm->addWidget(AddFlag("NeedSummary", "日记账摘要为必填项", m_param.needSummary));
    userForm->addWidget(AddFlag("NeedDept", "日记账部门为必填项", m_param.needDept));
    userForm->addWidget(AddFlag("NeedPerson", "日记账报销/付款人为必填项", m_param.needPerson));
    userForm->addWidget(AddFlag("NeedOpUnit", "日记账往来单位为必填项", m_param.needOpUnit));
    userForm->addWidget(AddFlag("NeedProject", "日记账核算项目为必填项", m_param.needProject));
    userForm->addWidget(
        AddFlag("NoteAcctFilter", "根据用户权限过滤票据管理账户列表", m_param.noteAcctFilter));
    userForm->addWidget(AddFlag("RegAcctBookIsShow", "打印记账时显示记账对话框", m_param.regAcctBookIsShow));
    userForm->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addWidget(set);
    columns->addWidget(user);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

// Any nonzero value counts as checked. Reusing a key would replace the earlier map entry, so that
// box would still be shown but would never be collected.
QCheckBox* CDlgAcctParamEdit::AddFlag(const QString& key, const QString& text, unsigned char value) {
    auto* box = new QCheckBox(text);
    box->setChecked(value != 0);
    m_flags.insert(key, box);
    return box;
}

QComboBox* CDlgAcctParamEdit::AddChoice(const QString& key, const QStringList& texts, int value) {
    auto* box = new QComboBox;
    box->addItems(texts);
    // Out-of-range stored values are clamped. For example, financeSettType 7 against four texts
    // shows index 3 (每年), and -1 shows index 0. Saving then writes the clamped index back.
    box->setCurrentIndex(qBound(0, value, int(texts.size()) - 1));
    m_choices.insert(key, box);
    return box;
}

// Copies every widget back into m_param. Fields not listed here keep the values they were loaded
// with.
void CDlgAcctParamEdit::Collect() {
    auto flag = [this](const char* key) {
        return static_cast<unsigned char>(m_flags.value(key)->isChecked());
    };
    auto choice = [this](const char* key) { return m_choices.value(key)->currentIndex(); };
    // The index is narrowed to unsigned char because this field is stored as a byte flag, not an
    // int.
    m_param.bankBillConverse = static_cast<unsigned char>(choice("BankBillConverse"));
    m_param.acctSortRule = choice("AcctSortRule");
    m_param.vouchNumType = choice("VouchNumType");
    m_param.cashNumType = choice("CashNumType");
    m_param.financeSettType = choice("FinanceSettType");
    m_param.whoCashSign = choice("WhoCashSign") == 1 ? QStringLiteral("GL") : QStringLiteral("SC");
    m_param.acctSynClose = flag("AcctSynClose");
    m_param.acctCloseAudit = flag("AcctCloseAudit");
    m_param.mustVerifyGL = flag("MustVerifyGL");
    m_param.needUnitType = flag("NeedUnitType");
    m_param.needWriteOff = flag("NeedWriteOff");
    m_param.settleID4 = flag("SettleID4");
    m_param.autoRegVouch = flag("AutoRegVouch");
    m_param.isUseCashWord = flag("IsUseCashWord");
    m_param.cashNumAtuo = flag("CashNumAtuo");
    m_param.needVoucher = flag("NeedVoucher");
    m_param.needTleType = flag("NeedTleType");
    m_param.needTleID = flag("NeedTleID");
    m_param.needSummary = flag("NeedSummary");
    m_param.needDept = flag("NeedDept");
    m_param.needPerson = flag("NeedPerson");
    m_param.needOpUnit = flag("NeedOpUnit");
    m_param.needProject = flag("NeedProject");
    m_param.noteAcctFilter = flag("NoteAcctFilter");
    m_param.regAcctBookIsShow = flag("RegAcctBookIsShow");
}

// When SaveParams refuses or fails, the dialog stays open with the user's edits intact.
void CDlgAcctParamEdit::accept() {
    Collect();
    if (CAcctSetupFlow(m_ctx).SaveParams(m_param))
        QDialog::accept();
}
