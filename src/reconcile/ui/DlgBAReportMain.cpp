/*
 * Shows the balance reconciliation report for a fixed account list and cut-off date. A
 * CBAReportSource loads the rows into a CListView, and a CGuardedListOutput swaps the list's
 * output commands for ones gated by MayOutput. Row activation and the "明细" command both go through
 * SelectedAccount, which maps the list row back to m_accts by position, and then open the sheet of
 * that account modally.
 */
#include "reconcile/ui/DlgBAReportMain.h"

#include "platform/Prompt.h"
#include "reconcile/BAReportSource.h"
#include "reconcile/ui/GuardedListOutput.h"
#include "reconcile/ui/ViewBAReport.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor is defined here, where CGuardedListOutput is a complete type, because the
// unique_ptr member needs the full type to delete it.
CDlgBAReportMain::~CDlgBAReportMain() = default;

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
    // The raw pointer is taken before std::move hands ownership to the list, so m_rows is usable
    // only while the list still holds that source.
    auto rows = std::make_unique<CBAReportSource>(&m_ctx.Conn());
    m_rows = rows.get();
    m_rows->Set(acctIds, cutoff);
    m_list->SetRowSource(std::move(rows));
    AddCommands();
    // Activating a row opens the same detail as the "明细" command.
    connect(m_list, &CListView::RowActivated, this, [this] { Detail(); });
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1100, 400);
    // The first load runs only after the columns, the source and the commands are all in place.
    Refresh();
}

void CDlgBAReportMain::AddCommands() {
    m_output = std::make_unique<CGuardedListOutput>(
        m_list, [this] { return MayOutput(); }, QStringLiteral("导出余额调节表信息"));
    m_output->Install();
    auto* detail = new QAction(QStringLiteral("明细"), this);
    connect(detail, &QAction::triggered, this, &CDlgBAReportMain::Detail);
    m_list->AddCommand(detail);
}

bool CDlgBAReportMain::Refresh() {
    return m_list->Refresh();
}

int CDlgBAReportMain::SelectedAccount() const {
    // Source rows follow the accounts in order, "总计" last.
    const int row = m_list->CurrentSourceRow();
    // With three accounts, rows 0 to 2 give their IDs, while row 3 or a missing selection (-1)
    // gives 0.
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
    // One account missing the right refuses the whole output, with a single message. An empty
    // account list passes.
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
    return m_output->Print();
}

bool CDlgBAReportMain::Preview() {
    return m_output->Preview();
}

bool CDlgBAReportMain::Export(CListExport::Kind kind) {
    return m_output->Export(kind);
}
