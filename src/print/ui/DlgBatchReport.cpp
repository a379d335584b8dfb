/*
 * Shows a finished batch run report in a dialog that only offers a close button. The report's
 * title goes both to a heading label and to the list view. The list view gets the report's columns
 * and a row source built from the report. Refresh then fills it before the dialog is shown.
 */
#include "print/ui/DlgBatchReport.h"

#include "print/BatchReportSource.h"
#include "print/BatchRunReport.h"
#include "widgets/ui/ListView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CDlgBatchReport::CDlgBatchReport(const CBatchRunReport& report, const QString& preparer, QWidget* parent)
    : QDialog(parent), m_list(new CListView(this)) {
    setWindowTitle(QStringLiteral("批量打印报告"));
    auto* heading = new QLabel(report.Title(), this);
    heading->setObjectName(QStringLiteral("ReportTitle"));
    m_list->SetTitle(report.Title());
    m_list->SetPreparer(preparer);
    // A record for signing: what is printed and exported is the whole run.
    m_list->HideCommonCommand(QStringLiteral("list.filter"));
    m_list->HideCommonCommand(QStringLiteral("list.refresh"));
    m_list->SetColumns(CBatchRunReport::Columns());
    // Refresh is called only after the columns and the row source are both in place.
    m_list->SetRowSource(std::make_unique<CBatchReportSource>(report));
    m_list->Refresh();
    auto* box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(box);
    resize(960, 420);
}
