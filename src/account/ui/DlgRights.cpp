#include "account/ui/DlgRights.h"

#include "account/ACLInfo.h"
#include "account/ui/PageRights.h"
#include "account/ui/PageRightsAdvanced.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CDlgRights::CDlgRights(int userId, QWidget* parent)
    : QDialog(parent), m_userId(userId), m_tabs(new QTabWidget) {
    setWindowTitle("权限设置");
    setObjectName("DlgRights");
    const QList<QPair<QString, QString>> pages = {
        {"NOTE", "票据权限"},         {"NOTEMANAGE", "票据管理权限"}, {"ACCT", "日记账权限"},
        {"BASEDATA", "基础数据权限"}, {"SETUP", "系统设置权限"},
    };
    QList<ACLStruct> single;
    for (const auto& [key, title] : pages) {
        auto* page = new CPageRights(userId, key);
        m_pages << page;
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
    CACLInfo acl;
    bool ok = true;
    for (const CPageRights* page : m_pages)
        ok = acl.SaveRights(m_userId, page->ModuleID(), page->Rows(m_advanced->Rows(page->ModuleID()))) && ok;
    return ok;
}

void CDlgRights::accept() {
    if (Save())
        QDialog::accept();
}
