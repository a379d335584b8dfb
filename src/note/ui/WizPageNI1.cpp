/*
 * The first import wizard page holds a path field with a browse button. validatePage lets the
 * wizard go on only when CNoteImportFlow::CheckFile accepts the path. CheckFile is also handed
 * m_preview, the CFormex shared with later pages. On failure, the path is focused and selected for
 * correction.
 */
#include "note/ui/WizPageNI1.h"

#include "billform/Formex.h"
#include "note/NoteImportFlow.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CWizPageNI1::CWizPageNI1(CFormex& preview, QWidget* parent) : QWizardPage(parent), m_preview(preview) {
    setTitle("导入模板库");
    setSubTitle("导入票据文件到模板库，并设置其属性，使之适于您的需要。");
    m_path = new QLineEdit;
    m_path->setObjectName("Path");
    auto* browse = new QPushButton("浏览..");
    auto* row = new QHBoxLayout;
    row->addWidget(m_path);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("模板文件:"));
    layout->addLayout(row);
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, &CWizPageNI1::Browse);
}

void CWizPageNI1::Browse() {
    const QString path = Prompt().ChooseOpenFile("导入模板", CNoteImportFlow::FileFilter(), m_path->text());
    if (!path.isEmpty())
        m_path->setText(path);
}

QString CWizPageNI1::Path() const {
    return m_path->text().trimmed();
}

bool CWizPageNI1::validatePage() {
    if (CNoteImportFlow::CheckFile(Path(), m_preview))
        return true;
    m_path->setFocus();
    m_path->selectAll();
    return false;
}
