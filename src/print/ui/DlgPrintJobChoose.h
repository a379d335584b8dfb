#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QListWidget;

// "选择": the notes the job list works on, from "票据列表" into "待选票据" with "添加" and "删除".
class CDlgPrintJobChoose : public QDialog {
    Q_OBJECT
public:
    // NOTES: every note (ID, name); CHOSEN: the IDs chosen so far.
    CDlgPrintJobChoose(const QList<QPair<QString, QString>>& notes, const QStringList& chosen,
                       QWidget* parent = nullptr);
    QStringList Chosen() const;
    void accept() override;

    QListWidget* NoteList() const { return m_notes; }
    QListWidget* ChosenList() const { return m_chosen; }
    void Add();
    void Remove();

private:
    void AddNote(const QString& id, const QString& name);

    QListWidget* m_notes;
    QListWidget* m_chosen;
};
