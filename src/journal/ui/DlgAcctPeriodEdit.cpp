/*
 * Shows the accounting periods of the context's year in a read-only table, with buttons that
 * change them through CAcctSetupFlow and refresh the table after each change. When the context
 * year is positive, the constructor first calls CAcctPeriod::CreateNatural for that year and only
 * then runs the first Reload. MoveEnd and AdjustFollowing act on the period number of the selected
 * row (row + 1). Natural uses the context year, or the current calendar year when the context year
 * is not positive.
 */
#include "journal/ui/DlgAcctPeriodEdit.h"

#include "journal/AcctPeriod.h"
#include "journal/AcctSetupFlow.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgAcctPeriodEdit::CDlgAcctPeriodEdit(const JournalContext& context, const QString& accountSetName,
                                       QWidget* parent)
    : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("会计期间"));
    auto* caption = new QLabel(QStringLiteral("账套：%1    年度：%2").arg(accountSetName).arg(m_ctx.year));
    m_table = new QTableWidget(0, 3);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("期数"), QStringLiteral("起始日期"), QStringLiteral("截至日期")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("按自然月设置"), [this] { Natural(); });
    button(QStringLiteral("增加一天"), [this] { MoveEnd(1); });
    button(QStringLiteral("减少一天"), [this] { MoveEnd(-1); });
    button(QStringLiteral("向下调整所有月份"), [this] { AdjustFollowing(); });
    buttons->addStretch();
    // 关闭 calls accept, so exec returns Accepted. The initial-setting walk reads that as the
    // periods step being done.
    button(QStringLiteral("关闭"), [this] { accept(); });

    auto* body = new QHBoxLayout;
    body->addWidget(m_table, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(body);
    resize(520, 420);
    // A year of zero or less skips creating the natural periods, and the table shows whatever
    // LoadAll returns.
    if (m_ctx.year > 0)
        CAcctPeriod(&m_ctx.Conn()).CreateNatural(m_ctx.year);
    Reload();
}

void CDlgAcctPeriodEdit::Reload() {
    // The selection is saved before setRowCount rebuilds the rows, so the same row can be selected
    // again afterwards.
    const int selected = m_table->currentRow();
    CAcctPeriod periods(&m_ctx.Conn());
    QList<CAcctPeriod::Range> ranges;
    // The warning appears only when loading fails but some ranges still came back. A failure with
    // an empty list just shows an empty table.
    if (!periods.LoadAll(ranges) && !ranges.isEmpty())
        Prompt().Message(periods.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
    m_table->setRowCount(int(ranges.size()));
    for (int i = 0; i < ranges.size(); ++i) {
        // The period number comes from the row position (first row is 1), not from the loaded
        // data.
        m_table->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_table->setItem(i, 1, new QTableWidgetItem(ranges[i].first.toString(QStringLiteral("yyyy-MM-dd"))));
        m_table->setItem(i, 2, new QTableWidgetItem(ranges[i].second.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    if (selected >= 0 && selected < m_table->rowCount())
        m_table->selectRow(selected);
}

// Returns 0 when nothing is selected, which the callers' if-statements treat as "do nothing".
int CDlgAcctPeriodEdit::SelectedPeriod() const {
    const int row = m_table->currentRow();
    if (row < 0) {
        Prompt().Message(QStringLiteral("请先选择一个会计期间。"));
        return 0;
    }
    return row + 1;
}

void CDlgAcctPeriodEdit::MoveEnd(int days) {
    if (const int p = SelectedPeriod()) {
        CAcctSetupFlow(m_ctx).MoveEnd(p, days);
        Reload();
    }
}

void CDlgAcctPeriodEdit::AdjustFollowing() {
    if (const int p = SelectedPeriod()) {
        CAcctSetupFlow(m_ctx).AdjustFollowing(p);
        Reload();
    }
}

void CDlgAcctPeriodEdit::Natural() {
    // Reload runs even when Natural changes nothing, so the table always matches the stored
    // periods.
    CAcctSetupFlow(m_ctx).Natural(m_ctx.year > 0 ? m_ctx.year : QDate::currentDate().year());
    Reload();
}
