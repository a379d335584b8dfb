#pragma once

#include "journal/JournalContext.h"

#include <QWidget>

class CViewAcctVerifyMain;
class CViewAcctVerifySub;
class QTabWidget;

// "总账对账": the summary table first; each account opened from it gets its detail in a page of its own
// (opened again, the page is shown and refreshed). Opening needs "ACCTCAVERIFY" on the account.
class CViewAcctVerify : public QWidget {
    Q_OBJECT
public:
    explicit CViewAcctVerify(const JournalContext& context, QWidget* parent = nullptr);

    CViewAcctVerifyMain* Main() const { return m_main; }
    QTabWidget* Pages() const { return m_pages; }
    // The detail page of ACCT over FROM..TO; nullptr when refused or not readable.
    CViewAcctVerifySub* Open(int acctId, int periodFrom, int periodTo);

private:
    JournalContext m_ctx;
    QTabWidget* m_pages;
    CViewAcctVerifyMain* m_main;
};
