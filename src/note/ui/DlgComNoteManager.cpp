/*
 * Dialog listing a user's frequently used notes, where short names are edited in place, entries
 * are moved with 上移/下移, edited through CComPropModify and removed. m_entries keeps what is stored,
 * so ChangedItems can compare each row's text and place against it. OK writes the changed names
 * and the on-screen order, and closing any other way asks about unsaved changes. Each list item
 * carries the entry id in Qt::UserRole and the note id in Qt::UserRole + 1.
 */
#include "note/ui/DlgComNoteManager.h"

#include "db/AdoConnection.h"
#include "note/NoteComInfo.h"
#include "note/ui/ComPropModify.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

CDlgComNoteManager::CDlgComNoteManager(CAdoConnection& connection, int userId, QWidget* parent)
    : QDialog(parent), m_conn(connection), m_userId(userId) {
    setWindowTitle("管理常用票据");
    m_list = new QListWidget;
    auto* buttons = new QVBoxLayout;
    // Pairs each button text with its member slot, so all four buttons are made and connected in
    // one loop.
    for (const auto& [text, slot] :
         {std::pair{"上移", &CDlgComNoteManager::MoveUp}, std::pair{"下移", &CDlgComNoteManager::MoveDown},
          std::pair{"修改...", &CDlgComNoteManager::Edit}, std::pair{"删除", &CDlgComNoteManager::Remove}}) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* ok = new QPushButton("确定");
    auto* cancel = new QPushButton("取消");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    Reload();
}

void CDlgComNoteManager::Reload() {
    // Signals stay blocked while the list is rebuilt, and m_entries is rebuilt alongside it as the
    // stored snapshot.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_entries.clear();
    for (const auto& c : CNoteComInfo(&m_conn).List(m_userId)) {
        auto* item = new QListWidgetItem(c.shortName, m_list);
        // The short name is edited in place.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(Qt::UserRole, c.id);
        item->setData(Qt::UserRole + 1, c.noteId);
        m_entries << c;
    }
}

// Entries whose short name or place differs from what is stored.
QList<QListWidgetItem*> CDlgComNoteManager::ChangedItems() const {
    QList<QListWidgetItem*> out;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const int id = item->data(Qt::UserRole).toInt();
        const auto stored = std::find_if(m_entries.begin(), m_entries.end(),
                                         [id](const CNoteComInfo::ComNoteStruct& c) { return c.id == id; });
        // An item counts as changed when its id has no stored entry, its trimmed text differs, or
        // its stored 1-based position is not its row plus one; e.g. an entry stored at 2 that now
        // sits on row 0 is changed.
        if (stored == m_entries.end() || stored->shortName != item->text().trimmed() ||
            stored->posIndex != row + 1)
            out << item;
    }
    return out;
}

bool CDlgComNoteManager::SaveAll() {
    QList<int> ids;
    // First pass: every name must be non-empty, and the ids are collected in screen order for
    // SavePositions.
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (item->text().trimmed().isEmpty()) {
            Prompt().Message("请输入票据简称");
            m_list->setCurrentItem(item);
            return false;
        }
        ids << item->data(Qt::UserRole).toInt();
    }
    CNoteComInfo common(&m_conn);
    bool ok = true;
    for (QListWidgetItem* item : ChangedItems()) {
        const int id = item->data(Qt::UserRole).toInt();
        for (const auto& c : m_entries) {
            // Only a changed name is written here, because the places of all rows are written by
            // SavePositions. Once a write fails, ok stays false and the short-circuit skips the
            // remaining writes.
            if (c.id == id && c.shortName != item->text().trimmed())
                ok = ok && common.Modify(m_userId, id, item->text().trimmed(), c.imgTypeId, c.imgLogoId, 0);
        }
    }
    ok = ok && common.SavePositions(ids);
    if (!ok)
        Prompt().Message("保存常用票据失败。\n" + m_conn.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    return ok;
}

void CDlgComNoteManager::Shift(int by) {
    const int row = m_list->currentRow();
    // A move out of range does nothing, e.g. 上移 on the first row or with no current row.
    if (row < 0 || row + by < 0 || row + by >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(row + by, item);
    m_list->setCurrentRow(row + by);
}

void CDlgComNoteManager::MoveUp() {
    Shift(-1);
}

void CDlgComNoteManager::MoveDown() {
    Shift(1);
}

void CDlgComNoteManager::Edit() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    CComPropModify dialog(m_conn, m_userId, item->data(Qt::UserRole + 1).toString(),
                          item->data(Qt::UserRole).toInt(), this);
    // Reload rebuilds the list from what is stored, so names edited in place and moves not yet
    // saved are replaced.
    if (dialog.exec() == QDialog::Accepted)
        Reload();
}

void CDlgComNoteManager::Remove() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || Prompt().Question("确实要取消该票据的常用属性吗？\n您可以在以后重新设置该票据的常用属性。",
                                   PromptButtons::OkCancel, "确认票据删除") != PromptAnswer::Ok)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    // The stored list closes up by itself; an order changed on screen stays unsaved until OK.
    if (!CNoteComInfo(&m_conn).Remove(id)) {
        Prompt().Message("删除常用票据失败。\n" + m_conn.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    // The list item is taken out only after the stored removal has succeeded.
    delete m_list->takeItem(m_list->currentRow());
    // What is stored now, for telling changed entries apart.
    const QList<CNoteComInfo::ComNoteStruct> stored = CNoteComInfo(&m_conn).List(m_userId);
    // Only the positions in m_entries are refreshed, so names edited in place still show as
    // changed.
    for (auto& c : m_entries) {
        for (const auto& now : stored) {
            if (now.id == c.id)
                c.posIndex = now.posIndex;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [id](const CNoteComInfo::ComNoteStruct& c) { return c.id == id; }),
                    m_entries.end());
}

void CDlgComNoteManager::accept() {
    // A failed save keeps the dialog open.
    if (SaveAll())
        QDialog::accept();
}

void CDlgComNoteManager::reject() {
    // Each changed entry is offered for saving before the changes are dropped.
    for (QListWidgetItem* item : ChangedItems()) {
        const PromptAnswer answer = Prompt().Question(
            "常用票据 \"" + item->text().trimmed() + "\"属性改变,是否保存?", PromptButtons::YesNoCancel);
        // Cancel keeps the dialog open, and No goes on to the next changed entry, so answering No
        // for every entry drops all changes.
        if (answer == PromptAnswer::Cancel)
            return;
        if (answer == PromptAnswer::Yes) {
            // Yes saves every change, not only this entry's, and closes as accepted; a failed save
            // leaves the dialog open.
            if (SaveAll())
                QDialog::accept();
            return;
        }
    }
    QDialog::reject();
}
