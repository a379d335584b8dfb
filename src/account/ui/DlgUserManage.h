#pragma once

#include <QDialog>

class QTreeWidget;

// "用户管理": the users of the open account set; adding, deleting and rights are the administrator's.
class CDlgUserManage : public QDialog {
    Q_OBJECT
public:
    explicit CDlgUserManage(QWidget* parent = nullptr);
    void Refresh();
    QTreeWidget* List() const { return m_list; }
    void Add();
    void Modify();
    void Delete();
    void Rights();

private:
    int SelectedID() const;
    QTreeWidget* m_list;
};
