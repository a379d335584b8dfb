#pragma once

#include "print/PrintQueryTypes.h"
#include "print/PrintStoreKind.h"

#include <QWidget>

class CListView;
class CPrintListSource;
class QAction;

// The print records (or print jobs) of one note in the shared list view, with the commands that show,
// change, reprint, void, restore and delete a record, the filter kept per user, and the void log.
class CViewNoteQuery : public QWidget {
    Q_OBJECT
public:
    CViewNoteQuery(const QString& noteId, PrintStoreKind kind = PrintStoreKind::Records,
                   QWidget* parent = nullptr);

    CListView* List() const { return m_list; }
    const PrintQueryFilterStruct& Filter() const;
    // The record of the current row, 0 when none.
    int CurrentRecord() const;
    QAction* Action(const QString& text) const;

    // The commands, as the tool bar runs them.
    void ShowRecord();
    void ChangeRecord();
    void Reprint();
    void VoidRecord();
    void UnvoidRecord();
    void DeleteRecord();
    void ClearRecords();
    void Choose();
    void EditFilter();
    void ApplyFilter(const PrintQueryFilterStruct& filter);
    void ShowVoidLog();
    bool Refresh();

signals:
    // "选择": the record handed to the caller (whole-note reference of the printing window).
    void RecordChosen(int recordId);

private:
    QAction* AddAction(const QString& text, const QString& icon, void (CViewNoteQuery::*slot)());
    int UseRegion() const;

    QString m_noteId;
    QString m_noteName;
    PrintStoreKind m_kind;
    CListView* m_list;
    CPrintListSource* m_source = nullptr; // owned by the list view
    QList<PrintQueryPartStruct> m_parts;
    QList<QAction*> m_actions;
};
