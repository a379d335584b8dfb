#pragma once

#include <QDialog>

class QTreeWidget;

// "备份计划管理": the backup plans with their cycle and the last scheduled moment.
class CDlgBakPlan : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBakPlan(QWidget* parent = nullptr);
    void Refresh();
    QTreeWidget* List() const { return m_list; }

private:
    void Edit(bool adding);
    void Delete();
    QTreeWidget* m_list;
};
