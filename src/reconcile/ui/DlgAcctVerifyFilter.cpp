/*
 * Builds the ledger reconciliation filter from the scope and status it is opened with. The period
 * combos and the auxiliary-value combos are filled from the database through ReadRows. Scope()
 * copies the incoming scope and overwrites only what the dialog edits, so fields it never shows,
 * such as the account, pass through unchanged. Status() is read separately from the status combo.
 * accept() checks the built scope and keeps the dialog open with a warning for as long as
 * Problem() reports anything.
 */
#include "reconcile/ui/DlgAcctVerifyFilter.h"

#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "platform/Prompt.h"
#include "reconcile/LedgerVerifyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The records an auxiliary item takes its value from: (ID, name) by name.
const char* const kAuxSql[] = {
    "SELECT ID, LevelName FROM CN_LevelList WHERE ClassID=2 ORDER BY LevelName, ID",
    "SELECT ID, PersonName FROM CN_Person ORDER BY PersonName, ID",
    "SELECT ID, ProjectName FROM CN_Project ORDER BY ProjectName, ID",
    "SELECT ID, UnitName FROM CN_Unit ORDER BY UnitName, ID",
    "SELECT ID, UnitName FROM CN_Unit ORDER BY UnitName, ID",
};

// Each combo starts with a blank entry carrying 0, then one "第N期" entry per period ID in ID order.
// A current value that is not found makes findData return -1, which std::max turns into index 0,
// the blank. For example, current 13 with periods 1..12 shows the blank and reads back as 0.
void fillPeriods(CAdoConnection& conn, QComboBox* box, int current) {
    box->addItem(QString(), 0);
    const QList<int> ids = ReadRows(&conn, QStringLiteral("SELECT ID FROM CN_AcctPeriod ORDER BY ID"), {},
                                    [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
    for (int id : ids)
        box->addItem(QStringLiteral("第%1期").arg(id), id);
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

} // namespace

CDlgAcctVerifyFilter::CDlgAcctVerifyFilter(CAdoConnection& conn, const LedgerVerifyScopeStruct& scope,
                                           int status, QWidget* parent)
    : QDialog(parent), m_scope(scope) {
    setWindowTitle(QStringLiteral("过滤"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_from = new QComboBox;
    m_to = new QComboBox;
    fillPeriods(conn, m_from, scope.periodFrom);
    fillPeriods(conn, m_to, scope.periodTo);
    form->addRow(QStringLiteral("开始会计期间"), m_from);
    form->addRow(QStringLiteral("终止会计期间"), m_to);
    m_status = new QComboBox;
    m_status->addItem(QStringLiteral("未对账"), CLedgerVerifyList::Unreconciled);
    m_status->addItem(QStringLiteral("已对账"), CLedgerVerifyList::Reconciled);
    m_status->addItem(QStringLiteral("全部"), CLedgerVerifyList::All);
    // A status that is none of the three item values selects the first item, "未对账".
    m_status->setCurrentIndex(std::max(0, m_status->findData(status)));
    form->addRow(QStringLiteral("对账状态"), m_status);
    layout->addLayout(form);

    m_byAux = new QCheckBox(QStringLiteral("按辅助核算项目对账"));
    m_byAux->setChecked(scope.byAux);
    layout->addWidget(m_byAux);
    auto* auxBox = new QGroupBox(QStringLiteral("辅助核算项目"));
    auto* grid = new QGridLayout(auxBox);
    // Row a of the grid holds the checkbox and value combo of auxiliary item a, and its values
    // come from the query kAuxSql[a], so that array must follow the same item numbering.
    for (int a = 0; a < LedgerVerifyScopeStruct::AuxCount; ++a) {
        m_auxOn[a] = new QCheckBox(LedgerVerifyScopeStruct::AuxName(a));
        m_auxOn[a]->setChecked(scope.auxOn[a]);
        m_auxValue[a] = new QComboBox;
        const auto items = ReadRows(&conn, QString::fromLatin1(kAuxSql[a]), {}, [](const CAdoRecordSet& rs) {
            return qMakePair(rs.Value(0).toInt(), rs.Value(1).toString());
        });
        for (const auto& [id, name] : items)
            m_auxValue[a]->addItem(name, id);
        // A saved value that is no longer present falls back to the first record. With no records
        // the combo stays empty at index -1, which Scope() reads as not chosen.
        m_auxValue[a]->setCurrentIndex(std::max(0, m_auxValue[a]->findData(scope.auxId[a])));
        // The value combo is enabled only while its own checkbox is checked, at first from the
        // scope and afterwards through toggled.
        m_auxValue[a]->setEnabled(scope.auxOn[a]);
        connect(m_auxOn[a], &QCheckBox::toggled, m_auxValue[a], &QWidget::setEnabled);
        grid->addWidget(m_auxOn[a], a, 0);
        grid->addWidget(m_auxValue[a], a, 1);
    }
    // The whole group follows "按辅助核算项目对账". While that box is off, the children are disabled with
    // the group but keep their own checked and enabled states for when it is turned back on.
    auxBox->setEnabled(scope.byAux);
    connect(m_byAux, &QCheckBox::toggled, auxBox, &QWidget::setEnabled);
    layout->addWidget(auxBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

LedgerVerifyScopeStruct CDlgAcctVerifyFilter::Scope() const {
    LedgerVerifyScopeStruct s = m_scope;
    s.periodFrom = m_from->currentData().toInt();
    s.periodTo = m_to->currentData().toInt();
    s.byAux = m_byAux->isChecked();
    for (int a = 0; a < LedgerVerifyScopeStruct::AuxCount; ++a) {
        // An item without a value to narrow to is not chosen.
        s.auxOn[a] = m_auxOn[a]->isChecked() && m_auxValue[a]->currentIndex() >= 0;
        // An empty combo has no current data, and its invalid QVariant converts to 0.
        s.auxId[a] = m_auxValue[a]->currentData().toInt();
    }
    return s;
}

int CDlgAcctVerifyFilter::Status() const {
    return m_status->currentData().toInt();
}

// This replaces QDialog::accept, so both the OK button and any direct accept() call go through
// this check first.
void CDlgAcctVerifyFilter::accept() {
    const QString problem = Scope().Problem();
    if (!problem.isEmpty()) {
        Prompt().Message(problem, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return;
    }
    QDialog::accept();
}
