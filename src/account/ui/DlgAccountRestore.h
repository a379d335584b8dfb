#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

class QTreeWidget;

// "账套恢复": the backups to choose from (history rows, or the program's own backups of the database for
// the advanced restore).
class CDlgAccountRestore : public QDialog {
    Q_OBJECT
public:
    struct ItemStruct {
        QString id;
        QString name;
        QDateTime time;
        QString path;
    };
    CDlgAccountRestore(const QList<ItemStruct>& items, QWidget* parent = nullptr);
    QString ChosenFile() const { return m_chosen; }
    QTreeWidget* List() const { return m_list; }

public slots:
    void accept() override;

private:
    QTreeWidget* m_list;
    QString m_chosen;
};
