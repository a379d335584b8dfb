#pragma once

#include "print/PrintStoreKind.h"

#include <QDialog>

class QTableWidget;

// "作废记录": who voided, restored, deleted or cleared which record of the note, when and where.
class CDlgPrintLog : public QDialog {
    Q_OBJECT
public:
    CDlgPrintLog(PrintStoreKind kind, const QString& noteId, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }

private:
    QTableWidget* m_table;
};
