#pragma once

#include <QDialog>

class CNoteInfo;
class QTreeWidget;

// "同步模板": every copy of a note with its host and last save; it only shows.
class CDlgNoteSynchronize : public QDialog {
    Q_OBJECT
public:
    CDlgNoteSynchronize(CNoteInfo& notes, const QString& noteId, QWidget* parent = nullptr);
    QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list;
};
