/*
 * Lets the user choose between a background colour and a picture for the template under design,
 * and applies the choice through the design document on OK. The colour button opens a colour
 * picker and Browse opens a file picker. Either one checks its own radio button, so the last one
 * used decides what OK applies unless the user changes the radio buttons afterwards.
 */
#include "note/ui/DlgNoteBkgndSet.h"

#include "note/NoteDesignDoc.h"
#include "platform/Prompt.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDlgNoteBkgndSet::CDlgNoteBkgndSet(CNoteDesignDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setWindowTitle(QStringLiteral("设置背景"));
    const CFormex& f = doc.Formex();
    m_colorChoice = new QRadioButton(QStringLiteral("背景颜色:"));
    m_pictureChoice = new QRadioButton(QStringLiteral("背景图片:"));
    m_colorButton = new QPushButton;
    m_path = new QLineEdit(f.Document().backImagePath);
    auto* browse = new QPushButton(QStringLiteral("浏览(&B)..."));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_colorChoice, 0, 0);
    grid->addWidget(m_colorButton, 0, 1, 1, 2);
    grid->addWidget(m_pictureChoice, 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(browse, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CDlgNoteBkgndSet::Browse);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_color, this);
        if (c.isValid()) {
            SetColor(c);
            m_colorChoice->setChecked(true);
        }
    });
    // The stored colour is shown even when the picture choice opens checked, so switching to
    // colour starts from it.
    SetColor(f.BackColor());
    (f.HasBackPicture() ? m_pictureChoice : m_colorChoice)->setChecked(true);
}

void CDlgNoteBkgndSet::SetColor(const QColor& color) {
    m_color = color;
    m_colorButton->setText(color.name());
    // A 14-pixel square filled with the colour becomes the button's icon, next to its name text
    // such as #ff0000.
    QPixmap swatch(14, 14);
    swatch.fill(color);
    m_colorButton->setIcon(QIcon(swatch));
}

void CDlgNoteBkgndSet::Browse() {
    const QString path = Prompt().ChooseOpenFile(
        QStringLiteral("背景图片"), QStringLiteral("图形文件(*.bmp);;jpg jpeg文件(*.jpg);;所有文件(*.*)"),
        m_path->text());
    // A cancelled file dialog gives an empty path and leaves both the field and the choice
    // unchanged.
    if (!path.isEmpty()) {
        m_path->setText(path);
        m_pictureChoice->setChecked(true);
    }
}

void CDlgNoteBkgndSet::accept() {
    // The picture the template holds already needs no file to read again.
    const CFormex& f = m_doc.Formex();
    if (m_pictureChoice->isChecked() && f.HasBackPicture() &&
        m_path->text().trimmed() == f.Document().backImagePath) {
        QDialog::accept();
        return;
    }
    // Surrounding blanks are trimmed from the path before it is applied. A false result from the
    // document keeps the dialog open.
    const bool ok = m_pictureChoice->isChecked() ? m_doc.ApplyBackPicture(m_path->text().trimmed())
                                                 : m_doc.ApplyBackColor(m_color);
    if (ok)
        QDialog::accept();
}
