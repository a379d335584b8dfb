/*
 * Builds a user's rights sheet: one tab per module key in a fixed list, then the advanced tab for
 * single resources. The single-resource rows loaded by every module page seed the advanced page.
 * Saving is done in two passes. The first pass asks the advanced page, then each module page, for
 * the rows to store. The second pass writes them module by module through the rights store.
 */
#include "account/ui/DlgRights.h"

#include "account/ACLInfo.h"
#include "account/ui/PageRights.h"
#include "account/ui/PageRightsAdvanced.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CDlgRights::CDlgRights(int userId, QWidget* parent)
    : QDialog(parent), m_userId(userId), m_tabs(new QTabWidget) {
    setWindowTitle("权限设置");
    setObjectName("DlgRights");
    // Each pair is a module key given to the page and the tab's title; tabs appear in this order.
    const QList<QPair<QString, QString>> pages = {
        {"NOTE", "票据权限"},         {"NOTEMANAGE", "票据管理权限"}, {"ACCT", "日记账权限"},
        {"BASEDATA", "基础数据权限"}, {"SETUP", "系统设置权限"},
    };
    QList<ACLStruct> single;
    for (const auto& [key, title] : pages) {
        auto* page = new CPageRights(userId, key);
        m_pages << page;
        // The advanced page sees the single-resource rows of all modules together, so it must be
        // built after the loop.
        single += page->SingleRows();
        m_tabs->addTab(page, title);
    }
    m_advanced = new CPageRightsAdvanced(single);
    m_tabs->addTab(m_advanced, "高级设置");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgRights::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(620, 480);
}

bool CDlgRights::Save() {
    // Every page is read first: a limit that is not an amount stops the save before anything is written.
    QList<QPair<int, QList<ACLStruct>>> modules;
    for (const CPageRights* page : m_pages) {
        QList<ACLStruct> single;
        QList<ACLStruct> rows;
        QString error;
        // The advanced page's rows for this module replace the ones the module page loaded, so
        // edits made on the advanced tab are what get saved.
        if (!m_advanced->Rows(page->ModuleID(), single, error) || !page->Rows(single, rows, error)) {
            Prompt().Message(error);
            return false;
        }
        modules.append({page->ModuleID(), rows});
    }
    CACLInfo acl;
    // The writes stop at the first module that fails; modules before it have already been passed
    // to SaveRights.
    for (const auto& [moduleId, rows] : modules) {
        if (!acl.SaveRights(m_userId, moduleId, rows)) {
            Prompt().Message("保存权限失败。\n" + AccountConnection().ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
    }
    return true;
}

void CDlgRights::accept() {
    // The dialog closes only when every module was written.
    if (Save())
        QDialog::accept();
}
