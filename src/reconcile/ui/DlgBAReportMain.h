#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QDialog>
#include <QList>

class CBAReportSource;
class CListView;

// "余额调节表": the chosen accounts at the cut-off date, the eight figures each (bank side first) and
// "总计"; print, preview and export are the list's own commands, guarded by "ACCTOUTPUT".
class CDlgBAReportMain : public QDialog {
    Q_OBJECT
public:
    CDlgBAReportMain(const JournalContext& context, const QList<int>& acctIds, const QDate& cutoff,
                     QWidget* parent = nullptr);
    CListView* List() const { return m_list; }
    bool Refresh();

private:
    JournalContext m_ctx;
    CBAReportSource* m_rows = nullptr;
    CListView* m_list;
};
