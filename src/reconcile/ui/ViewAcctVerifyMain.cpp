/*
 * Shows the ledger reconciliation summary over a period range. Refresh() validates the range,
 * computes the rows into m_rows with CLedgerVerifySummary, and hands them to the
 * CLedgerSummarySource that the list owns. The period combos, the "刷新" command and SetPeriods all
 * end in Refresh(). The "对账" command and row activation go through OpenSelected, which emits
 * OpenAccount with the account from the hidden AcctID column.
 */
#include "reconcile/ui/ViewAcctVerifyMain.h"

#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "platform/Prompt.h"
#include "reconcile/LedgerSummarySource.h"
#include "reconcile/LedgerVerifyScope.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each column's order is its insertion index, 0 to 5. AcctID is hidden but kept in the model for
// OpenSelected.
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
        c << col;
    };
    add("SubjectCode", "总账科目", ListText, 110);
    add("AcctName", "出纳账户", ListText, 160);
    add("Amount", "金额", ListAmount, 110);
    add("Difference", "差额", ListAmount, 110);
    add("Result", "结果", ListText, 60);
    add("AcctID", "ID", ListCode, 40, false);
    return c;
}

} // namespace

CViewAcctVerifyMain::CViewAcctVerifyMain(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_from = new QComboBox;
    m_to = new QComboBox;
    // Periods are read once, so the combos do not follow later changes to the period table while
    // this view lives.
    const QList<int> periods =
        ReadRows(&m_ctx.Conn(), QStringLiteral("SELECT ID FROM CN_AcctPeriod ORDER BY ID"), {},
                 [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
    for (QComboBox* box : {m_from, m_to}) {
        // Index 0 of each combo is a blank entry with data 0, the fallback used by SetPeriods.
        box->addItem(QString(), 0);
        for (int id : periods)
            box->addItem(QStringLiteral("第%1期").arg(id), id);
    }
    bar->addWidget(new QLabel(QStringLiteral("会计期间")));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(m_to);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto* title = new QLabel(QStringLiteral("总账对账表"));
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    layout->addWidget(title);
    m_heading = new QLabel;
    layout->addWidget(m_heading);
    m_list = new CListView;
    m_list->SetColumns(columns());
    auto source = std::make_unique<CLedgerSummarySource>();
    m_source = source.get();
    m_list->SetRowSource(std::move(source));
    m_list->SetTitle(QStringLiteral("总账对账表"));
    // The list's common refresh is hidden; the "刷新" action added below recomputes the summary
    // through Refresh() instead.
    m_list->HideCommonCommand(QStringLiteral("list.refresh"));
    auto* open = new QAction(QStringLiteral("对账"), this);
    connect(open, &QAction::triggered, this, &CViewAcctVerifyMain::OpenSelected);
    m_list->AddCommand(open);
    auto* refresh = new QAction(QStringLiteral("刷新"), this);
    connect(refresh, &QAction::triggered, this, [this] { Refresh(); });
    m_list->AddCommand(refresh);
    connect(m_list, &CListView::RowActivated, this, [this](int) { OpenSelected(); });
    layout->addWidget(m_list, 1);
    m_status = new QLabel;
    layout->addWidget(m_status);
    // activated fires only on a user's choice, so SetPeriods changing the index programmatically
    // does not trigger a second refresh.
    for (QComboBox* box : {m_from, m_to})
        connect(box, &QComboBox::activated, this, [this] { Refresh(); });
    // The whole year at first.
    if (!periods.isEmpty())
        SetPeriods(periods.first(), periods.last());
}

int CViewAcctVerifyMain::PeriodFrom() const {
    return m_from->currentData().toInt();
}

int CViewAcctVerifyMain::PeriodTo() const {
    return m_to->currentData().toInt();
}

bool CViewAcctVerifyMain::SetPeriods(int from, int to) {
    // A period that is not found falls back to the blank entry with data 0. Refresh() then hands
    // it to Problem() like any other range.
    m_from->setCurrentIndex(std::max(0, m_from->findData(from)));
    m_to->setCurrentIndex(std::max(0, m_to->findData(to)));
    return Refresh();
}

bool CViewAcctVerifyMain::Refresh() {
    LedgerVerifyScopeStruct range;
    range.periodFrom = PeriodFrom();
    range.periodTo = PeriodTo();
    const QString problem = range.Problem();
    if (!problem.isEmpty()) {
        Prompt().Message(problem, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    m_status->setText(CLedgerVerifySummary::BusyText());
    // Lets the busy text paint while user input is held back until the computation has finished.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    CLedgerVerifySummary summary(&m_ctx.Conn(), m_ctx.year);
    const bool ok = summary.Compute(range.periodFrom, range.periodTo, m_rows);
    m_status->clear();
    // On failure, the heading and the list keep showing the previous result, because neither is
    // updated before this return.
    if (!ok) {
        Prompt().Message(summary.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    m_heading->setText(range.PeriodText());
    m_source->SetRows(m_rows);
    return m_list->Refresh();
}

void CViewAcctVerifyMain::OpenSelected() {
    const int row = m_list->CurrentSourceRow();
    const int idColumn = m_list->Model()->ColumnIndex(QStringLiteral("AcctID"));
    // The AcctID is read from the model's row for the current source row. No selection gives 0, as
    // does a row whose AcctID reads as 0.
    const int acctId = row >= 0 ? m_list->Model()->Rows()[row].value(idColumn).toInt() : 0;
    if (acctId <= 0) {
        Prompt().Message(QStringLiteral("请选择账户。"), IPrompt::DefaultCaption(), PromptIcon::Warning);
        return;
    }
    // CViewAcctVerify turns this signal into Open() with the same periods.
    emit OpenAccount(acctId, PeriodFrom(), PeriodTo());
}
