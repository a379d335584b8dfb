#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QDateEdit;
class QListWidget;

// "请选择一个账户。" when no account is chosen; the chosen accounts and the cut-off date on OK.
class CDlgBAReportSel : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBAReportSel(const JournalContext& context, QWidget* parent = nullptr);
    QList<int> Accounts() const { return m_chosen; }
    QDate Cutoff() const { return m_cutoff; }
    void accept() override;

private:
    JournalContext m_ctx;
    QListWidget* m_accts;
    QDateEdit* m_date;
    QList<int> m_chosen;
    QDate m_cutoff;
};
