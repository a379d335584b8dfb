#pragma once

#include <QDialog>

class CBatchRunReport;
class CListView;

// "批量打印报告": the run report in the shared list view, whose commands print and export it.
class CDlgBatchReport : public QDialog {
    Q_OBJECT
public:
    CDlgBatchReport(const CBatchRunReport& report, const QString& preparer, QWidget* parent = nullptr);
    CListView* List() const { return m_list; }

private:
    CListView* m_list;
};
