#include "reconcile/ui/DlgBAReportMain.h"

#include "platform/Prompt.h"
#include "reconcile/BAReportSource.h"
#include "reconcile/ui/ViewBAReport.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

CDlgBAReportMain::CDlgBAReportMain(const JournalContext& context, const QList<int>& acctIds,
                                   const QDate& cutoff, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_accts(acctIds), m_cutoff(cutoff) {
    setWindowTitle(QStringLiteral("余额调节表"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("截至日期：%1").arg(cutoff.toString(QStringLiteral("yyyy年MM月dd日")))));
    m_list = new CListView;
    m_list->SetColumns(CBAReportSource::Columns());
    m_list->SetTitle(QStringLiteral("余额调节表"));
    if (!m_ctx.userName.isEmpty())
        m_list->SetPreparer(m_ctx.userName);
    auto rows = std::make_unique<CBAReportSource>(&m_ctx.Conn());
    m_rows = rows.get();
    m_rows->Set(acctIds, cutoff);
    m_list->SetRowSource(std::move(rows));
    AddCommands();
    connect(m_list, &CListView::RowActivated, this, [this] { Detail(); });
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1100, 400);
    Refresh();
}

void CDlgBAReportMain::AddCommands() {
    // Printing and export take the output right, so the list's own commands give way.
    for (const char* name : {"list.print", "list.preview", "list.export"})
        m_list->HideCommonCommand(QString::fromLatin1(name));
    auto command = [this](const QString& text, auto slot, QMenu* menu = nullptr) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        if (menu)
            menu->addAction(action);
        else
            m_list->AddCommand(action);
        return action;
    };
    command(QStringLiteral("打印"), [this] { Print(); });
    command(QStringLiteral("预览"), [this] { Preview(); });
    command(QStringLiteral("明细"), [this] { Detail(); });
    auto* output = new QMenu(this);
    const QList<QPair<QString, CListExport::Kind>> kinds{{QStringLiteral("导出到Excel"), CListExport::Xlsx},
                                                         {QStringLiteral("导出到Html"), CListExport::Html},
                                                         {QStringLiteral("导出到文本"), CListExport::Text}};
    for (const auto& [text, kind] : kinds)
        command(
            text, [this, kind = kind] { Export(kind); }, output);
    auto* exportAction = new QAction(QStringLiteral("导出"), this);
    exportAction->setMenu(output);
    m_list->AddCommand(exportAction);
}

bool CDlgBAReportMain::Refresh() {
    return m_list->Refresh();
}

int CDlgBAReportMain::SelectedAccount() const {
    // Source rows follow the accounts in order, "总计" last.
    const int row = m_list->CurrentSourceRow();
    return row >= 0 && row < m_accts.size() ? m_accts[row] : 0;
}

void CDlgBAReportMain::Detail() {
    const int acct = SelectedAccount();
    if (acct <= 0) {
        Prompt().Message(QStringLiteral("请选择账户。"));
        return;
    }
    CViewBAReport sheet(m_ctx, acct, m_cutoff, this);
    sheet.exec();
}

bool CDlgBAReportMain::MayOutput() {
    for (int acct : m_accts) {
        if (!m_ctx.Can(QStringLiteral("ACCTOUTPUT"), QString::number(acct))) {
            Prompt().Message(QStringLiteral("您没有打印与导出的权限。"), IPrompt::DefaultCaption(),
                             PromptIcon::Warning);
            return false;
        }
    }
    return true;
}

bool CDlgBAReportMain::Print() {
    if (!MayOutput())
        return false;
    m_list->Print();
    return true;
}

bool CDlgBAReportMain::Preview() {
    if (!MayOutput())
        return false;
    m_list->Preview();
    return true;
}

bool CDlgBAReportMain::Export(CListExport::Kind kind) {
    if (!MayOutput())
        return false;
    const QString path = Prompt().ChooseSaveFile(QStringLiteral("导出余额调节表信息"),
                                                 CListExport::Filter(kind), QStringLiteral("余额调节表"));
    return !path.isEmpty() && m_list->ExportTo(kind, path);
}
