/*
 * Dialog that creates or edits one frequently used note entry of a user through CNoteComInfo: its
 * short name, style image, logo image and position. The constructor fills the controls from the
 * user's stored entry with the given id, or, for a new entry, takes the note's name and the
 * position after the last entry. accept checks the name, writes the entry and closes only when the
 * write succeeds.
 */
#include "note/ui/ComPropModify.h"

#include "note/NoteComInfo.h"
#include "note/NoteInfo.h"
#include "note/ui/NoteUi.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

CComPropModify::CComPropModify(CAdoConnection& connection, int userId, const QString& noteId, int entryId,
                               QWidget* parent)
    : QDialog(parent), m_conn(connection), m_userId(userId), m_noteId(noteId), m_entryId(entryId) {
    setWindowTitle(entryId == 0 ? "创建常用方式" : "修改常用方式");
    m_shortName = new QLineEdit;
    m_style = new QComboBox;
    NoteUi::FillImages(m_style, connection, 0);
    m_logo = new QComboBox;
    NoteUi::FillImages(m_logo, connection, 1);
    m_position = new QSpinBox;
    m_position->setRange(0, 9999);
    CNoteComInfo common(&connection);
    // The entry is found by scanning the user's whole list for the matching id.
    for (const auto& c : common.List(userId)) {
        if (c.id == entryId) {
            m_shortName->setText(c.shortName);
            NoteUi::SelectData(m_style, c.imgTypeId);
            NoteUi::SelectData(m_logo, c.imgLogoId);
            m_position->setValue(c.posIndex);
        }
    }
    // A new entry defaults to the note's own name and to one past the current count, e.g. position
    // 4 when the user has 3 entries.
    if (entryId == 0) {
        m_shortName->setText(CNoteInfo(&connection).NoteName(noteId));
        m_position->setValue(common.Count(userId) + 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票据简称:", m_shortName);
    form->addRow("样式:", m_style);
    form->addRow("标志:", m_logo);
    form->addRow("位置:", m_position);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CComPropModify::accept() {
    const QString name = m_shortName->text().trimmed();
    if (name.isEmpty()) {
        Prompt().Message("请输入票据简称");
        m_shortName->setFocus();
        return;
    }
    CNoteComInfo common(&m_conn);
    bool done = false;
    if (m_entryId == 0) {
        // Only one entry is allowed per note and user, so creating a second one is refused and the
        // dialog stays open.
        if (common.HasEntry(m_userId, m_noteId)) {
            Prompt().Message("该票据已设置常用方式");
            return;
        }
        done = common.Create(m_userId, m_noteId, name, NoteUi::CurrentData(m_style),
                             NoteUi::CurrentData(m_logo), m_position->value()) != 0;
    } else {
        done = common.Modify(m_userId, m_entryId, name, NoteUi::CurrentData(m_style),
                             NoteUi::CurrentData(m_logo), m_position->value());
    }
    // On a failed write the dialog stays open and keeps what was entered.
    if (done)
        QDialog::accept();
}
