/*
 * Lists the accounts from CAcctCloseFlow in a three-column table, with a tick per row, and runs
 * period closing or reverse closing on the ticked accounts. Reload rebuilds every row from the
 * flow and keeps the ticks that were set before. When AllTickedFixed reports true, every row is
 * ticked and cannot be unticked. Each account ID sits in the tick item's UserRole data, which
 * Ticked reads back.
 */
#include "journal/ui/DlgAcctClose.h"

#include "journal/AcctCloseFlow.h"
#include "journal/AcctInfo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgAcctClose::CDlgAcctClose(const JournalContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("期末结账"));
    m_table = new QTableWidget(0, 3);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("选择"), QStringLiteral("账户名称"), QStringLiteral("当前期间")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* buttons = new QHBoxLayout;
    // Creates a push button, connects its click to SLOT and appends it to the button row.
    auto button = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("全选"), [this] { TickAll(); });
    buttons->addStretch();
    button(QStringLiteral("结账"), [this] { Close(); });
    button(QStringLiteral("反结账"), [this] { ReverseClose(); });
    button(QStringLiteral("关闭"), [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(460, 380);
    Reload();
}

void CDlgAcctClose::Reload() {
    CAcctCloseFlow flow(m_ctx);
    m_fixed = flow.AllTickedFixed();
    const QList<int> ids = flow.Accounts();
    // Ticks are read before setRowCount and setItem replace the items, so an account ticked before
    // a close is still ticked after the reload.
    const QList<int> ticked = Ticked();
    CAcctInfo info(&m_ctx.Conn());
    m_table->setRowCount(int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        auto* tick = new QTableWidgetItem;
        tick->setData(Qt::UserRole, ids[i]);
        // In fixed mode the item is not user-checkable and is forced to Checked below, so Ticked
        // always returns every account.
        tick->setFlags(m_fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(m_fixed || ticked.contains(ids[i]) ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(i, 0, tick);
        m_table->setItem(i, 1, new QTableWidgetItem(info.Name(ids[i])));
        m_table->setItem(i, 2, new QTableWidgetItem(QStringLiteral("第%1期").arg(info.Period(ids[i]))));
    }
}

QList<int> CDlgAcctClose::Ticked() const {
    QList<int> ids;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        if (m_table->item(i, 0)->checkState() == Qt::Checked)
            ids << m_table->item(i, 0)->data(Qt::UserRole).toInt();
    }
    return ids;
}

void CDlgAcctClose::TickAll() {
    for (int i = 0; i < m_table->rowCount(); ++i)
        m_table->item(i, 0)->setCheckState(Qt::Checked);
}

void CDlgAcctClose::Close() {
    // The reload afterwards shows each account's new current period.
    CAcctCloseFlow(m_ctx).Close(Ticked());
    Reload();
}

void CDlgAcctClose::ReverseClose() {
    CAcctCloseFlow(m_ctx).ReverseClose(Ticked());
    Reload();
}
