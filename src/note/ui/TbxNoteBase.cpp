/*
 * A combo box for picking from the catalogue. Its rows are "(无)", each folder shown as its
 * bracketed path, each note, then "(查找)" and "(添加)". Every row stores its kind and id in item
 * roles. Chosen dispatches on the kind: folders and notes become signals, search asks for text and
 * reloads a filtered list, and add resets the combo to row 0 before emitting AddRequested.
 */
#include "note/ui/TbxNoteBase.h"

#include "note/NoteInfo.h"
#include "platform/Prompt.h"

namespace {
enum Kind { None, Folder, Note, Search, Add };
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
} // namespace

CTbxNoteBase::CTbxNoteBase(CNoteInfo& notes, QWidget* parent) : QComboBox(parent), m_notes(notes) {
    setObjectName("NotePicker");
    connect(this, &QComboBox::activated, this, &CTbxNoteBase::Chosen);
    Reload();
}

void CTbxNoteBase::Reload(const QString& text) {
    // Clearing the list and selecting row 0 emit no index-change signals while the blocker is
    // alive.
    const QSignalBlocker block(this);
    clear();
    auto add = [this](const QString& caption, int kind, const QVariant& id) {
        addItem(caption);
        setItemData(count() - 1, kind, kKindRole);
        setItemData(count() - 1, id, kIdRole);
    };
    add("(无)", None, 0);
    for (const auto& l : m_notes.SearchFolders(0, text))
        add("[" + m_notes.LevelPath(l.id) + "]", Folder, l.id);
    for (const auto& n : m_notes.SearchNotes(0, text))
        add(n.noteName, Note, n.noteId);
    add("(查找)", Search, 0);
    add("(添加)", Add, 0);
    setCurrentIndex(0);
}

QString CTbxNoteBase::CurrentNote() const {
    return currentData(kKindRole).toInt() == Note ? currentData(kIdRole).toString() : QString();
}

void CTbxNoteBase::Chosen(int index) {
    switch (itemData(index, kKindRole).toInt()) {
    case Folder:
        emit FolderChosen(itemData(index, kIdRole).toInt());
        break;
    case Note:
        emit NoteChosen(itemData(index, kIdRole).toString());
        break;
    case Search: {
        QString text;
        // Cancelling the prompt puts the combo back on "(无)".
        if (!Prompt().AskText("查找", "请输入要查找的关键字", text)) {
            setCurrentIndex(0);
            break;
        }
        // Text is trimmed before the search. After Reload, row 0 is current again.
        Reload(text.trimmed());
        // Besides "(无)", "(查找)" and "(添加)" the list holds what was found.
        Prompt().Message(count() > 3 ? "已完成对票据的搜索" : "搜索完毕, 没有找到相应结果");
        break;
    }
    case Add:
        setCurrentIndex(0);
        emit AddRequested();
        break;
    default:
        break;
    }
}
