#pragma once

#include "journal/JournalContext.h"
#include "widgets/ListExport.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class CBAReportSource;
class CGuardedListOutput;
class CListView;

// "余额调节表": the chosen accounts at the cut-off date, the eight figures each (bank side first) and
// "总计". "明细" opens the sheet of the selected account. Printing and export take "ACCTOUTPUT" on every
// listed account ("您没有打印与导出的权限。").
class CDlgBAReportMain : public QDialog {
    Q_OBJECT
public:
    CDlgBAReportMain(const JournalContext& context, const QList<int>& acctIds, const QDate& cutoff,
                     QWidget* parent = nullptr);
    ~CDlgBAReportMain() override;
    CListView* List() const { return m_list; }
    bool Refresh();
    // The account of the selected row; 0 on "总计" or none.
    int SelectedAccount() const;
    // "明细": the sheet of the selected account ("请选择账户。" with none).
    void Detail();
    bool Print();
    bool Preview();
    // Asks for the file ("导出余额调节表信息") and writes it; false when refused, cancelled or failed.
    bool Export(CListExport::Kind kind);

private:
    bool MayOutput();
    void AddCommands();

    JournalContext m_ctx;
    QList<int> m_accts;
    QDate m_cutoff;
    CBAReportSource* m_rows = nullptr;
    CListView* m_list;
    std::unique_ptr<CGuardedListOutput> m_output;
};
