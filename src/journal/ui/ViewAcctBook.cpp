/*
 * Builds the journal window for one cash or bank account. A filter bar picks the account, the date
 * range and the currency, and a shared list view shows the rows that CAcctBookListSource loads for
 * that range. SetAccount works out the range, and Refresh pushes it into the source, reloads the
 * list and rewrites the title, heading and status labels from the loaded list. Every command maps
 * list rows back to entry IDs through the hidden Kind and ID columns, so total rows never reach
 * CAcctBookFlow, CAcctBookEntryFlow or the edit dialogs. When a command reports a change, the
 * window refreshes; posting also restores the selection by ID.
 */
#include "journal/ui/ViewAcctBook.h"

#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookFlow.h"
#include "journal/AcctBookImport.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookListSource.h"
#include "journal/AcctBookTable.h"
#include "journal/AcctInfo.h"
#include "journal/AcctPeriod.h"
#include "journal/AcctReportRuleInfo.h"
#include "journal/ui/DlgAcctBookEdit.h"
#include "journal/ui/DlgCashCheck.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Column set used for the first layout and for each per-account reset in SetAccount. Order follows
// the add calls, amount columns take no filter, and date columns get a long Chinese date format.
// Kind and ID stay hidden but must remain, because the delegate and IdAt look them up by key.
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
        col.filter = type != ListAmount;
        if (type == ListDate)
            col.format = QStringLiteral("yyyy年MM月dd日");
        c << col;
    };
    add("AcctDate", "日期", ListDate, 110);
    add("CashNo", "出纳编号", ListText, 80);
    add("Voucher", "凭证号", ListText, 60);
    add("Summary", "摘要", ListText, 220);
    add("Mark", "冲账", ListText, 40);
    add("SettleMode", "结算方式", ListText, 80);
    add("SettleID", "结算号", ListText, 90);
    add("Debit", "借方金额(收款)", ListAmount, 110);
    add("Credit", "贷方金额(付款)", ListAmount, 110);
    add("Direction", "方向", ListText, 40);
    add("Balance", "余额", ListAmount, 120);
    add("Rate", "汇率", ListDigits, 60, false);
    add("Dept", "部门", ListText, 80, false);
    add("Person", "报销/付款人", ListText, 80, false);
    add("Unit", "往来单位", ListText, 120, false);
    add("Project", "核算项目", ListText, 90, false);
    add("Period", "会计期间", ListText, 60, false);
    add("Audited", "过账", ListText, 50);
    add("Auditor", "过账人", ListText, 60, false);
    add("Cashier", "录入人", ListText, 60, false);
    add("Signed", "出纳签字", ListText, 60, false);
    add("VoucherMade", "制单", ListText, 50, false);
    add("InOutDate", "出入账时间", ListDateTime, 130, false);
    add("ID", "ID", ListCode, 50, false);
    add("Kind", "Kind", ListCode, 30, false);
    return c;
}

// Posted entries on light grey, totals on a pale tint.
class CAcctBookDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The row is found through SourceRowRole in the model's full row list, so the tint follows the
    // journal row even when the view filters. An index whose model is not a CListModel, or whose
    // source row is out of range, keeps the default style. Any Kind other than Entry counts as a
    // total; an entry with any valid Audited value counts as posted.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const CListModel*>(index.model());
        const int row = index.data(CListModel::SourceRowRole).toInt();
        if (!model || row < 0 || row >= int(model->Rows().size()))
            return;
        const QVariantList& values = model->Rows()[row];
        const int kind = values.value(model->ColumnIndex(QStringLiteral("Kind"))).toInt();
        if (kind != AcctBookRowStruct::Entry) {
            option->backgroundBrush = QColor(255, 250, 225);
            option->font.setBold(true);
        } else if (values.value(model->ColumnIndex(QStringLiteral("Audited"))).isValid()) {
            option->backgroundBrush = QColor(230, 230, 230);
        }
    }
};

// A small form dialog: the fields given, OK and cancel.
bool askForm(QWidget* parent, const QString& title, const QList<QPair<QString, QWidget*>>& fields) {
    QDialog dlg(parent);
    dlg.setWindowTitle(title);
    auto* form = new QFormLayout(&dlg);
    for (const auto& [label, widget] : fields)
        form->addRow(label, widget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    // exec blocks until OK or cancel, and only acceptance returns true.
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

CViewAcctBook::CViewAcctBook(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    m_acct = new QComboBox;
    m_acct->setMinimumWidth(180);
    m_from = new QDateEdit;
    m_to = new QDateEdit;
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_currency = new QComboBox;
    m_currency->addItems({QStringLiteral("本币"), QStringLiteral("原币")});
    auto* show = new QPushButton(QStringLiteral("显示"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("账户")));
    bar->addWidget(m_acct);
    bar->addWidget(new QLabel(QStringLiteral("日期")));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(m_to);
    bar->addWidget(m_currency);
    bar->addWidget(show);
    bar->addStretch();

    m_title = new QLabel;
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);
    m_heading = new QLabel;
    m_status = new QLabel;

    m_list = new CListView;
    m_list->SetColumns(columns());
    // The list view takes ownership of the source. m_source keeps a raw pointer for range,
    // currency and the loaded list, so it is usable only while m_list lives.
    auto source = std::make_unique<CAcctBookListSource>(&m_ctx.Conn());
    m_source = source.get();
    m_list->SetRowSource(std::move(source));
    m_list->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->Table()->setItemDelegate(new CAcctBookDelegate(m_list->Table()));
    // Totals follow the rows of their day and month: the rows keep the journal's order.
    m_list->Table()->horizontalHeader()->setSectionsClickable(false);
    // The activated row number is ignored; Edit works from the selection.
    connect(m_list, &CListView::RowActivated, this, [this](int) { Edit(); });
    // Print and export mark the totals and carry the figures across pages, as the command line does.
    m_list->SetTableFinish(
        [this](ListTableStruct& table) { CAcctBookTable::Mark(table, ShownRows(), m_source->Foreign()); });
    BuildCommands();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_title);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);

    FillAccounts();
    // The show button passes the edited range. Picking an account in the combo passes none, so
    // SetAccount falls back to that account's open period.
    connect(show, &QPushButton::clicked, this,
            [this] { SetAccount(m_acct->currentData().toInt(), m_from->date(), m_to->date()); });
    connect(m_acct, &QComboBox::activated, this, [this] { SetAccount(m_acct->currentData().toInt()); });
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this](int i) { SetForeign(i == 1); });
    // With no listed account nothing is loaded and m_acctId stays 0, which Refresh and the
    // commands treat as no account.
    if (m_acct->count() > 0)
        SetAccount(m_acct->currentData().toInt());
}

// Only cash and bank accounts not marked NotEnabled are listed. Each item carries its ID as item
// data for findData and currentData.
void CViewAcctBook::FillAccounts() {
    m_acct->clear();
    for (const AcctInfoStruct& a :
         CAcctInfo(&m_ctx.Conn()).ListOfTypes({AcctInfoStruct::Cash, AcctInfoStruct::Bank})) {
        if (a.isUsed != AcctInfoStruct::NotEnabled)
            m_acct->addItem(a.acctName, a.id);
    }
}

// Each command goes either into a drop-down menu or straight onto the list's command bar. 过账
// appears twice: once inside its menu, and once as the bar button that owns the menu, where a
// click posts the selected entries.
void CViewAcctBook::BuildCommands() {
    auto command = [this](const QString& text, auto slot, QMenu* menu = nullptr) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        if (menu)
            menu->addAction(a);
        else
            m_list->AddCommand(a);
        return a;
    };
    command(QStringLiteral("添加"), [this] { Add(); });
    command(QStringLiteral("修改"), [this] { Edit(); });
    command(QStringLiteral("删除"), [this] { Delete(); });

    auto* post = new QMenu(this);
    command(
        QStringLiteral("过账"), [this] { Post(true, false); }, post);
    command(
        QStringLiteral("全部过账"), [this] { Post(true, true); }, post);
    command(
        QStringLiteral("取消过账"), [this] { Post(false, false); }, post);
    command(
        QStringLiteral("全部取消"), [this] { Post(false, true); }, post);
    auto* postAction = command(QStringLiteral("过账"), [this] { Post(true, false); });
    postAction->setMenu(post);

    auto* more = new QMenu(this);
    command(
        QStringLiteral("冲账"), [this] { Reverse(); }, more);
    command(
        QStringLiteral("取消冲账"), [this] { CancelReversal(); }, more);
    more->addSeparator();
    command(
        QStringLiteral("存/取款"), [this] { Pair(false); }, more);
    command(
        QStringLiteral("转账"), [this] { Pair(true); }, more);
    command(
        QStringLiteral("汇兑损益"), [this] { Add(true); }, more);
    more->addSeparator();
    command(
        QStringLiteral("出入账"), [this] { SetInOut(); }, more);
    command(
        QStringLiteral("出纳签字"), [this] { Sign(); }, more);
    command(
        QStringLiteral("现金盘点"), [this] { CashCount(); }, more);
    more->addSeparator();
    // Vouchers and the ledger import need the general-ledger link, which this workstation does not have.
    command(
        QStringLiteral("制单"), [this] { MakeVoucher(); }, more);
    // Added directly rather than through command, so this item has no handler and stays disabled.
    QAction* ledgerImport = more->addAction(QStringLiteral("从总账导入"));
    ledgerImport->setEnabled(false);
    ledgerImport->setStatusTip(QStringLiteral("未连接总账"));
    command(
        QStringLiteral("使用导入向导"), [this] { Import(); }, more);
    auto* moreAction = new QAction(QStringLiteral("更多"), this);
    moreAction->setMenu(more);
    m_list->AddCommand(moreAction);

    // Printing and export take the output right.
    for (const char* name : {"list.print", "list.preview", "list.export"})
        m_list->HideCommonCommand(QString::fromLatin1(name));
    // The list's own print, preview and export commands are hidden and replaced by these, which
    // make the same list calls only after MayOutput passes.
    command(QStringLiteral("打印"), [this] {
        if (MayOutput())
            m_list->Print();
    });
    command(QStringLiteral("打印预览"), [this] {
        if (MayOutput())
            m_list->Preview();
    });
    auto* output = new QMenu(this);
    const QList<QPair<QString, CListExport::Kind>> kinds{{QStringLiteral("导出到文本"), CListExport::Text},
                                                         {QStringLiteral("导出到Excel"), CListExport::Xlsx},
                                                         {QStringLiteral("导出到HTML"), CListExport::Html}};
    for (const auto& [text, kind] : kinds) {
        // kind is captured by value, so each menu item exports its own format.
        command(
            text,
            [this, kind] {
                if (MayOutput())
                    m_list->Export(kind);
            },
            output);
    }
    auto* exportAction = new QAction(QStringLiteral("导出"), this);
    exportAction->setMenu(output);
    m_list->AddCommand(exportAction);
}

// The right is checked with the current account ID as its resource, so the answer can differ
// between accounts. A refusal shows a warning and returns false.
bool CViewAcctBook::MayOutput() {
    if (m_ctx.Can(QStringLiteral("ACCTOUTPUT"), QString::number(m_acctId)))
        return true;
    Prompt().Message(QStringLiteral("您没有打印与导出的权限。"), IPrompt::DefaultCaption(),
                     PromptIcon::Warning);
    return false;
}

void CViewAcctBook::SetAccount(int acctId, const QDate& from, const QDate& to) {
    // Columns are reset when the account changes and on the first call. This replaces the
    // constructor's plain set with one whose layout CAcctReportRuleInfo keeps for this account and
    // the current user.
    if (acctId != m_acctId || !m_columnsSet) {
        // Column settings are kept per account and user.
        m_list->SetColumns(columns(), std::make_unique<CAcctReportRuleInfo>(
                                          &m_ctx.Conn(), CAcctReportRuleInfo::Journal, acctId, m_ctx.userId));
        m_columnsSet = true;
    }
    m_acctId = acctId;
    // If the ID is not in the combo, the combo keeps its previous item while m_acctId still
    // changes.
    const int at = m_acct->findData(acctId);
    if (at >= 0)
        m_acct->setCurrentIndex(at);
    QDate begin = from, end = to;
    // Either end being invalid discards both, and the range is derived from the account's period,
    // taken as at least 1. A missing begin falls back to the first of the current month. A missing
    // end becomes one month after begin less a day, so a begin on 1 February gives 28 or 29
    // February.
    if (!begin.isValid() || !end.isValid()) {
        CAcctPeriod periods(&m_ctx.Conn());
        const int period = std::max(1, CAcctInfo(&m_ctx.Conn()).Period(acctId));
        begin = periods.Begin(period);
        end = periods.End(period);
        if (!begin.isValid())
            begin = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        if (!end.isValid())
            end = begin.addMonths(1).addDays(-1);
    }
    // Refresh reads the range back from these editors, so they must be set first.
    m_from->setDate(begin);
    m_to->setDate(end);
    Refresh();
}

void CViewAcctBook::SetForeign(bool foreign) {
    // When the combo already shows the choice, as when its own signal made this call, it is not
    // set again.
    if (m_currency->currentIndex() != (foreign ? 1 : 0))
        m_currency->setCurrentIndex(foreign ? 1 : 0);
    m_source->SetForeign(foreign);
    Refresh();
}

bool CViewAcctBook::Refresh() {
    // The source takes the account and range before the reload. The status line shows the loading
    // text during m_list->Refresh and the loaded count afterwards, or 0 when the reload failed.
    m_source->SetRange(m_acctId, m_from->date(), m_to->date());
    m_status->setText(CAcctBookList::LoadingText(0));
    const bool ok = m_list->Refresh();
    const CAcctBookList& list = m_source->List();
    m_title->setText(m_acctId > 0 ? list.Title() : QString());
    // The heading year is the context's year when set, otherwise the year of the range start.
    m_heading->setText(m_acctId > 0
                           ? list.Heading(m_ctx.year > 0 ? m_ctx.year : m_from->date().year()).join('\n')
                           : QString());
    // The list title is what print and export carry.
    m_list->SetTitle(m_title->text());
    m_status->setText(CAcctBookList::LoadedText(ok ? list.EntryCount() : 0));
    return ok;
}

QList<AcctBookRowStruct> CViewAcctBook::ShownRows() const {
    // Walks the shown rows in shown order and maps each through SourceRow. Source row r of the
    // model is taken as row r of the loaded journal list, and indices outside that list are
    // skipped.
    const CListModel* model = m_list->Model();
    const QList<AcctBookRowStruct>& all = m_source->List().Rows();
    QList<AcctBookRowStruct> shown;
    shown.reserve(model->RowShownCount());
    for (int r = 0; r < model->RowShownCount(); ++r) {
        const int source = model->SourceRow(r);
        if (source >= 0 && source < all.size())
            shown << all[source];
    }
    return shown;
}

QString CViewAcctBook::HeadingText() const {
    return m_title->text() + '\n' + m_heading->text();
}

// Returns 0 for an index outside the model's rows and for any row whose Kind is not Entry, so
// callers drop totals by testing for an ID above 0.
int CViewAcctBook::IdAt(int sourceRow) const {
    const CListModel* model = m_list->Model();
    if (sourceRow < 0 || sourceRow >= int(model->Rows().size()))
        return 0;
    const QVariantList& row = model->Rows()[sourceRow];
    if (row.value(model->ColumnIndex(QStringLiteral("Kind"))).toInt() != AcctBookRowStruct::Entry)
        return 0;
    return row.value(model->ColumnIndex(QStringLiteral("ID"))).toInt();
}

QList<int> CViewAcctBook::SelectedIds() const {
    QList<int> ids;
    // Each ID is collected once, in selection order. If no selected row is an entry, the current
    // row is tried instead; if that is a total too, the result is empty.
    const QModelIndexList rows = m_list->Table()->selectionModel()->selectedRows();
    for (const QModelIndex& index : rows) {
        const int id = IdAt(m_list->Model()->SourceRow(index.row()));
        if (id > 0 && !ids.contains(id))
            ids << id;
    }
    if (ids.isEmpty()) {
        const int id = IdAt(m_list->CurrentSourceRow());
        if (id > 0)
            ids << id;
    }
    return ids;
}

// Walks the model's full row list rather than the shown rows, so entries hidden by a filter are
// included.
QList<int> CViewAcctBook::AllIds() const {
    QList<int> ids;
    for (int r = 0; r < int(m_list->Model()->Rows().size()); ++r) {
        const int id = IdAt(r);
        if (id > 0)
            ids << id;
    }
    return ids;
}

// Rows are matched by entry ID rather than position, since a refresh can move rows. Totals map to
// 0, which never appears in the IDs the commands pass.
void CViewAcctBook::SelectIds(const QList<int>& ids) {
    QItemSelectionModel* selection = m_list->Table()->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < m_list->Model()->RowShownCount(); ++row) {
        if (ids.contains(IdAt(m_list->Model()->SourceRow(row))))
            selection->select(m_list->Model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Fills ids with every selected entry, not just one. An empty result prompts the user and returns
// false; callers acting on a single entry take ids.first().
bool CViewAcctBook::NeedOne(QList<int>& ids) {
    ids = SelectedIds();
    if (!ids.isEmpty())
        return true;
    Prompt().Message(QStringLiteral("请先选择日记账。"));
    return false;
}

void CViewAcctBook::Add(bool exchange) {
    if (m_acctId <= 0) {
        Prompt().Message(QStringLiteral("请先选择一个账户。"));
        return;
    }
    CAcctBookEntryFlow flow(m_ctx);
    if (!flow.MayAdd(m_acctId))
        return;
    const QDate today = QDate::currentDate();
    // The new entry is dated today when today lies within the shown range, otherwise on the
    // range's last day.
    const QDate date = today >= m_from->date() && today <= m_to->date() ? today : m_to->date();
    CDlgAcctBookEdit dlg(m_ctx, flow.NewEntry(m_acctId, date, exchange), exchange, 0, this);
    dlg.exec();
    // The refresh depends on the dialog's saved count rather than its exit code.
    if (dlg.SavedCount() > 0)
        Refresh();
}

void CViewAcctBook::Edit() {
    QList<int> ids;
    if (!NeedOne(ids))
        return;
    CAcctBookEntryFlow flow(m_ctx);
    // Only the first selected entry is edited, and the list refreshes only when the dialog is
    // accepted.
    if (!flow.MayEdit(ids.first()))
        return;
    AcctBookStruct e;
    CAcctBookInfo(&m_ctx.Conn()).Load(ids.first(), e);
    CDlgAcctBookEdit dlg(m_ctx, e, e.exchangeRate == 0, 0, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CViewAcctBook::Delete() {
    QList<int> ids;
    if (NeedOne(ids) && CAcctBookFlow(m_ctx).Delete(ids) > 0)
        Refresh();
}

void CViewAcctBook::Post(bool post, bool all) {
    // With all set, every entry row is posted or unposted, including filtered-out ones; otherwise
    // only the selection is. A negative result skips the refresh, and any other result refreshes
    // and reselects the same entries.
    QList<int> ids = all ? AllIds() : SelectedIds();
    if (ids.isEmpty())
        return;
    if (CAcctBookFlow(m_ctx).Post(ids, post) >= 0) {
        Refresh();
        SelectIds(ids);
    }
}

void CViewAcctBook::Reverse() {
    QList<int> ids;
    if (!NeedOne(ids))
        return;
    auto* date = new QDateEdit(QDate::currentDate());
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    auto* text = new QLineEdit;
    if (!askForm(this, QStringLiteral("冲账"),
                 {{QStringLiteral("冲账日期"), date}, {QStringLiteral("冲账说明"), text}}))
        return;
    // Only the first selected entry is reversed, on the chosen date with the trimmed note. The
    // list refreshes when the flow returns a positive count.
    if (CAcctBookFlow(m_ctx).Reverse(ids.first(), date->date(), text->text().trimmed()) > 0)
        Refresh();
}

void CViewAcctBook::CancelReversal() {
    QList<int> ids;
    if (NeedOne(ids) && CAcctBookFlow(m_ctx).CancelReversal(ids.first()))
        Refresh();
}

void CViewAcctBook::Pair(bool transfer) {
    // No account, or no targets from the flow, returns without a prompt. The chosen account is
    // checked with MayPair, then the dialog opens a new entry dated at the range end, with the
    // other account's ID as its fourth argument.
    if (m_acctId <= 0)
        return;
    CAcctBookFlow flow(m_ctx);
    const QList<int> targets = flow.PairTargets(m_acctId, transfer);
    if (targets.isEmpty())
        return;
    auto* other = new QComboBox;
    CAcctInfo accts(&m_ctx.Conn());
    for (int id : targets)
        other->addItem(accts.Name(id), id);
    if (!askForm(this, transfer ? QStringLiteral("转账") : QStringLiteral("存/取款"),
                 {{QStringLiteral("对方账户"), other}}))
        return;
    const int otherId = other->currentData().toInt();
    if (!flow.MayPair(m_acctId, otherId))
        return;
    CDlgAcctBookEdit dlg(m_ctx, CAcctBookEntryFlow(m_ctx).NewEntry(m_acctId, m_to->date()), false, otherId,
                         this);
    dlg.exec();
    if (dlg.SavedCount() > 0)
        Refresh();
}

void CViewAcctBook::SetInOut() {
    QList<int> ids;
    if (!NeedOne(ids))
        return;
    auto* when = new QDateTimeEdit(QDateTime::currentDateTime());
    when->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Every selected entry gets the same date and time.
    if (askForm(this, QStringLiteral("出入账"), {{QStringLiteral("出入账时间"), when}}) &&
        CAcctBookFlow(m_ctx).SetInOut(ids, when->dateTime()))
        Refresh();
}

void CViewAcctBook::Sign() {
    QList<int> ids;
    if (NeedOne(ids) && CAcctBookFlow(m_ctx).Sign(ids) > 0)
        Refresh();
}

void CViewAcctBook::CashCount() {
    AcctInfoStruct a;
    // Runs only for a loadable cash account and a user holding ACCTCAVERIFY for it. The dialog
    // receives the range's last day.
    if (m_acctId <= 0 || !CAcctInfo(&m_ctx.Conn()).Load(m_acctId, a))
        return;
    if (a.acctType != AcctInfoStruct::Cash) {
        Prompt().Message(QStringLiteral("只有现金账户才能进行现金盘点。"));
        return;
    }
    if (!m_ctx.Can(QStringLiteral("ACCTCAVERIFY"), QString::number(m_acctId))) {
        Prompt().Message(QStringLiteral("您没有现金盘点的权限。"), IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
        return;
    }
    CDlgCashCheck(m_ctx, m_acctId, m_to->date(), this).exec();
}

void CViewAcctBook::Import() {
    // The add right is checked before a file is chosen. An empty path means the choice was
    // cancelled.
    if (m_acctId <= 0 || !CAcctBookEntryFlow(m_ctx).MayAdd(m_acctId))
        return;
    const QString path = Prompt().ChooseOpenFile(
        QStringLiteral("导入日记账"), QStringLiteral("表格文件 (*.csv *.txt *.xlsx);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    AcctBookImportStruct job;
    job.acctId = m_acctId;
    job.year = m_ctx.year;
    QString error;
    // job.rows receives the whole table, and its first row is read as headings below.
    if (!CTableReader::ReadFile(path, job.rows, &error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return;
    }
    auto* unit = new QComboBox;
    // The unit list runs from Yuan to WanYuan in enum order, and the chosen combo index is stored
    // as job.unit.
    for (int u = AcctBookImportStruct::Yuan; u <= AcctBookImportStruct::WanYuan; ++u)
        unit->addItem(CAcctBookImport::UnitText(u));
    auto* mark = new QLineEdit(job.debitMark);
    QStringList found;
    // Only headings that FieldOf recognises are listed, trimmed, so the user sees the recognised
    // columns before confirming.
    for (const QString& heading : job.rows.value(0)) {
        if (CAcctBookImport::FieldOf(heading) != AcctBookImportStruct::None)
            found << heading.trimmed();
    }
    auto* columns =
        new QLabel(found.isEmpty() ? QStringLiteral("（没有可识别的列）") : found.join(QStringLiteral("、")));
    columns->setWordWrap(true);
    if (!askForm(this, QStringLiteral("导入日记账"),
                 {{QStringLiteral("识别的列"), columns},
                  {QStringLiteral("金额单位"), unit},
                  {QStringLiteral("借贷方向中表示借方的文字"), mark}}))
        return;
    job.unit = unit->currentIndex();
    job.debitMark = mark->text().trimmed();
    // The list refreshes only when Run reports a positive count.
    if (CAcctBookImport(m_ctx).Run(job) > 0)
        Refresh();
}

void CViewAcctBook::MakeVoucher() {
    QList<int> ids;
    bool modify = false;
    // The flow's checks run first and may set modify. When they pass, a warning reports that no
    // ledger is linked.
    if (!NeedOne(ids) || !CAcctBookFlow(m_ctx).MayMakeVoucher(ids, modify))
        return;
    Prompt().Message(QStringLiteral("没有连接总账，不能生成凭证。"), IPrompt::DefaultCaption(),
                     PromptIcon::Warning);
}
