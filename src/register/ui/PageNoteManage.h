#pragma once

#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"

#include <QWidget>

class QTreeWidget;

// The register's task page: the common and management tasks, and the summary of the register accounts
// with their due marks.
class CPageNoteManage : public QWidget {
    Q_OBJECT
public:
    explicit CPageNoteManage(RegisterContext context, QWidget* parent = nullptr);
    QTreeWidget* Summary() const { return m_summary; }
    int CurrentAcct() const;
    void Refresh();

    // The tasks, callable from tests and the main frame.
    void AddNotes();
    void UseNotes(bool preIssue);
    void WriteOffNotes();
    void VerifyNotes();
    void NewAcct();
    void EditAcct();
    void DeleteAcct();
    void StateColors();
    void PreIssuedReport();

signals:
    // "管理票据": the list of the chosen account's entries.
    void ManageRequested(int acctId);

private:
    RegisterContext m_ctx;
    QTreeWidget* m_summary;
};
