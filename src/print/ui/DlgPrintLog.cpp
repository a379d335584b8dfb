/*
 * Read-only table of one note's log for the given store kind. Entries are fetched once in the
 * constructor from CPrintLogInfo and shown one row each, in the order List returns them. The five
 * columns are time, action text, record number, operator and workstation, and nothing refreshes
 * them afterwards.
 */
#include "print/ui/DlgPrintLog.h"

#include "print/PrintLogInfo.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgPrintLog::CDlgPrintLog(PrintStoreKind kind, const QString& noteId, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("作废记录"));
    const QList<PrintLogStruct> log = CPrintLogInfo().List(kind, noteId);
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作"),
                                        QStringLiteral("记录号"), QStringLiteral("操作员"),
                                        QStringLiteral("站点名称")});
    m_table->setRowCount(log.size());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    for (int r = 0; r < log.size(); ++r) {
        const PrintLogStruct& e = log[r];
        const QStringList cells = {e.actTime.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")),
                                   PrintLogStruct::ActionText(e.action),
                                   e.infoId > 0 ? QString::number(e.infoId) : QStringLiteral("全部"),
                                   e.userName, e.hostName};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Columns are sized only after every row is filled, so widths fit the actual contents.
    m_table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(620, 360);
}
