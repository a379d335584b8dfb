/*
 * Builds a count sheet for one cash account on a chosen date. Its rows are the denominations of
 * the account's currency, merged with any count already stored for that date, and only the pieces
 * column is editable. Editing pieces updates each row's amount and the summary of counted total,
 * book balance and difference. Changing the date reloads the rows first. The face value of each
 * row is kept in the value item's Qt::UserRole, so the arithmetic never re-parses formatted text.
 * Save checks every pieces cell before anything is written.
 */
#include "journal/ui/DlgCashCheck.h"

#include "journal/AcctInfo.h"
#include "journal/CashCheck.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum Column { NameCol, ValueCol, PiecesCol, AmountCol };

// The value is rounded through CJournalAmount::ToFen before formatting with two decimals, so every
// displayed figure goes through the same rounding.
QString money(double v) {
    return QString::number(CJournalAmount::ToFen(v), 'f', 2);
}

} // namespace

CDlgCashCheck::CDlgCashCheck(const JournalContext& context, int acctId, const QDate& date, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_acctId(acctId) {
    AcctInfoStruct a;
    CAcctInfo(&m_ctx.Conn()).Load(acctId, a);
    // The currency is fixed when the dialog opens and selects which denominations Load lists.
    m_currency = a.currencyId;
    setWindowTitle(QStringLiteral("现金盘点 - %1").arg(a.acctName));
    resize(520, 420);
    m_date = new QDateEdit(date.isValid() ? date : QDate::currentDate());
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_table = new QTableWidget(0, 4);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("券别"), QStringLiteral("面值"), QStringLiteral("张数"), QStringLiteral("金额")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_summary = new QLabel;
    auto* save = new QPushButton(QStringLiteral("保存"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A new date reloads both the stored count and the book balance for that day.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { Load(); });
    // Only edits to pieces trigger a recount. The other columns are not editable, and the amount
    // column is written under a signal blocker.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == PiecesCol)
            UpdateTotals();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("盘点日期")));
    top->addWidget(m_date);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(save);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    Load();
}

void CDlgCashCheck::Load() {
    CCashCheck check(&m_ctx.Conn());
    QList<CashCountStruct> rows = check.Denominations(m_currency);
    const QList<CashCountStruct> stored = check.Load(m_acctId, m_date->date());
    // Stored counts are matched to denominations by ticketName. A match takes the stored pieces,
    // and a stored name that is not in the list is appended as an extra row. For example, stored
    // {"50元", 3} sets the 50元 row to 3.
    for (const CashCountStruct& s : stored) {
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&s](const CashCountStruct& r) { return r.ticketName == s.ticketName; });
        if (it != rows.end())
            it->ticketNum = s.ticketNum;
        else
            rows << s;
    }
    // Signals are blocked while rows are filled. Otherwise each setItem on the pieces column would
    // emit itemChanged and run UpdateTotals while later items of the row are still null.
    const QSignalBlocker block(m_table);
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        m_table->setItem(r, NameCol, fixed(rows[r].ticketName));
        auto* value = fixed(QString::number(rows[r].ticketVal, 'f', 2));
        value->setData(Qt::UserRole, rows[r].ticketVal);
        m_table->setItem(r, ValueCol, value);
        m_table->setItem(r, PiecesCol, new QTableWidgetItem(QString::number(rows[r].ticketNum)));
        // The amount starts blank and is filled by the UpdateTotals call after the loop.
        m_table->setItem(r, AmountCol, fixed(QString()));
        for (int c : {ValueCol, PiecesCol, AmountCol})
            m_table->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    UpdateTotals();
}

// Non-numeric pieces text converts to 0 here, so it adds nothing to the total. The raw products
// are summed first and rounded once at the end.
double CDlgCashCheck::Counted() const {
    double total = 0;
    for (int r = 0; r < m_table->rowCount(); ++r)
        total += m_table->item(r, ValueCol)->data(Qt::UserRole).toDouble() *
                 m_table->item(r, PiecesCol)->text().toInt();
    return CJournalAmount::ToFen(total);
}

void CDlgCashCheck::UpdateTotals() {
    // Blocking signals keeps the amount setText calls from emitting itemChanged.
    const QSignalBlocker block(m_table);
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->item(r, AmountCol)
            ->setText(money(m_table->item(r, ValueCol)->data(Qt::UserRole).toDouble() *
                            m_table->item(r, PiecesCol)->text().toInt()));
    const double counted = Counted();
    // The book balance is read from the database on every recount, which means on every pieces
    // edit.
    const double balance = CCashCheck(&m_ctx.Conn()).Balance(m_acctId, m_date->date());
    m_summary->setText(
        QStringLiteral("盘点合计：%1    账面余额：%2    差额：%3")
            .arg(money(counted), money(balance), money(CJournalAmount::Diff(counted, balance))));
}

// A bad cell stops the save at the first offending row, and nothing is stored.
bool CDlgCashCheck::Save() {
    QList<CashCountStruct> counts;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        bool ok = false;
        // Surrounding spaces are allowed, so " 5 " gives 5. Empty text, letters and negative
        // numbers are refused.
        const int pieces = m_table->item(r, PiecesCol)->text().trimmed().toInt(&ok);
        if (!ok || pieces < 0) {
            Prompt().Message(QStringLiteral("“%1”的张数不正确。").arg(m_table->item(r, NameCol)->text()),
                             IPrompt::DefaultCaption(), PromptIcon::Warning);
            return false;
        }
        counts << CashCountStruct{m_table->item(r, NameCol)->text(),
                                  m_table->item(r, ValueCol)->data(Qt::UserRole).toDouble(), pieces};
    }
    CCashCheck check(&m_ctx.Conn());
    // The whole list for the account and date is handed to CCashCheck::Save in one call.
    if (!check.Save(m_acctId, m_date->date(), counts)) {
        Prompt().Message(check.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    Prompt().Message(QStringLiteral("现金盘点已保存。"));
    return true;
}
