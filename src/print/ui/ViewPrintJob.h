#pragma once

#include "print/BatchPrintTypes.h"
#include "print/NotePrintContext.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CAdoConnection;
class CDlgBatchReport;
class CListView;
class CPrintListSource;
class CPrinterInfo;
class QAction;
class QComboBox;

// Which jobs the view lists: the batch list (pre-issued and imported jobs), the approver's lists of
// submitted over-quota notes (pending, or approved and printed) and the user's own submissions.
enum class PrintJobViewMode { Batch, Pending, Printed, OwnSubmissions };

// The print jobs of the chosen notes, one note at a time, in the shared list view through the record
// query engine with the mode's source-type condition, and the commands of the mode.
class CViewPrintJob : public QWidget {
    Q_OBJECT
public:
    CViewPrintJob(const QStringList& noteIds, PrintJobViewMode mode = PrintJobViewMode::Batch,
                  NotePrintEnvStruct env = NotePrintEnvStruct::Current(), QWidget* parent = nullptr);
    ~CViewPrintJob() override;

    // The users' database for the approval decisions (tests; by default the program's).
    void SetSystemConnection(CAdoConnection* system) { m_system = system; }
    // The printers the print dialogs offer (tests; by default this machine's).
    void SetPrinters(const CPrinterInfo* printers) { m_printers = printers; }
    // Prints into this PDF file instead of the printer (tests and the screenshots).
    void SetPdfTarget(const QString& path) { m_pdfTarget = path; }

    PrintJobViewMode Mode() const { return m_mode; }
    void SetMode(PrintJobViewMode mode);
    const QStringList& Notes() const { return m_notes; }
    void SetNotes(const QStringList& noteIds);
    QString CurrentNote() const { return m_noteId; }
    void ShowNote(const QString& noteId);
    int PrintType() const { return m_printType; }
    // The report of the last batch run while its window is open.
    CDlgBatchReport* Report() const;

    CListView* List() const { return m_list; }
    QComboBox* NoteBox() const { return m_noteBox; }
    QAction* Action(const QString& text) const;
    // The job of the current row, 0 when none; the jobs listed, in list order, each once.
    int CurrentJob() const;
    QList<int> ListedJobs() const;
    // The 1-based list rows of the selected jobs.
    QList<int> SelectedRows() const;

    // The commands, as the tool bar runs them.
    bool Refresh();
    void Choose();
    void Print();
    void Setup();
    void Preview();
    void Import();
    void ExportJobs();
    void EditFilter();
    void DeleteJob();
    void ClearJobs();
    void OpenJob();
    void Decide();
    void PrintApproved();

private:
    QAction* AddAction(const QString& text, const QString& icon, void (CViewPrintJob::*slot)());
    void UpdateCommands();
    int Region() const;
    bool Batch() const { return m_mode == PrintJobViewMode::Batch; }
    bool Can(const char* function) const;
    const CPrinterInfo& Printers() const;
    // The note's printer parameters for the paper kind, in the parameter dialog of that kind.
    void SetupNote(const QString& noteId, int printType);
    bool PrintOneNote(class CBatchPrintFlow& flow);
    bool PrintNotes(class CBatchPrintFlow& flow);
    // The duplicate check, the run, and its report.
    void RunBatch(class CBatchPrintFlow& flow, const QList<BatchPrintNoteStruct>& chosen,
                  const BatchPrintOptionsStruct& options);

    NotePrintEnvStruct m_env;
    PrintJobViewMode m_mode;
    QStringList m_notes;
    QString m_noteId;
    int m_printType = 0;
    QString m_pdfTarget;
    CAdoConnection* m_system = nullptr;
    const CPrinterInfo* m_printers = nullptr;
    std::unique_ptr<CPrinterInfo> m_systemPrinters;
    CListView* m_list;
    CPrintListSource* m_source = nullptr; // owned by the list view
    QComboBox* m_noteBox;
    QList<QAction*> m_actions;
    QPointer<CDlgBatchReport> m_report;
};
