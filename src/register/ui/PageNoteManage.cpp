/*
 * Builds the note register's task page: a column of flat task buttons on the left and a summary
 * tree of the visible register accounts on the right. Every task reads the chosen account from the
 * summary's current row, runs a flow check or a dialog, and calls Refresh only when something
 * reports a change. Refresh rebuilds the whole tree and then selects the previously chosen account
 * again. "管理票据" and a double-click do not open anything here; they emit ManageRequested with the
 * account id, or 0 when no row is selected.
 */
#include "register/ui/PageNoteManage.h"

#include "platform/Prompt.h"
#include "register/NoteAcctFlow.h"
#include "register/NoteManageInfo.h"
#include "register/NoteUseFlow.h"
#include "register/NoteVerifyFlow.h"
#include "register/NoteWriteOffFlow.h"
#include "register/RegisterClock.h"
#include "register/ui/DlgNoteManageAcct.h"
#include "register/ui/DlgNoteManageAdd.h"
#include "register/ui/DlgNoteManageStatePro.h"
#include "register/ui/DlgNoteManageUse.h"
#include "register/ui/DlgNoteManageVerifyOpt.h"
#include "register/ui/DlgNoteManageWriteOff.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Makes one flat, left-aligned task button. Passing owner as the connection's context object means
// Qt drops the connection when the page is destroyed, so the lambda's captured this is never
// called after that.
QPushButton* task(const QString& text, QWidget* owner, std::function<void()> run) {
    auto* b = new QPushButton(text);
    b->setFlat(true);
    b->setStyleSheet("text-align: left; padding: 4px 8px;");
    QObject::connect(b, &QPushButton::clicked, owner, std::move(run));
    return b;
}
// Wraps the buttons in a titled box, one button per row in the given order. Adding them to the
// box's layout reparents them to the box, so the box owns them.
QGroupBox* group(const QString& title, const QList<QPushButton*>& buttons) {
    auto* box = new QGroupBox(title);
    auto* l = new QVBoxLayout(box);
    for (QPushButton* b : buttons)
        l->addWidget(b);
    return box;
}
} // namespace

CPageNoteManage::CPageNoteManage(RegisterContext context, QWidget* parent)
    : QWidget(parent), m_ctx(std::move(context)) {
    auto* tasks = new QVBoxLayout;
    tasks->addWidget(
        group("常用任务", {task("添加票据", this, [this] { AddNotes(); }),
                           task("领用票据", this, [this] { UseNotes(false); }),
                           task("报销票据", this, [this] { WriteOffNotes(); }),
                           task("核销票据", this, [this] { VerifyNotes(); }),
                           task("管理票据", this, [this] { emit ManageRequested(CurrentAcct()); }),
                           task("预开支票", this, [this] { UseNotes(true); })}));
    tasks->addWidget(group("管理任务", {task("新建票据账户", this, [this] { NewAcct(); }),
                                        task("修改票据账户", this, [this] { EditAcct(); }),
                                        task("删除票据账户", this, [this] { DeleteAcct(); }),
                                        task("设置状态属性", this, [this] { StateColors(); }),
                                        task("过滤票据账户", this, [this] { Refresh(); }),
                                        task("预开支票报表", this, [this] { PreIssuedReport(); })}));
    tasks->addStretch();
    m_summary = new QTreeWidget;
    m_summary->setRootIsDecorated(false);
    m_summary->setHeaderLabels(
        {"票据", "出票金额", "空白票", "预开支票", "待报销", "已出票", "已作废", "共计"});
    // One width for each of the eight header columns, in header order; the loop bound of 8 must
    // stay in step with both lists.
    const int widths[] = {150, 100, 58, 58, 58, 58, 58, 60};
    for (int i = 0; i < 8; ++i)
        m_summary->setColumnWidth(i, widths[i]);
    // A double-click behaves like the "管理票据" task and sends the current account id, which is 0 if
    // no item is current.
    connect(m_summary, &QTreeWidget::itemDoubleClicked, this,
            [this] { emit ManageRequested(CurrentAcct()); });
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(tasks);
    layout->addWidget(m_summary, 1);
    Refresh();
}

// The account id is kept in column 0 under Qt::UserRole by Refresh; 0 means no selection, which
// VerifyNotes tests with <= 0 and the install code's handler tests with > 0.
int CPageNoteManage::CurrentAcct() const {
    const QTreeWidgetItem* item = m_summary->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Saves the current id before clear() destroys the items, so the same account can be selected
// again afterwards. For example, if account 5 is current and still appears in the new summary, its
// new item becomes current; if it has disappeared, nothing is selected.
void CPageNoteManage::Refresh() {
    const int current = CurrentAcct();
    QList<int> visible;
    // Only accounts that CNoteAcctFlow reports as visible are shown, so the "过滤票据账户" task just
    // reruns this filter.
    for (const ManageAcctInfoStruct& a : CNoteAcctFlow(m_ctx).Visible())
        visible << a.id;
    m_summary->clear();
    const QColor nameColor(0x21, 0x5C, 0xC6); // 12999969 as 0x00BBGGRR
    for (const NoteAcctSummaryStruct& s : CNoteManageInfo(&m_ctx.Conn()).Summary(CRegisterClock::Now())) {
        if (!visible.contains(s.acctId))
            continue;
        const auto count = [](int n) { return QStringLiteral("%1张").arg(n); };
        // The amount has two decimals and each count gets the unit "张": for example, a money of
        // 1234.5 and 3 blank notes show as "1234.50元" and "3张".
        auto* item = new QTreeWidgetItem(m_summary, {s.name, QString::asprintf("%.2f元", s.money),
                                                     count(s.blank), count(s.preIssued), count(s.awaiting),
                                                     count(s.issued), count(s.canceled), count(s.total)});
        item->setData(0, Qt::UserRole, s.acctId);
        item->setForeground(0, nameColor);
        // Collects up to three reminders: due write-offs, due pre-issued cheques, and a low stock
        // of blank notes. A row with any of them gets a bold name and a warning icon.
        QStringList reminders;
        if (s.dueWriteOff > 0)
            reminders << QStringLiteral("您有%1张到期的待报销票据").arg(s.dueWriteOff);
        if (s.duePreIssued > 0)
            reminders << QStringLiteral("您有%1张到期的预开支票待处理").arg(s.duePreIssued);
        if (s.IsLowStock())
            reminders << QStringLiteral("空白票只剩%1张").arg(s.blank);
        if (!reminders.isEmpty()) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            // The same joined text goes on all eight columns, so hovering anywhere on the row
            // shows every reminder, one per line.
            for (int i = 0; i < 8; ++i)
                item->setToolTip(i, reminders.join('\n'));
        }
        if (s.acctId == current)
            m_summary->setCurrentItem(item);
    }
}

void CPageNoteManage::AddNotes() {
    CDlgNoteManageAdd dlg(m_ctx, CurrentAcct(), this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

// Start fills offered with the entries the use dialog may hand out; when it returns false the
// dialog is not opened. preIssue chooses between "领用票据" and "预开支票".
void CPageNoteManage::UseNotes(bool preIssue) {
    QList<ManageNoteInfoStruct> offered;
    if (!CNoteUseFlow(m_ctx).Start(CurrentAcct(), offered))
        return;
    CDlgNoteManageUse dlg(m_ctx, CurrentAcct(), offered, preIssue, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNoteManage::WriteOffNotes() {
    CNoteWriteOffFlow flow(m_ctx);
    QList<ManageNoteInfoStruct> offered;
    if (!flow.Start(CurrentAcct(), offered))
        return;
    QStringList numbers;
    for (const ManageNoteInfoStruct& e : offered)
        numbers << e.noteNumber;
    bool ok = false;
    // The list is editable, so the user may type a number that was not offered. The trimmed text
    // is then checked by Open, and a cancelled prompt (ok false) stops the task before that.
    const QString number = QInputDialog::getItem(this, "报销", "票据编号:", numbers, 0, true, &ok);
    ManageNoteInfoStruct entry;
    if (!ok || !flow.Open(CurrentAcct(), number.trimmed(), entry))
        return;
    CDlgNoteManageWriteOff dlg(m_ctx, entry, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNoteManage::VerifyNotes() {
    // Both checks come before the options dialog. The account check comes first, so a user with no
    // account selected sees that message and not the permission message.
    if (CurrentAcct() <= 0) {
        Prompt().Message("请先选择一个票据账户，或者在【管理任务】中新建票据账户。");
        return;
    }
    if (!m_ctx.Can("NOTEMANAGEVERIFY")) {
        Prompt().Message("您没有核销票据的权限。");
        return;
    }
    CDlgNoteManageVerifyOpt dlg(this);
    // Because && short-circuits, VerifyByStates runs only after the dialog is accepted, and the
    // page refreshes only when the flow reports success.
    if (dlg.exec() == QDialog::Accepted &&
        CNoteVerifyFlow(m_ctx).VerifyByStates(CurrentAcct(), dlg.States(), dlg.IncludeCanceled()))
        Refresh();
}

void CPageNoteManage::NewAcct() {
    // A default-constructed account tells the shared account dialog to create an account instead
    // of editing one.
    CDlgNoteManageAcct dlg(m_ctx, ManageAcctInfoStruct(), this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNoteManage::EditAcct() {
    ManageAcctInfoStruct acct;
    // Any failed load, including one with no current row, is reported to the user as "no account
    // selected".
    if (!CNoteManageInfo(&m_ctx.Conn()).LoadAcct(CurrentAcct(), acct)) {
        Prompt().Message("请先选择一个票据账户。");
        return;
    }
    CDlgNoteManageAcct dlg(m_ctx, acct, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNoteManage::DeleteAcct() {
    if (CNoteAcctFlow(m_ctx).Delete(CurrentAcct()))
        Refresh();
}

// No Refresh follows the state dialog; the summary's columns and reminders are built without the
// state colours.
void CPageNoteManage::StateColors() {
    if (!CDlgNoteManageStatePro::Allowed(m_ctx))
        return;
    CDlgNoteManageStatePro(m_ctx, this).exec();
}

void CPageNoteManage::PreIssuedReport() {
    QDialog dlg(this);
    dlg.setWindowTitle("预开支票报表");
    // Rows come back in due-date order. Account names are read once into a map keyed by id, and an
    // id not found in the map shows as an empty cell.
    const QList<ManageNoteInfoStruct> rows = CNoteManageInfo(&m_ctx.Conn()).PreIssuedByDueDate();
    QMap<int, QString> names;
    for (const ManageAcctInfoStruct& a : CNoteManageInfo(&m_ctx.Conn()).ListAccts())
        names[a.id] = a.manageAcctName;
    auto* table = new QTableWidget(rows.size(), 6);
    table->setHorizontalHeaderLabels({"到期日期", "票据账户", "票据编号", "收款人", "开票金额", "领用人"});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QDate today = CRegisterClock::Now().date();
    for (int i = 0; i < rows.size(); ++i) {
        const ManageNoteInfoStruct& e = rows[i];
        const QStringList cells = {e.remitDate.toString("yyyy年MM月dd日"),
                                   names.value(e.manageAcctId),
                                   e.noteNumber,
                                   e.payee,
                                   QString::asprintf("%.2f", e.money),
                                   e.useUser};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // A cheque whose remit date is today or earlier is due, so every cell in its row is
            // painted red.
            if (e.remitDate.date() <= today)
                item->setForeground(Qt::red); // due
            table->setItem(i, c, item);
        }
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The only button is Close, which emits rejected; the dialog is local and modal, so the table
    // goes away with it when exec returns.
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dlg.resize(640, 400);
    dlg.exec();
}
