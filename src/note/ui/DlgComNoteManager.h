#pragma once

#include "note/NoteComInfo.h"

#include <QDialog>
#include <QList>

class CAdoConnection;
class QListWidget;
class QListWidgetItem;

// "管理常用票据": the current user's frequently used notes, reordered, edited and removed here.
class CDlgComNoteManager : public QDialog {
    Q_OBJECT
public:
    CDlgComNoteManager(CAdoConnection& connection, int userId, QWidget* parent = nullptr);
    void MoveUp();
    void MoveDown();
    void Edit();
    void Remove();
    // Writes the short names edited in place and the list order as the positions 1..n.
    void accept() override;
    // Asks "常用票据 "…"属性改变,是否保存?" for a changed entry before the changes are dropped.
    void reject() override;
    QListWidget* List() const { return m_list; }

private:
    void Reload();
    void Shift(int by);
    QList<QListWidgetItem*> ChangedItems() const;
    bool SaveAll();
    CAdoConnection& m_conn;
    int m_userId;
    QListWidget* m_list;
    QList<CNoteComInfo::ComNoteStruct> m_entries; // as stored
};
