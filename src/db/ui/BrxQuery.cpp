/*
 * Shows the rows of an open recordset in a read-only table inside a dialog that does not block the
 * caller. The column headers are the recordset's field names and the cells are its values as text.
 * The dialog is remembered as the window that Window() returns.
 */
#include "db/ui/BrxQuery.h"

#include "db/AdoRecordSet.h"
#include "platform/Prompt.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

bool CBrxQuery::ShowData(const CAdoRecordSet& recordset, const QString& title, const QString& caption) {
    if (!recordset.IsOpen()) {
        Prompt().Message(QStringLiteral("调用CBrxQuery::ShowData错误"));
        return false;
    }
    // The dialog is parented to m_parent, which may be null. WA_DeleteOnClose makes Qt delete the
    // dialog when the user closes it, so the caller does not have to free it.
    auto* window = new QDialog(m_parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("BrxQuery"));
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, window));
    auto* table = new QTableWidget(window);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int columns = recordset.FieldCount();
    table->setColumnCount(columns);
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers.append(recordset.FieldName(c));
    table->setHorizontalHeaderLabels(headers);
    // Texts() gives every row as strings at once. A row with fewer values than the field count
    // leaves its last cells empty, and values past the field count are not shown.
    const QList<QStringList> rows = recordset.Texts();
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns && c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    window->resize(720, 480);
    // show() returns at once, and ShowData reports success before the user has seen anything.
    window->show();
    m_window = window;
    return true;
}
