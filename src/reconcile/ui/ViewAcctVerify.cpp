/*
 * Hosts the ledger reconciliation as tabs: page 0 is the summary and later pages are per-account
 * details. The summary's OpenAccount signal drives Open(). Open() reuses the page of an account
 * that is already open or adds a new page titled with the account name.
 */
#include "reconcile/ui/ViewAcctVerify.h"

#include "reconcile/LedgerVerifyFlow.h"
#include "reconcile/ui/ViewAcctVerifyMain.h"
#include "reconcile/ui/ViewAcctVerifySub.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CViewAcctVerify::CViewAcctVerify(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget;
    m_pages->setTabsClosable(true);
    m_main = new CViewAcctVerifyMain(context);
    m_pages->addTab(m_main, QStringLiteral("总账对账表"));
    // The summary stays: its page has no close button.
    m_pages->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    m_pages->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    layout->addWidget(m_pages);
    connect(m_pages, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // Index 0 is ignored. Other pages are deleted later rather than at once, because the
        // request arrives from within the tab bar's own event handling.
        if (index > 0) {
            QWidget* page = m_pages->widget(index);
            m_pages->removeTab(index);
            page->deleteLater();
        }
    });
    connect(m_main, &CViewAcctVerifyMain::OpenAccount, this,
            [this](int acctId, int from, int to) { Open(acctId, from, to); });
}

CViewAcctVerifySub* CViewAcctVerify::Open(int acctId, int periodFrom, int periodTo) {
    if (!CLedgerVerifyFlow(m_ctx).MayOpen(acctId))
        return nullptr;
    LedgerVerifyScopeStruct scope;
    scope.acctId = acctId;
    scope.periodFrom = periodFrom;
    scope.periodTo = periodTo;
    // Pages start at index 1, and only detail pages are matched, by account ID.
    for (int i = 1; i < m_pages->count(); ++i) {
        auto* sub = qobject_cast<CViewAcctVerifySub*>(m_pages->widget(i));
        if (sub && sub->Scope().acctId == acctId) {
            m_pages->setCurrentIndex(i);
            // The open page keeps its other filter settings and takes only the new periods. If
            // SetScope fails, the page stays but nullptr is returned.
            LedgerVerifyScopeStruct kept = sub->Scope();
            kept.periodFrom = periodFrom;
            kept.periodTo = periodTo;
            return sub->SetScope(kept) ? sub : nullptr;
        }
    }
    auto* sub = new CViewAcctVerifySub(m_ctx);
    // A new page that cannot load is deleted before any tab is added for it.
    if (!sub->SetScope(scope)) {
        delete sub;
        return nullptr;
    }
    m_pages->setCurrentIndex(m_pages->addTab(sub, sub->Lists().Account().acctName));
    return sub;
}
