#pragma once

#include "register/NoteManageCommands.h"
#include "register/NoteManageQuery.h"
#include "register/RegisterContext.h"

#include <QMap>
#include <QWidget>

class QAction;
class QTableWidget;
class QToolBar;

// The entries of one register account: a row per entry in its state's colour, the register fields as
// columns, a last row "合计", and the list's commands enabled by the selected entry.
class CViewNoteManage : public QWidget {
    Q_OBJECT
public:
    CViewNoteManage(RegisterContext context, int acctId, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }
    QAction* Action(CNoteManageCommands::Command command) const { return m_actions.value(command); }
    void SetFilter(const NoteManageFilterStruct& filter);
    void Refresh();
    // The entries of the selected rows.
    QList<ManageNoteInfoStruct> Selected() const;
    // The text a cell shows for FIELD of ENTRY.
    static QString CellText(const QString& field, const ManageNoteInfoStruct& entry);

signals:
    void CloseRequested();

private:
    void Run(CNoteManageCommands::Command command);
    bool Book(int entryId);
    void UpdateCommands();
    RegisterContext m_ctx;
    int m_acctId;
    NoteManageFilterStruct m_filter;
    QList<NoteManageColumnStruct> m_columns;
    QList<ManageNoteInfoStruct> m_rows;
    QTableWidget* m_table;
    QToolBar* m_tools;
    QMap<CNoteManageCommands::Command, QAction*> m_actions;
};
