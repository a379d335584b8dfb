#pragma once

#include "register/NoteManageCommands.h"
#include "register/NoteManageQuery.h"
#include "register/RegisterContext.h"

#include <QMap>
#include <QWidget>
#include <memory>
#include <vector>

class CListView;
class QAction;

// The entries of one register account on the shared list view: the register fields as columns (kept per
// user), each row in its state's colour, "合计", filter, column properties, list print and export, and the
// register's commands enabled by the selected entry.
class CViewNoteManage : public QWidget {
    Q_OBJECT
public:
    CViewNoteManage(RegisterContext context, int acctId, QWidget* parent = nullptr);
    ~CViewNoteManage() override;
    CListView* List() const { return m_list; }
    QAction* Action(CNoteManageCommands::Command command) const { return m_actions.value(command); }
    const NoteManageFilterStruct& Filter() const { return *m_filter; }
    void SetFilter(const NoteManageFilterStruct& filter) {
        *m_filter = filter;
        Refresh();
    }
    void Refresh();
    // The entries of the selected rows, the current one first.
    QList<ManageNoteInfoStruct> Selected() const;
    // The value a cell holds for FIELD of ENTRY (texts for flags, states and passwords).
    static QVariant CellValue(const QString& field, const ManageNoteInfoStruct& entry);

signals:
    void CloseRequested();

private:
    void Run(CNoteManageCommands::Command command);
    bool Book(int entryId);
    // "过滤": asks for the list's filter; true when it changed.
    bool ChooseFilter();
    void UpdateCommands();
    RegisterContext m_ctx;
    int m_acctId;
    CListView* m_list;
    std::shared_ptr<std::vector<ManageNoteInfoStruct>> m_entries; // the rows, as the row source read them
    std::shared_ptr<NoteManageFilterStruct> m_filter;             // "过滤", shared with the row source
    QMap<CNoteManageCommands::Command, QAction*> m_actions;
};
