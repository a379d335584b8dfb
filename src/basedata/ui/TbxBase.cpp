/*
 * Combines a line edit and a "…" button into a picker over the archive CBaseFactory creates for
 * the class and kind. m_id and m_text hold the last committed value, and SetValue emits
 * ItemChanged only when either changes. Typed text is resolved when editing finishes: by name,
 * then by mnemonic code if the class uses one, then by an automatic-add offer. The button opens
 * CDlgBasePick instead.
 */
#include "basedata/ui/TbxBase.h"

#include "basedata/Base.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseAutoAdd.h"
#include "basedata/BaseFactory.h"
#include "basedata/ui/DlgBasePick.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

CTbxBase::CTbxBase(int classId, int kind, int styles, QWidget* parent, CAdoConnection* connection)
    : QWidget(parent), m_archive(CBaseFactory::Create(classId, kind, connection)), m_styles(styles) {
    // Whether codes are tried is decided once, here, for the whole life of the picker.
    m_useMCode = CBase(&m_archive->Connection()).IsUseMCode(classId);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("…"));
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &CTbxBase::OpenPicker);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        // Going to the picker's own button is not leaving the picker.
        if (QApplication::focusWidget() != m_button)
            CommitText();
    });
}

CTbxBase::~CTbxBase() = default;

int CTbxBase::ClassID() const {
    return m_archive->ClassID();
}

QString CTbxBase::ItemText() const {
    return m_edit->text().trimmed();
}

void CTbxBase::SetValue(int id, const QString& text) {
    m_edit->setText(text);
    // The box text is always set, but the signal fires only on a change: SetItemID(5) twice emits
    // once.
    if (id != m_id || text != m_text) {
        m_id = id;
        m_text = text;
        emit ItemChanged(id, text);
    }
}

bool CTbxBase::SetItemID(int id) {
    BaseItemStruct item;
    if (id <= 0 || !m_archive->GetItem(id, item)) {
        SetValue(0, QString());
        // An ID of 0 or less clears the picker and counts as success; an unknown positive ID also
        // clears it but returns false.
        return id <= 0;
    }
    SetValue(item.id, item.name);
    return true;
}

void CTbxBase::SetItemText(const QString& text) {
    m_edit->setText(text);
    CommitText();
}

int CTbxBase::CommitText() {
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        SetValue(0, QString());
        return 0;
    }
    // Text unchanged since the last resolved record skips the lookups.
    if (m_id > 0 && text == m_text)
        return m_id;
    int id = m_archive->FindByName(text);
    if (id <= 0 && m_useMCode)
        id = m_archive->FindByMCode(text);
    if (id <= 0)
        id = CBaseAutoAdd::Offer(*m_archive, text);
    if (id > 0)
        return SetItemID(id) ? id : 0;
    // Unresolved text is kept with ID 0, so listeners still receive what was typed.
    SetValue(0, text);
    return 0;
}

bool CTbxBase::OpenPicker() {
    CDlgBasePick pick(*m_archive, m_styles, false, this);
    if (pick.exec() != QDialog::Accepted)
        return false;
    // Accepting the dialog with nothing selected clears the picker.
    if (pick.SelectedID() > 0)
        SetItemID(pick.SelectedID());
    else
        SetValue(0, QString());
    return true;
}
