#pragma once

#include <QDialog>

class QTreeWidget;
class QToolBar;

// "账套管理": the account sets and what is done to them as a whole.
class CDlgAccountManage : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAccountManage(QWidget* parent = nullptr);
    void Refresh();
    QTreeWidget* List() const { return m_list; }
    // The toolbar command of that text (for tests).
    void Trigger(const QString& command);

private:
    int SelectedID() const;
    void Create();
    void Modify();
    void Delete();
    void Backup();
    void Restore(bool advanced);
    void Import();
    void Export();
    void ResetClose();

    QTreeWidget* m_list;
    QToolBar* m_tools;
};
