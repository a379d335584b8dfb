#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BASheetGrid.h"

#include <QDate>
#include <QDialog>

class QPrinter;
class QTableWidget;

// "银行存款余额调节表" of one account: the sheet as it prints, with print, preview and export to Excel or
// text. Printing and export take "ACCTOUTPUT" on the account ("您没有打印与导出的权限。").
class CViewBAReport : public QDialog {
    Q_OBJECT
public:
    enum ExportKind { Excel, Text };
    CViewBAReport(const JournalContext& context, int acctId, const QDate& cutoff, QWidget* parent = nullptr);

    bool Refresh();
    const BASheetGridStruct& Grid() const { return m_grid; }
    QTableWidget* Table() const { return m_table; }
    // Asks for the file, writes it and says "导出完成。"; false when refused, cancelled or failed.
    bool Export(ExportKind kind);
    void Print();
    void Preview();
    void PrintTo(QPrinter& printer) const;

private:
    bool MayOutput();
    void Show();

    JournalContext m_ctx;
    int m_acctId;
    QDate m_cutoff;
    BASheetGridStruct m_grid;
    QTableWidget* m_table;
};
