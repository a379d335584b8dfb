/*
 * Implements the wizard page that marks a new note as frequently used. The check box enables the
 * short name, style and logo fields, and the short name defaults to the wizard's noteName field.
 * The wizard reads the results through the getters after the page has validated.
 */
#include "note/ui/NewNoteAddCom.h"

#include "note/ui/NoteUi.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

CNewNoteAddCom::CNewNoteAddCom(CAdoConnection& connection, QWidget* parent) : QWizardPage(parent) {
    setTitle("设置常用属性");
    setSubTitle("这样可以高效、方便地管理您频繁使用的票据。");
    m_common = new QCheckBox("设置为常用票据");
    m_common->setObjectName("Common");
    m_shortName = new QLineEdit;
    m_shortName->setObjectName("ShortName");
    m_style = new QComboBox;
    // Style and logo lists are filled by NoteUi::FillImages with types 0 and 1; ImgTypeID and
    // ImgLogoID return the selected item's data.
    NoteUi::FillImages(m_style, connection, 0);
    m_logo = new QComboBox;
    NoteUi::FillImages(m_logo, connection, 1);
    auto* form = new QFormLayout(this);
    form->addRow(m_common);
    form->addRow("票据简称:", m_shortName);
    form->addRow("样式:", m_style);
    form->addRow("标志:", m_logo);
    auto enable = [this] {
        for (QWidget* w : {static_cast<QWidget*>(m_shortName), static_cast<QWidget*>(m_style),
                           static_cast<QWidget*>(m_logo)})
            w->setEnabled(m_common->isChecked());
    };
    connect(m_common, &QCheckBox::toggled, this, enable);
    // Called once so the fields start disabled, matching the unchecked box.
    enable();
}

void CNewNoteAddCom::initializePage() {
    // Only an empty short name is filled, so coming back to this page keeps what the user typed.
    if (m_shortName->text().isEmpty())
        m_shortName->setText(field("noteName").toString());
}

bool CNewNoteAddCom::validatePage() {
    // Whitespace alone counts as empty, matching ShortName, which returns the trimmed text.
    if (m_common->isChecked() && m_shortName->text().trimmed().isEmpty()) {
        Prompt().Message("请输入票据简称");
        m_shortName->setFocus();
        return false;
    }
    return true;
}

bool CNewNoteAddCom::AddCommon() const {
    return m_common->isChecked();
}
QString CNewNoteAddCom::ShortName() const {
    return m_shortName->text().trimmed();
}
int CNewNoteAddCom::ImgTypeID() const {
    return NoteUi::CurrentData(m_style);
}
int CNewNoteAddCom::ImgLogoID() const {
    return NoteUi::CurrentData(m_logo);
}
