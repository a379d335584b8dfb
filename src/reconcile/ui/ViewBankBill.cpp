/*
 * Lists one bank account's statement lines through a CBankBillListSource and carries out changes
 * through CBankBillFlow. SetAccount is the entry point: it switches the column store when the
 * account changes, points the row source at the account and date range, and refreshes; choosing in
 * the account combo box calls it as well. Commands read the selection through IdAt, which maps a
 * source row to a statement id and returns 0 for rows of any other Kind, so those rows are never
 * acted on. Add and Edit run the replaceable editLine hook in a loop until the flow saves or the
 * user cancels.
 */
#include "reconcile/ui/ViewBankBill.h"

#include "journal/AcctInfo.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "reconcile/BankBillColumnStore.h"
#include "reconcile/BankBillFileImport.h"
#include "reconcile/BankBillFlow.h"
#include "reconcile/BankBillImport.h"
#include "reconcile/BankBillListSource.h"
#include "reconcile/ui/GuardedListOutput.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Dates are shown as yyyy年MM月dd日; Tick, Mark, ID and Kind are hidden, and IdAt looks up ID and
// Kind by key.
ListColumns columns() {
    ListColumns c;
    auto add = [&c](const char* key, const char* caption, int type, int width, bool visible = true) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.visible = visible;
        col.order = int(c.size());
        if (type == ListDate)
            col.format = QStringLiteral("yyyy年MM月dd日");
        c << col;
    };
    add("AcctDate", "日期", ListDate, 110);
    add("SettleMode", "结算方式", ListText, 80);
    add("SettleID", "结算号", ListText, 90);
    add("Summary", "摘要", ListText, 200);
    add("Debit", "借方金额(原币)", ListAmount, 110);
    add("Credit", "贷方金额(原币)", ListAmount, 110);
    add("Direction", "方向", ListText, 40);
    add("Balance", "余额", ListAmount, 120);
    add("Cashier", "操作员", ListText, 70);
    add("Unit", "往来单位", ListText, 120);
    add("Tick", "勾对", ListText, 40, false);
    add("Mark", "冲账", ListText, 40, false);
    add("ID", "ID", ListCode, 40, false);
    add("Kind", "Kind", ListCode, 30, false);
    return c;
}

// The line editor: date, number, summary and the two amounts.
bool editForm(QWidget* parent, AcctBookStruct& line, bool foreign) {
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("银行对账单编辑"));
    auto* form = new QFormLayout(&dlg);
    // A line without a valid date, such as a new one, starts the editor at today.
    auto* date = new QDateEdit(line.acctDate.isValid() ? line.acctDate : QDate::currentDate());
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* number = new QLineEdit(line.settleId);
    auto* summary = new QLineEdit(line.summary);
    auto* debit = new QDoubleSpinBox;
    auto* credit = new QDoubleSpinBox;
    for (QDoubleSpinBox* b : {debit, credit}) {
        // Both boxes allow negative amounts as well as positive ones, with two decimals.
        b->setRange(-1e12, 1e12);
        b->setDecimals(2);
    }
    // FOREIGN chooses which pair the boxes read and write: fDebit and fCredit, or debit and
    // credit; the other pair is left as it was.
    debit->setValue(foreign ? line.fDebit : line.debit);
    credit->setValue(foreign ? line.fCredit : line.credit);
    form->addRow(QStringLiteral("日期"), date);
    form->addRow(QStringLiteral("结算号"), number);
    form->addRow(QStringLiteral("摘要"), summary);
    form->addRow(QStringLiteral("借方金额"), debit);
    form->addRow(QStringLiteral("贷方金额"), credit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    // On cancel LINE is left untouched; on OK the date, the trimmed number and summary, and the
    // chosen pair of amounts are written back.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    line.acctDate = date->date();
    line.settleId = number->text().trimmed();
    line.summary = summary->text().trimmed();
    (foreign ? line.fDebit : line.debit) = debit->value();
    (foreign ? line.fCredit : line.credit) = credit->value();
    return true;
}

} // namespace

CViewBankBill::~CViewBankBill() = default;

CViewBankBill::CViewBankBill(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    // The default hook loads the line's account to learn whether the editor should show the
    // foreign-currency amounts.
    editLine = [this](AcctBookStruct& line) {
        AcctInfoStruct a;
        CAcctInfo(&m_ctx.Conn()).Load(line.acctId, a);
        return editForm(this, line, CBankBillFlow(m_ctx).IsForeign(a));
    };
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_acct = new QComboBox;
    bar->addWidget(new QLabel(QStringLiteral("账户")));
    bar->addWidget(m_acct, 1);
    layout->addLayout(bar);
    m_heading = new QLabel;
    layout->addWidget(m_heading);
    m_list = new CListView;
    m_list->SetColumns(columns());
    m_list->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->Table()->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto rows = std::make_unique<CBankBillListSource>(&m_ctx.Conn());
    m_rows = rows.get();
    m_list->SetRowSource(std::move(rows));
    layout->addWidget(m_list, 1);
    // Only Bank accounts are offered, each with its id stored as item data for SetAccount and
    // findData.
    for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).ListOfTypes({AcctInfoStruct::Bank}))
        m_acct->addItem(a.acctName, a.id);
    // A user's choice keeps the current date range and switches only the account.
    connect(m_acct, &QComboBox::activated, this,
            [this] { SetAccount(m_acct->currentData().toInt(), m_from, m_to); });
    // Activating a row opens it in the editor, the same as 修改.
    connect(m_list, &CListView::RowActivated, this, [this](int) { Edit(); });
    BuildCommands();
}

void CViewBankBill::BuildCommands() {
    const auto add = [this](const QString& text, void (CViewBankBill::*slot)()) {
        // The actions join the list view's own commands instead of a separate toolbar.
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        m_list->AddCommand(a);
    };
    add(QStringLiteral("添加"), &CViewBankBill::Add);
    add(QStringLiteral("修改"), &CViewBankBill::Edit);
    add(QStringLiteral("删除"), &CViewBankBill::Delete);
    add(QStringLiteral("导入"), &CViewBankBill::Import);
    add(QStringLiteral("冲账"), &CViewBankBill::Reverse);
    add(QStringLiteral("取消冲账"), &CViewBankBill::CancelReversal);
    // Print, preview and export go through CGuardedListOutput, with MayOutput as its guard.
    m_output = std::make_unique<CGuardedListOutput>(
        m_list, [this] { return MayOutput(); }, QStringLiteral("导出"));
    m_output->Install();
}

bool CViewBankBill::MayOutput() {
    // With no account chosen (m_acctId 0), output is refused before any permission check.
    if (m_acctId > 0 && m_ctx.Can(QStringLiteral("ACCTOUTPUT"), QString::number(m_acctId)))
        return true;
    Prompt().Message(QStringLiteral("您没有打印与导出的权限。"), IPrompt::DefaultCaption(),
                     PromptIcon::Warning);
    return false;
}

void CViewBankBill::SetAccount(int acctId, const QDate& from, const QDate& to) {
    // The column store is replaced only when a positive account differs from the current one, so
    // calling again with the same account keeps the existing column setup.
    if (acctId != m_acctId && acctId > 0) {
        // Column settings are kept per account and user.
        m_list->SetColumns(columns(),
                           std::make_unique<CBankBillColumnStore>(&m_ctx.Conn(), acctId, m_ctx.userId));
    }
    m_acctId = acctId;
    m_from = from;
    m_to = to;
    // An account that is not in the combo box, such as 0 or a non-Bank account, leaves the current
    // index unchanged.
    const int index = m_acct->findData(acctId);
    if (index >= 0)
        m_acct->setCurrentIndex(index);
    // The row source is repointed before Refresh so the list reloads for the new account and
    // range.
    m_rows->SetRange(acctId, from, to);
    Refresh();
}

bool CViewBankBill::Refresh() {
    const bool ok = m_list->Refresh();
    // The title and heading change only after a successful load with an account; heading parts are
    // joined with four spaces.
    if (ok && m_acctId > 0) {
        m_list->SetTitle(m_rows->List().Title());
        m_heading->setText(m_rows->List().Title() + '\n' +
                           m_rows->List().Heading().join(QStringLiteral("    ")));
    }
    return ok;
}

int CViewBankBill::IdAt(int sourceRow) const {
    const CListModel* model = m_list->Model();
    // Out-of-range rows and rows whose Kind is not Line return 0, so callers treat 0 as "no
    // statement line".
    if (sourceRow < 0 || sourceRow >= int(model->Rows().size()))
        return 0;
    const QVariantList& row = model->Rows()[sourceRow];
    if (row.value(model->ColumnIndex(QStringLiteral("Kind"))).toInt() != BankBillListRowStruct::Line)
        return 0;
    return row.value(model->ColumnIndex(QStringLiteral("ID"))).toInt();
}

QList<int> CViewBankBill::SelectedIds() const {
    QList<int> ids;
    for (const QModelIndex& index : m_list->Table()->selectionModel()->selectedRows()) {
        // View rows are mapped to source rows first, since the model's shown order can differ from
        // its stored rows; zero ids and repeats are dropped, keeping the first-seen order.
        const int id = IdAt(m_list->Model()->SourceRow(index.row()));
        if (id > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

void CViewBankBill::SelectIds(const QList<int>& ids) {
    QItemSelectionModel* selection = m_list->Table()->selectionModel();
    // The previous selection is cleared, and only shown rows are checked, so a matching row that
    // is not shown stays unselected.
    selection->clearSelection();
    for (int row = 0; row < m_list->Model()->RowShownCount(); ++row) {
        if (ids.contains(IdAt(m_list->Model()->SourceRow(row))))
            selection->select(m_list->Model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void CViewBankBill::Add() {
    CBankBillFlow flow(m_ctx);
    // Adding needs a chosen account and the flow's edit permission.
    if (m_acctId <= 0 || !flow.MayEdit(m_acctId))
        return;
    AcctBookStruct line = flow.NewLine(m_acctId, QDate::currentDate());
    // A failed save reopens the editor with what the user typed, until the save succeeds or the
    // editor is cancelled.
    while (editLine(line)) {
        if (flow.Save(line)) {
            Refresh();
            return;
        }
    }
}

void CViewBankBill::Edit() {
    const QList<int> ids = SelectedIds();
    // Exactly one line is required; a selection of no rows or of several gives the same prompt.
    if (ids.size() != 1) {
        Prompt().Message(QStringLiteral("请选择一条对账单。"));
        return;
    }
    CBankBillFlow flow(m_ctx);
    AcctBookStruct line;
    // When the line cannot be loaded, nothing more happens here.
    if (!CAcctBankBillInfo(&m_ctx.Conn()).Load(ids.first(), line))
        return;
    while (editLine(line)) {
        if (flow.Save(line)) {
            Refresh();
            return;
        }
    }
}

void CViewBankBill::Delete() {
    const QList<int> ids = SelectedIds();
    if (ids.isEmpty()) {
        Prompt().Message(QStringLiteral("请选择一条对账单。"));
        return;
    }
    // Any number of lines can be deleted at once; the list reloads only when the result is
    // positive.
    if (CBankBillFlow(m_ctx).Delete(ids) > 0)
        Refresh();
}

void CViewBankBill::Import() {
    // Importing needs a chosen account and edit permission, checked before the file dialog.
    if (m_acctId <= 0 || !CBankBillFlow(m_ctx).MayEdit(m_acctId))
        return;
    const QString file =
        Prompt().ChooseOpenFile(QStringLiteral("导入银行对账单"), CBankBillFileImport::FileFilter());
    if (file.isEmpty())
        return;
    BankBillImportStruct job;
    job.acctId = m_acctId;
    // The job carries only the account id, and the file's format is taken from its content; the
    // list reloads only when the result is positive.
    if (CBankBillFileImport(m_ctx).Run(file, CBankBillFileImport::ByContent, job) > 0)
        Refresh();
}

void CViewBankBill::Reverse() {
    const QList<int> ids = SelectedIds();
    if (ids.size() != 1) {
        Prompt().Message(QStringLiteral("请选择一条对账单。"));
        return;
    }
    QString text;
    // A cancelled text prompt stops here; otherwise the reversal is dated today with the entered
    // explanation.
    if (!Prompt().AskText(QStringLiteral("冲账"), QStringLiteral("冲账说明"), text))
        return;
    if (CBankBillFlow(m_ctx).Reverse(ids.first(), QDate::currentDate(), text) > 0)
        Refresh();
}

void CViewBankBill::CancelReversal() {
    const QList<int> ids = SelectedIds();
    if (ids.size() != 1) {
        Prompt().Message(QStringLiteral("请选择一条对账单。"));
        return;
    }
    // The flow returns a bool here rather than a count; the list reloads only on true.
    if (CBankBillFlow(m_ctx).CancelReversal(ids.first()))
        Refresh();
}
