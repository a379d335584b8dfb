/*
 * Shows every account set in a table and routes the toolbar actions to CAccountInfo and
 * CDataBaseInfo: create, modify, delete, backup, the two restores, import, export and resetting
 * the year-end flag. Each action works on the id of the selected row, which is stored in column
 * 0's UserRole. Most actions reload the table with Refresh afterwards. Long server calls sit
 * inside a BusyCursor, whose scope decides how long the wait cursor shows.
 */
#include "account/ui/DlgAccountManage.h"

#include "account/AccountInfo.h"
#include "account/DataBaseInfo.h"
#include "account/ui/DlgAccountBackup.h"
#include "account/ui/DlgAccountEdit.h"
#include "account/ui/DlgAccountRestore.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The server works while the dialog waits: show the busy cursor meanwhile.
struct BusyCursor {
    // The override cursor is pushed when the object is constructed and popped when it is
    // destroyed, so each instance restores exactly what it set.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

CDlgAccountManage::CDlgAccountManage(QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget), m_tools(new QToolBar) {
    setWindowTitle("账套管理");
    setObjectName("DlgAccountManage");
    m_list->setHeaderLabels({"账套编号", "名称", "年度", "建账日期", "公司名称", "地址"});
    m_list->setRootIsDecorated(false);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tools->addAction("新建", this, [this] { Create(); });
    m_tools->addAction("修改", this, [this] { Modify(); });
    m_tools->addAction("删除", this, [this] { Delete(); });
    m_tools->addSeparator();
    m_tools->addAction("备份", this, [this] { Backup(); });
    m_tools->addAction("恢复", this, [this] { Restore(false); });
    m_tools->addAction("高级恢复", this, [this] { Restore(true); });
    m_tools->addSeparator();
    m_tools->addAction("导入", this, [this] { Import(); });
    m_tools->addAction("导出", this, [this] { Export(); });
    m_tools->addAction("重置", this, [this] { ResetClose(); });
    m_tools->addSeparator();
    m_tools->addAction("关闭", this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Modify(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tools);
    layout->addWidget(m_list);
    resize(760, 400);
    Refresh();
}

// Matching is on the exact Chinese caption, and every action with that text fires.
void CDlgAccountManage::Trigger(const QString& command) {
    for (QAction* a : m_tools->actions()) {
        if (a->text() == command)
            a->trigger();
    }
}

void CDlgAccountManage::Refresh() {
    m_list->clear();
    for (const AccountStruct& a : CAccountInfo().ListAccounts()) {
        auto* item =
            new QTreeWidgetItem({a.number, a.acctName, QString::number(a.acctYear),
                                 a.createDate.toString("yyyy年MM月dd日"), a.unitName, a.unitAddress});
        // SelectedID reads the id back from here.
        item->setData(0, Qt::UserRole, a.id);
        m_list->addTopLevelItem(item);
    }
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
}

int CDlgAccountManage::SelectedID() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // A result of 0 means nothing is selected, and every action returns early on it.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CDlgAccountManage::Create() {
    CDlgAccountEdit dialog(AccountStruct(), true, this);
    // One dialog serves every pass of the loop, so the user's input survives a duplicate-name
    // refusal. Result 2 means the name is taken and reopens the dialog. Any other nonzero result
    // ends with a failure message.
    while (dialog.exec() == QDialog::Accepted) {
        AccountStruct account = dialog.Account();
        int result;
        {
            // The busy cursor is scoped to the creation call alone, so the normal cursor is back
            // before the message boxes appear.
            BusyCursor busy;
            result = CAccountInfo().CreateAccount(account);
        }
        if (result == 2) {
            Prompt().Message("账套名称不能重复。");
            continue;
        }
        if (result != 0) {
            Prompt().Message("账套建立失败。");
            return;
        }
        Prompt().Message("账套建立成功。");
        Prompt().Message("请重新进入程序，选择账套登录。");
        Refresh();
        return;
    }
}

void CDlgAccountManage::Modify() {
    const int id = SelectedID();
    AccountStruct account;
    if (id == 0 || CAccountInfo().GetAccount(id, account) != 0)
        return;
    CDlgAccountEdit dialog(account, false, this);
    while (dialog.exec() == QDialog::Accepted) {
        // Only result 2 is handled here; any other result refreshes the table and leaves the loop.
        if (CAccountInfo().ModifyAccount(id, dialog.Account()) == 2) {
            Prompt().Message("账套名称不能重复。");
            continue;
        }
        Refresh();
        return;
    }
}

void CDlgAccountManage::Delete() {
    const int id = SelectedID();
    if (id == 0)
        return;
    if (CAccountInfo().DeleteAccount(id) == 0)
        Refresh();
}

void CDlgAccountManage::Backup() {
    const int id = SelectedID();
    if (id == 0)
        return;
    CDlgAccountBackup dialog(id, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The cursor stays busy until the function returns, which covers the whole backup call.
    BusyCursor busy;
    CAccountInfo().BackupAccount(id, dialog.BackupName());
}

void CDlgAccountManage::Restore(bool advanced) {
    const int id = SelectedID();
    if (id == 0)
        return;
    QList<CDlgAccountRestore::ItemStruct> items;
    CDataBaseInfo db;
    if (advanced) {
        // The advanced restore lists the server's backups of the set's database and numbers them
        // 1, 2, 3 in list order. The plain restore shows history row ids instead. In both cases
        // the file path becomes the item's path, which is what RestoreAccount receives.
        for (const DbBackupStruct& b : db.ListServerBackups(CAccountInfo().DatabaseName(id)))
            items << CDlgAccountRestore::ItemStruct{QString::number(items.size() + 1), b.name, b.time,
                                                    b.file};
    } else {
        for (const BakHistoryStruct& h : db.ListReadableBackups(id))
            items << CDlgAccountRestore::ItemStruct{QString::number(h.id), h.bakName, h.bakTime, h.bakPath};
    }
    CDlgAccountRestore dialog(items, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (CAccountInfo().RestoreAccount(id, dialog.ChosenFile()) == 0)
        Refresh();
}

void CDlgAccountManage::Import() {
    if (CAccountInfo().ImportAccount() == 0)
        Refresh();
}

void CDlgAccountManage::Export() {
    const int id = SelectedID();
    if (id == 0)
        return;
    CAccountInfo().ExportAccount(id);
}

void CDlgAccountManage::ResetClose() {
    const int id = SelectedID();
    if (id == 0)
        return;
    const QString name = CAccountInfo().AccountName(id);
    // Any answer but Yes leaves the year-end flag alone.
    if (Prompt().Question(QString("请确定是否要重置账套“%1”的年结标识？").arg(name), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    if (CAccountInfo().ResetYearClose(id))
        Prompt().Message("重置完成。");
    else
        Prompt().Message("重置失败。\n" + SystemConnection().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    // The table is reloaded after success and failure alike.
    Refresh();
}
