/*
 * Edits the bill's width and height as text in whole centimetres, each field with down and up
 * buttons. On OK both strings go to the design document, and the dialog stays open when the
 * document refuses them.
 */
#include "note/ui/DlgNoteSize.h"

#include "note/NoteDesignDoc.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// A number with spin buttons that step whole centimetres.
QWidget* Spin(QLineEdit* edit) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* down = new QToolButton;
    auto* up = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    up->setArrowType(Qt::UpArrow);
    // Text that does not parse counts as 1 before stepping, and the result is clamped to 1..100.
    // For example, an empty field stepped up gives 2, "100" stepped up stays 100, and "1" stepped
    // down stays 1.
    auto step = [edit](int by) {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok);
        edit->setText(QString::number(qBound(1, (ok ? v : 1) + by, 100)));
    };
    // The edit is the context object, so these connections end when the edit is destroyed.
    QObject::connect(down, &QToolButton::clicked, edit, [step] { step(-1); });
    QObject::connect(up, &QToolButton::clicked, edit, [step] { step(1); });
    row->addWidget(edit);
    row->addWidget(down);
    row->addWidget(up);
    row->addWidget(new QLabel(QStringLiteral("厘米")));
    return holder;
}
} // namespace

CDlgNoteSize::CDlgNoteSize(CNoteDesignDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setWindowTitle(QStringLiteral("票据尺寸"));
    // Both fields start from the bill's current width and height, as formatted by
    // WholeCentimetres.
    m_width = new QLineEdit(CNoteDesignDoc::WholeCentimetres(doc.Formex().GetBillWidth(0)));
    m_height = new QLineEdit(CNoteDesignDoc::WholeCentimetres(doc.Formex().GetBillHeight(0)));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("票据宽度:"), Spin(m_width));
    form->addRow(QStringLiteral("票据高度:"), Spin(m_height));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CDlgNoteSize::accept() {
    if (m_doc.ApplyNoteSize(m_width->text(), m_height->text()))
        QDialog::accept();
}
