#include "note/ui/DlgComNoteManager.h"

#include "note/NoteComInfo.h"
#include "note/ui/ComPropModify.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgComNoteManager::CDlgComNoteManager(CAdoConnection& connection, int userId, QWidget* parent)
    : QDialog(parent), m_conn(connection), m_userId(userId) {
    setWindowTitle("管理常用票据");
    m_list = new QListWidget;
    auto* buttons = new QVBoxLayout;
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
    m_list->clear();
    for (const auto& c : CNoteComInfo(&m_conn).List(m_userId)) {
        auto* item = new QListWidgetItem(c.shortName, m_list);
        item->setData(Qt::UserRole, c.id);
        item->setData(Qt::UserRole + 1, c.noteId);
    }
}

void CDlgComNoteManager::Shift(int by) {
    const int row = m_list->currentRow();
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
    if (dialog.exec() == QDialog::Accepted)
        Reload();
}

void CDlgComNoteManager::Remove() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || Prompt().Question("确实要取消该票据的常用属性吗？\n您可以在以后重新设置该票据的常用属性。",
                                   PromptButtons::OkCancel, "确认票据删除") != PromptAnswer::Ok)
        return;
    CNoteComInfo(&m_conn).Remove(item->data(Qt::UserRole).toInt());
    delete m_list->takeItem(m_list->currentRow());
    // Removing leaves a gap until the positions are written again.
    QList<int> ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(Qt::UserRole).toInt();
    CNoteComInfo(&m_conn).SavePositions(ids);
}

void CDlgComNoteManager::accept() {
    QList<int> ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(Qt::UserRole).toInt();
    if (CNoteComInfo(&m_conn).SavePositions(ids))
        QDialog::accept();
}
