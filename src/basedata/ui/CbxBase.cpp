/*
 * Implements the archive picker as an editable combo box. Record IDs are the item data and
 * mnemonic codes sit in a separate role; negative data marks the optional special entries. Every
 * choice goes through Select, which compares the ID and text with the last reported pair and emits
 * ItemChanged only when one of them changed. CommitText resolves typed text on Return or on
 * leaving the box: first an exact name, then a mnemonic code when the class uses codes, then an
 * offered addition when the class saves automatically. Otherwise the text is kept with ID 0.
 */
#include "basedata/ui/CbxBase.h"

#include "basedata/Base.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseAutoAdd.h"
#include "basedata/BaseFactory.h"
#include "platform/Prompt.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Holds each item's mnemonic code for FindText and Search. Qt::UserRole already holds the ID
// passed to addItem.
constexpr int kMCodeRole = Qt::UserRole + 1;
}

CCbxBase::CCbxBase(int classId, int styles, QWidget* parent, CAdoConnection* connection)
    : QComboBox(parent), m_archive(CBaseFactory::Create(classId, -1, connection)), m_styles(styles) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The two class settings are read once, here. Reload does not read them again.
    CBase base(&m_archive->Connection());
    m_useMCode = base.IsUseMCode(classId);
    m_autoSave = base.IsAutoSave(classId);
    connect(this, &QComboBox::activated, this, &CCbxBase::OnActivated);
    Reload();
}

CCbxBase::~CCbxBase() = default;

int CCbxBase::ClassID() const {
    return m_archive->ClassID();
}

void CCbxBase::Reload() {
    // The ID and text are taken before clear() would lose them. Signals are blocked so that
    // rebuilding the list emits no QComboBox signals.
    const int keep = ItemID();
    const QString text = currentText();
    blockSignals(true);
    clear();
    if (m_styles & StyleNone)
        addItem(QStringLiteral("(无)"), kNoneData);
    if (m_styles & StyleSearch)
        addItem(QStringLiteral("(查找)"), kSearchData);
    if (m_styles & StyleAdd)
        addItem(QStringLiteral("(添加)"), kAddData);
    for (const BaseItemStruct& item : m_archive->ListItems(-1)) {
        addItem(item.name, item.id);
        setItemData(count() - 1, item.mCode, kMCodeRole);
        // Every item keeps its code in kMCodeRole, but only items with a non-empty code get a
        // tooltip.
        if (!item.mCode.isEmpty())
            setItemData(count() - 1, item.mCode, Qt::ToolTipRole);
    }
    // A kept item is chosen again by its ID, and its edit text is emptied if the item is gone.
    // Free text typed without an item is put back: keep 0 and text "abc" give index -1 and edit
    // text "abc".
    const int index = keep > 0 ? findData(keep) : -1;
    setCurrentIndex(index);
    if (index < 0)
        setEditText(keep > 0 ? QString() : text);
    blockSignals(false);
}

int CCbxBase::ItemID() const {
    const int index = currentIndex();
    // The text check matters because the box is editable. After the user edits the text, the index
    // can still point at the old item, and that ID must not be reported for the changed text.
    // Special entries have negative data and give 0.
    if (index < 0 || itemText(index) != currentText())
        return 0;
    const int id = itemData(index).toInt();
    return id > 0 ? id : 0;
}

QString CCbxBase::ItemText() const {
    // An item's name is returned as stored; free text is trimmed.
    return ItemID() > 0 ? currentText() : currentText().trimmed();
}

void CCbxBase::Select(int index) {
    // The index changes with signals blocked. ItemChanged is then emitted by hand, only when the
    // ID or text differs from m_lastId and m_lastText, so choosing the same item again emits
    // nothing.
    blockSignals(true);
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
    blockSignals(false);
    const int id = ItemID();
    const QString text = ItemText();
    if (id != m_lastId || text != m_lastText) {
        m_lastId = id;
        m_lastText = text;
        emit ItemChanged(id, text);
    }
}

bool CCbxBase::SetItemID(int id) {
    const int index = id > 0 ? findData(id) : -1;
    Select(index);
    // Returns true when the ID was found or when an ID of 0 or less asked for no item. An unknown
    // ID empties the box and returns false.
    return index >= 0 || id <= 0;
}

void CCbxBase::SetItemText(const QString& text) {
    const int index = FindText(text);
    if (index >= 0) {
        Select(index);
        return;
    }
    blockSignals(true);
    setCurrentIndex(-1);
    setEditText(text);
    blockSignals(false);
    // Free text reports ID 0 with its trimmed text, using the same rule of emitting only on
    // change.
    if (m_lastId != 0 || m_lastText != text.trimmed()) {
        m_lastId = 0;
        m_lastText = text.trimmed();
        emit ItemChanged(0, m_lastText);
    }
}

int CCbxBase::FindText(const QString& raw) const {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return -1;
    // The exact, case-sensitive name match runs over real items first. Names therefore win over
    // codes: a code equal to another item's name picks that named item.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() > 0 && itemText(i) == text)
            return i;
    }
    if (m_useMCode) {
        for (int i = 0; i < count(); ++i) {
            if (itemData(i).toInt() > 0 &&
                itemData(i, kMCodeRole).toString().compare(text, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

int CCbxBase::CommitText() {
    const QString text = currentText().trimmed();
    // A chosen item whose text has not changed needs no lookup.
    if (ItemID() > 0)
        return ItemID();
    if (text.isEmpty()) {
        Select(-1);
        return 0;
    }
    int index = FindText(text);
    // An addition is offered only when nothing matches and the class saves automatically. Only a
    // positive ID counts as added.
    if (index < 0 && m_autoSave) {
        const int id = CBaseAutoAdd::Offer(*m_archive, text);
        if (id > 0) {
            // The new record is not in the list yet, so Reload must run before findData.
            Reload();
            index = findData(id);
        }
    }
    if (index >= 0) {
        Select(index);
        return ItemID();
    }
    // Text that cannot be resolved stays as typed, with ID 0.
    SetItemText(text);
    return 0;
}

void CCbxBase::OnActivated(int index) {
    // Real items have positive IDs, so the three negative constants cannot be confused with them.
    const int data = itemData(index).toInt();
    if (data == kNoneData)
        Select(-1);
    else if (data == kSearchData)
        Search();
    else if (data == kAddData)
        AddNew();
    else
        Select(index);
}

void CCbxBase::Search() {
    QString text;
    if (!Prompt().AskText(QStringLiteral("查找"), QStringLiteral("名称或助记码："), text) ||
        text.trimmed().isEmpty()) {
        // A cancelled or empty search goes back to the item named by the last reported text. If
        // that text names no item, the box is emptied.
        Select(FindText(m_lastText));
        return;
    }
    // Picks the first item, in list order, whose name or code contains the text, ignoring case.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() > 0 &&
            (itemText(i).contains(text.trimmed(), Qt::CaseInsensitive) ||
             itemData(i, kMCodeRole).toString().contains(text.trimmed(), Qt::CaseInsensitive))) {
            Select(i);
            return;
        }
    }
    Select(FindText(m_lastText));
}

void CCbxBase::AddNew() {
    QString text;
    if (!Prompt().AskText(QStringLiteral("添加"), QStringLiteral("名称："), text) ||
        text.trimmed().isEmpty()) {
        Select(FindText(m_lastText));
        return;
    }
    // After a successful add the list is reloaded so that findData can see the new ID.
    const int id = CBaseAutoAdd::Add(*m_archive, text);
    if (id > 0)
        Reload();
    Select(id > 0 ? findData(id) : FindText(m_lastText));
}

void CCbxBase::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the drop-down list takes the focus too; that is not leaving the picker.
    if (event->reason() != Qt::PopupFocusReason)
        CommitText();
}

void CCbxBase::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are handled here and accepted, so the base class does not handle them too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CommitText();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
