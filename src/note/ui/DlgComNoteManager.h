#pragma once

#include <QDialog>

class CAdoConnection;
class QListWidget;

// "管理常用票据": the current user's frequently used notes, reordered, edited and removed here.
class CDlgComNoteManager : public QDialog {
    Q_OBJECT
public:
    CDlgComNoteManager(CAdoConnection& connection, int userId, QWidget* parent = nullptr);
    void MoveUp();
    void MoveDown();
    void Edit();
    void Remove();
    // Writes the list order as the positions 1..n.
    void accept() override;
    QListWidget* List() const { return m_list; }

private:
    void Reload();
    void Shift(int by);
    CAdoConnection& m_conn;
    int m_userId;
    QListWidget* m_list;
};
