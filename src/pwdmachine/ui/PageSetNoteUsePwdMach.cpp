/*
 * Note page: the combo lists the catalogue's notes, and the list shows the notes in use according
 * to the flow. Each list item shows a note name and keeps the note id under Qt::UserRole. Add and
 * Remove change only the list. Apply hands every id in the list to SaveNotes, so nothing is
 * written before OK.
 */
#include "pwdmachine/ui/PageSetNoteUsePwdMach.h"

#include "note/NoteInfo.h"
#include "platform/Prompt.h"
#include "pwdmachine/PwdMachineSheetFlow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CPageSetNoteUsePwdMach::CPageSetNoteUsePwdMach(CPwdMachineSheetFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_notes = new QComboBox(this);
    m_notes->setObjectName("notes");
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    row->addWidget(m_notes, 1);
    row->addWidget(add);
    row->addWidget(remove);
    layout->addLayout(row);
    m_grid = new QListWidget(this);
    m_grid->setObjectName("grid");
    layout->addWidget(m_grid, 1);

    CNoteInfo catalogue;
    QMap<QString, QString> names;
    for (const CNoteInfo::NoteStruct& n : catalogue.SearchNotes(0, QString())) {
        m_notes->addItem(n.noteName, n.noteId);
        names[n.noteId] = n.noteName;
    }
    for (const QString& id : m_flow.NotesInUse()) {
        // A note id missing from the catalogue is shown as the id itself.
        auto* item = new QListWidgetItem(names.value(id, id), m_grid);
        item->setData(Qt::UserRole, id);
    }
    connect(add, &QPushButton::clicked, this, [this] { Add(); });
    connect(remove, &QPushButton::clicked, this, [this] { Remove(); });
}

void CPageSetNoteUsePwdMach::Add() {
    const QString id = m_notes->currentData().toString();
    // An empty combo yields an empty id, which is ignored.
    if (id.isEmpty())
        return;
    // Duplicates are compared by id, not by shown text, so two notes with the same name can both
    // be listed.
    for (int i = 0; i < m_grid->count(); ++i)
        if (m_grid->item(i)->data(Qt::UserRole).toString() == id) {
            Prompt().Message(QStringLiteral("已经添加,请重新选择!"));
            return;
        }
    auto* item = new QListWidgetItem(m_notes->currentText(), m_grid);
    item->setData(Qt::UserRole, id);
}

void CPageSetNoteUsePwdMach::Remove() {
    // With no current item this deletes a null pointer and does nothing.
    delete m_grid->currentItem();
}

bool CPageSetNoteUsePwdMach::Apply() {
    QStringList ids;
    for (int i = 0; i < m_grid->count(); ++i)
        ids << m_grid->item(i)->data(Qt::UserRole).toString();
    // Ids are passed in list order, and the list may be empty.
    return m_flow.SaveNotes(ids);
}
