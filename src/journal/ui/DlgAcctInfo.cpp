/*
 * Shows the account list on a CListView fed by CAcctListSource, with buttons that act on the
 * account under the cursor. Each row keeps its account ID in a hidden ID column, which CurrentId
 * reads back from the model by the current source row. Delete, enable, pause, empty, freeze and
 * unfreeze go through Run, which checks for a selection, calls one CAcctFlow step and refreshes
 * the list. Add and edit open CDlgAcctInfoEdit and refresh only when it is accepted. Import reads
 * a table file and refreshes when CAcctImport reports rows.
 */
#include "journal/ui/DlgAcctInfo.h"

#include "journal/AcctFlow.h"
#include "journal/AcctImport.h"
#include "journal/AcctInfo.h"
#include "journal/AcctListSource.h"
#include "journal/ui/DlgAcctInfoEdit.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ListColumns columns() {
    ListColumns c;
    // Each visible column is filterable and is ordered by its position; date columns are shown as
    // "yyyy年MM月dd日".
    auto add = [&c](const char* key, const char* caption, int type, int width) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.order = int(c.size());
        col.filter = true;
        if (type == ListDate)
            col.format = QStringLiteral("yyyy年MM月dd日");
        c << col;
    };
    add("AcctName", "账户名称", ListText, 160);
    add("AcctType", "账户类型", ListText, 70);
    add("BankAcct", "账号", ListText, 160);
    add("CreateDate", "建账日", ListDate, 110);
    add("IsUsed", "状态", ListText, 60);
    add("IsFreeze", "是否冻结", ListText, 60);
    add("Currency", "币种", ListText, 70);
    // The hidden ID column comes last; CurrentId finds it by its key, not by its position.
    ListColumnStruct id;
    id.key = QStringLiteral("ID");
    id.caption = QStringLiteral("ID");
    id.visible = false;
    id.order = int(c.size());
    c << id;
    return c;
}

} // namespace

CDlgAcctInfo::CDlgAcctInfo(const JournalContext& context, QWidget* parent) : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("账户管理"));
    resize(820, 460);
    m_list = new CListView;
    m_list->SetTitle(QStringLiteral("账户管理"));
    m_list->SetColumns(columns());
    m_list->SetRowSource(std::make_unique<CAcctListSource>(&m_ctx.Conn()));
    // Activating a row opens it for editing, the same as "修改".
    connect(m_list, &CListView::RowActivated, this, [this](int) { Edit(); });

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("增加"), [this] { Add(); });
    button(QStringLiteral("修改"), [this] { Edit(); });
    button(QStringLiteral("删除"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Delete(id); }); });
    button(QStringLiteral("启用"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Enable(id); }); });
    button(QStringLiteral("暂停"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Pause(id); }); });
    button(QStringLiteral("清空"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Empty(id); }); });
    button(QStringLiteral("冻结"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Freeze(id); }); });
    button(QStringLiteral("反冻结"),
           [this] { Run([](const JournalContext& c, int id) { return CAcctFlow(c).Unfreeze(id); }); });
    button(QStringLiteral("导入"), [this] { Import(); });
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    m_list->Refresh();
}

int CDlgAcctInfo::CurrentId() const {
    const int row = m_list->CurrentSourceRow();
    const int column = m_list->Model()->ColumnIndex(QStringLiteral("ID"));
    // A missing selection, a missing ID column or a stale row index all give 0, which callers
    // treat as no account.
    if (row < 0 || column < 0 || row >= int(m_list->Model()->Rows().size()))
        return 0;
    return m_list->Model()->Rows()[row].value(column).toInt();
}

void CDlgAcctInfo::Run(bool (*step)(const JournalContext&, int)) {
    const int id = CurrentId();
    if (id <= 0) {
        Prompt().Message(QStringLiteral("请先选择一个账户。"));
        return;
    }
    // The list is refreshed whatever the step returns.
    step(m_ctx, id);
    m_list->Refresh();
}

void CDlgAcctInfo::Import() {
    const QString path = Prompt().ChooseOpenFile(
        QStringLiteral("导入账户"), QStringLiteral("表格文件 (*.csv *.txt *.xlsx);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QList<QStringList> rows;
    QString error;
    if (!CTableReader::ReadFile(path, rows, &error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return;
    }
    // The list is refreshed only when the import reports at least one row.
    if (CAcctImport(m_ctx).Run(rows) > 0)
        m_list->Refresh();
}

void CDlgAcctInfo::Add() {
    AcctInfoStruct a;
    // A new account starts as a bank account created today at midnight.
    a.acctType = AcctInfoStruct::Bank;
    a.createDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    CDlgAcctInfoEdit dlg(m_ctx, a, this);
    if (dlg.exec() == QDialog::Accepted)
        m_list->Refresh();
}

void CDlgAcctInfo::Edit() {
    const int id = CurrentId();
    AcctInfoStruct a;
    CAcctInfo info(&m_ctx.Conn());
    if (id <= 0) {
        Prompt().Message(QStringLiteral("请先选择一个账户。"));
        return;
    }
    if (!info.Load(id, a)) {
        Prompt().Message(info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
        return;
    }
    // A frozen account is refused before the edit dialog opens.
    if (a.isFreeze) {
        Prompt().Message(QStringLiteral("账户已冻结，不能编辑。"), IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
        return;
    }
    CDlgAcctInfoEdit dlg(m_ctx, a, this);
    if (dlg.exec() == QDialog::Accepted)
        m_list->Refresh();
}
