#pragma once

#include <QDialog>

class QTreeWidget;

// The workstations logged in: host, login time, account set, user and current module.
class CDlgMControl : public QDialog {
    Q_OBJECT
public:
    explicit CDlgMControl(QWidget* parent = nullptr);
    void Refresh();
    QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list;
};
