/*
 * The second import wizard page reads m_preview, which the first page's check filled, to show the
 * bill's name and size and to propose a name, type and style. The style list depends on the chosen
 * type and is refilled by TypeChosen. Collect copies the choices into a NoteImportStruct.
 */
#include "note/ui/WizPageNI2.h"

#include "billform/Formex.h"
#include "note/NoteInfo.h"
#include "note/ui/NoteUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CWizPageNI2::CWizPageNI2(CNoteInfo& notes, CFormex& preview, QWidget* parent)
    : QWizardPage(parent), m_notes(notes), m_preview(preview) {
    setTitle("导入模板库");
    setSubTitle("导入票据文件到模板库，并设置其属性，使之适于您的需要。");
    m_info = new QLabel;
    m_name = new QLineEdit;
    m_name->setObjectName("NoteName");
    m_type = new QComboBox;
    m_type->setObjectName("NoteType");
    NoteUi::FillTypes(m_type, notes.Connection());
    m_style = new QComboBox;
    m_logo = new QComboBox;
    // The logo list is filled once here. The style list is refilled for each type in TypeChosen.
    NoteUi::FillImages(m_logo, notes.Connection(), 1);
    m_common = new QCheckBox("设置为常用票据");
    auto* form = new QFormLayout(this);
    form->addRow(m_info);
    form->addRow("票据名称:", m_name);
    form->addRow("票据类型:", m_type);
    form->addRow("票据样式:", m_style);
    form->addRow("票据标志:", m_logo);
    form->addRow(m_common);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CWizPageNI2::TypeChosen);
}

void CWizPageNI2::initializePage() {
    const QString bill = m_preview.BillName();
    // Width and height are scaled by 0.01 and shown with two decimals, e.g. 2150 becomes 21.50.
    m_info->setText(QString("票据名称: %1    尺寸: %2 × %3 厘米")
                        .arg(bill)
                        .arg(m_preview.GetBillWidth(0) * 0.01, 0, 'f', 2)
                        .arg(m_preview.GetBillHeight(0) * 0.01, 0, 'f', 2));
    m_name->setText(bill);
    CNoteImportFlow flow(m_notes, 0);
    NoteUi::SelectData(m_type, flow.ProposedTypeID(bill));
    // Called directly because SelectData may leave the index unchanged, and then
    // currentIndexChanged would not fill the style list.
    TypeChosen();
}

void CWizPageNI2::TypeChosen() {
    const int type = NoteUi::CurrentData(m_type);
    NoteUi::FillImages(m_style, m_notes.Connection(), 0, type);
    NoteUi::SelectData(m_style, CNoteImportFlow(m_notes, 0).ProposedStyleImage(type));
}

void CWizPageNI2::Collect(NoteImportStruct& item) const {
    item.noteName = m_name->text().trimmed();
    item.noteTypeId = NoteUi::CurrentData(m_type);
    item.imgTypeId = NoteUi::CurrentData(m_style);
    item.imgLogoId = NoteUi::CurrentData(m_logo);
    item.addCommon = m_common->isChecked();
}
