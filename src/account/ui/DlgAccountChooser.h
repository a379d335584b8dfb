#pragma once

#include <QDialog>
#include <QList>

class QListWidget;

// "选择账套": one or more account sets, shown as "name<number>".
class CDlgAccountChooser : public QDialog {
    Q_OBJECT
public:
    // ONLYOPEN: only account sets not closed yet.
    explicit CDlgAccountChooser(bool onlyOpen, QWidget* parent = nullptr);
    QList<int> Chosen() const { return m_chosen; }
    QListWidget* List() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget* m_list;
    QList<int> m_chosen;
};
