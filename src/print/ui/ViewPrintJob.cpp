/*
 * Shows the print jobs of a set of notes, one note at a time chosen in a combo box, as either the
 * batch print list or one of the approval lists. ShowNote rebuilds the columns and row source for
 * the chosen note and mode: a CPrintListSource for jobs, wrapped in CPrintJobStateSource outside
 * batch mode to add the approval state column, with the scope and user forced into the filter.
 * UpdateCommands shows the commands of the current mode and enables them by note, current job and
 * right; it runs after each refresh and row change. Batch printing goes from Print through a
 * one-note or many-note dialog to RunBatch, which checks duplicates, prepares the report, runs the
 * flow and shows the report without blocking. The row positions handed to the dialogs are 1-based
 * indexes into ListedJobs, the jobs in display order.
 */
#include "print/ui/ViewPrintJob.h"

#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "note/NotePartColumnStore.h"
#include "note/NotePartProInfo.h"
#include "note/PrinterInfo.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/DlgPrintNoteParamSetupC.h"
#include "platform/Prompt.h"
#include "print/BatchDuplicateCheck.h"
#include "print/BatchPrintFlow.h"
#include "print/BatchRunReport.h"
#include "print/JobListColumnStore.h"
#include "print/NotePrintOpener.h"
#include "print/PrintFilterInfo.h"
#include "print/PrintJobInfo.h"
#include "print/PrintJobListFlow.h"
#include "print/PrintJobStateSource.h"
#include "print/PrintListSource.h"
#include "print/PrintQueryParts.h"
#include "print/ui/BatchPrintPanel.h"
#include "print/ui/DlgBatchPreview.h"
#include "print/ui/DlgBatchPrint.h"
#include "print/ui/DlgBatchPrintNotes.h"
#include "print/ui/DlgBatchReport.h"
#include "print/ui/DlgNoteQueryFilter.h"
#include "print/ui/DlgPrintJobChoose.h"
#include "print/ui/DlgPrintSetup.h"
#include "print/ui/DlgQuotaDecision.h"
#include "print/ui/JobListWidths.h"
#include "print/ui/WizJobImport.h"
#include "register/NoteApprovalFlow.h"
#include "widgets/ListModel.h"
#include "widgets/ui/HelpViewer.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Commands shown only in batch mode. UpdateCommands matches them against action texts, so each
// entry must equal the text given to AddAction.
const char* const kBatchCommands[] = {"选择",     "打印",     "设置",   "预览",   "导入",
                                      "删除记录", "清空数据", "单页纸", "连续纸", "修改票据"};
// Commands shown only in the approval lists, matched by text in the same way.
const char* const kApprovalCommands[] = {"显示票据", "待审批", "已打印"};

PrintJobScope scopeOf(PrintJobViewMode mode) {
    switch (mode) {
    case PrintJobViewMode::Batch:
        return PrintJobScope::Batch;
    case PrintJobViewMode::Pending:
        return PrintJobScope::Pending;
    case PrintJobViewMode::Printed:
        return PrintJobScope::Printed;
    // OwnSubmissions, and any mode not named above, fall to the own-submissions scope.
    default:
        return PrintJobScope::OwnSubmissions;
    }
}
} // namespace

CViewPrintJob::CViewPrintJob(const QStringList& noteIds, PrintJobViewMode mode, NotePrintEnvStruct env,
                             QWidget* parent)
    : QWidget(parent), m_env(std::move(env)), m_mode(mode), m_list(new CListView(this)),
      m_noteBox(new QComboBox(this)) {
    // A setup callback supplied by the caller is kept. Otherwise the dialog is used: the record is
    // replaced only when the dialog is accepted, and false is returned on cancel.
    if (!m_env.printSetup)
        m_env.printSetup = [this](const QString& noteId, PrinterParamStruct& record) {
            CDlgPrintSetup dlg(noteId, m_env.hostName, record, m_printers, &m_env.Conn(), this);
            if (dlg.exec() != QDialog::Accepted)
                return false;
            record = dlg.Record();
            return true;
        };
    AddAction(QStringLiteral("选择"), "dialog-ok", &CViewPrintJob::Choose);
    AddAction(QStringLiteral("刷新"), "view-refresh", nullptr);
    AddAction(QStringLiteral("打印"), "document-print", &CViewPrintJob::Print);
    AddAction(QStringLiteral("设置"), "document-properties", &CViewPrintJob::Setup);
    AddAction(QStringLiteral("预览"), "document-print-preview", &CViewPrintJob::Preview);
    AddAction(QStringLiteral("导入"), "document-import", &CViewPrintJob::Import);
    // "修改票据" and "显示票据" both run OpenJob. UpdateCommands shows one or the other by mode, and
    // OpenJob picks the mode code.
    AddAction(QStringLiteral("修改票据"), "document-edit", &CViewPrintJob::OpenJob);
    AddAction(QStringLiteral("显示票据"), "document-open", &CViewPrintJob::OpenJob);
    AddAction(QStringLiteral("审批"), "dialog-ok-apply", &CViewPrintJob::Decide);
    AddAction(QStringLiteral("出票"), "document-print", &CViewPrintJob::PrintApproved);
    AddAction(QStringLiteral("过滤"), "view-filter", &CViewPrintJob::EditFilter);
    AddAction(QStringLiteral("删除记录"), "list-remove", &CViewPrintJob::DeleteJob);
    AddAction(QStringLiteral("清空数据"), "edit-clear", &CViewPrintJob::ClearJobs);
    // The paper kind of the next batch print, and in the approver's list which submissions it shows.
    auto* paper = new QActionGroup(this);
    // A QActionGroup is exclusive by default, so checking one paper kind unchecks the other.
    for (const QString& text : {QStringLiteral("单页纸"), QStringLiteral("连续纸")}) {
        QAction* a = AddAction(
            text, text == QStringLiteral("单页纸") ? "document-new" : "view-pages-continuous", nullptr);
        a->setCheckable(true);
        paper->addAction(a);
    }
    // Single sheet starts checked. The group's triggered signal changes m_printType only when the
    // user picks a kind.
    Action(QStringLiteral("单页纸"))->setChecked(true);
    connect(paper, &QActionGroup::triggered, this, [this](QAction* a) {
        m_printType = a->text() == QStringLiteral("连续纸") ? PrinterParamStruct::Continuous
                                                            : PrinterParamStruct::SingleSheet;
    });
    auto* lists = new QActionGroup(this);
    for (const QString& text : {QStringLiteral("待审批"), QStringLiteral("已打印")}) {
        QAction* a =
            AddAction(text, text == QStringLiteral("待审批") ? "view-task" : "view-history", nullptr);
        a->setCheckable(true);
        lists->addAction(a);
    }
    // Switching between the two approver lists reloads the current note under the new mode.
    connect(lists, &QActionGroup::triggered, this, [this](QAction* a) {
        SetMode(a->text() == QStringLiteral("已打印") ? PrintJobViewMode::Printed
                                                      : PrintJobViewMode::Pending);
    });
    AddAction(QStringLiteral("帮助"), "help-contents", nullptr);
    AddAction(QStringLiteral("关闭"), "window-close", nullptr);
    connect(Action(QStringLiteral("刷新")), &QAction::triggered, this, [this] { Refresh(); });
    connect(Action(QStringLiteral("帮助")), &QAction::triggered, this,
            [] { CHelpViewer::Open(QStringLiteral("如何批量打印票据.htm")); });
    connect(Action(QStringLiteral("关闭")), &QAction::triggered, this, [this] { deleteLater(); });

    // The job export in the import's format joins the list's own exports.
    for (QAction* a : m_list->ToolBar()->actions()) {
        // Only the list's export button that has a menu gets the job export, placed at the head of
        // that menu. When the menu is empty, value(0) yields null and insertAction appends.
        if (a->objectName() == QLatin1String("list.export") && a->menu()) {
            auto* jobs = new QAction(QStringLiteral("导出"), this);
            jobs->setObjectName("job.export");
            connect(jobs, &QAction::triggered, this, &CViewPrintJob::ExportJobs);
            a->menu()->insertAction(a->menu()->actions().value(0), jobs);
            // Kept in m_actions so UpdateCommands can find it by object name and hide it outside
            // batch mode.
            m_actions << jobs;
        }
    }
    // One "刷新", one "过滤" and one "打印": the list's own give way to the view's.
    m_list->HideCommonCommand(QStringLiteral("list.refresh"));
    m_list->HideCommonCommand(QStringLiteral("list.filter"));
    m_list->HideCommonCommand(QStringLiteral("list.print"));
    connect(m_list, &CListView::RowActivated, this, [this](int) { OpenJob(); });
    connect(m_list, &CListView::CurrentRowChanged, this, [this](int) { UpdateCommands(); });
    // activated fires only on a user choice, so the setCurrentIndex in ShowNote does not call back
    // into ShowNote.
    connect(m_noteBox, &QComboBox::activated, this,
            [this](int index) { ShowNote(m_noteBox->itemData(index).toString()); });

    auto* top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 0);
    top->addWidget(new QLabel(QStringLiteral("票据："), this));
    top->addWidget(m_noteBox, 1);
    top->addStretch(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    // Fills the combo box and shows the first note, or the empty state when no note is given.
    SetNotes(noteIds);
}

CViewPrintJob::~CViewPrintJob() = default;

QAction* CViewPrintJob::AddAction(const QString& text, const QString& icon, void (CViewPrintJob::*slot)()) {
    auto* action = new QAction(ThemeIcon(icon), text, this);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    m_list->AddCommand(action);
    m_actions << action;
    return action;
}

QAction* CViewPrintJob::Action(const QString& text) const {
    for (QAction* a : m_actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

int CViewPrintJob::Region() const {
    // The batch list and the approval lists keep columns, parts and filters under different
    // regions.
    return Batch() ? CNotePartProInfo::Jobs : CNotePartProInfo::Jobs2;
}

bool CViewPrintJob::Can(const char* function) const {
    // Without a right check in the environment every function is allowed. Otherwise the right is
    // checked for the note now shown, so an empty m_noteId is passed when none is shown.
    return !m_env.hasRight || m_env.hasRight(QStringLiteral("NOTE"), QString::fromLatin1(function), m_noteId);
}

const CPrinterInfo& CViewPrintJob::Printers() const {
    // m_printers wins when set. Otherwise a system CPrinterInfo is made on first use and kept,
    // which the const_cast allows from a const method.
    if (m_printers)
        return *m_printers;
    if (!m_systemPrinters)
        const_cast<CViewPrintJob*>(this)->m_systemPrinters = std::make_unique<CPrinterInfo>();
    return *m_systemPrinters;
}

void CViewPrintJob::SetMode(PrintJobViewMode mode) {
    m_mode = mode;
    // The scope filter and the state column depend on the mode, so the current note is rebuilt.
    ShowNote(m_noteId);
}

void CViewPrintJob::SetNotes(const QStringList& noteIds) {
    m_notes = noteIds;
    m_noteBox->clear();
    CNoteInfo notes(&m_env.Conn());
    for (const QString& id : noteIds)
        m_noteBox->addItem(notes.NoteName(id), id);
    // The note shown so far stays when it is still chosen, else the first one is shown. An empty
    // list gives an empty id, which clears the view.
    ShowNote(noteIds.contains(m_noteId) ? m_noteId : noteIds.value(0));
}

void CViewPrintJob::ShowNote(const QString& noteId) {
    m_noteId = noteId;
    // findData gives -1 for a note missing from the box, which leaves no item selected.
    m_noteBox->setCurrentIndex(m_noteBox->findData(noteId));
    CAdoConnection& db = m_env.Conn();
    // Cleared first, so Refresh and EditFilter never use a source the list view no longer holds.
    m_source = nullptr;
    // For an empty note there is no source and there are no columns; only the command states are
    // updated.
    if (noteId.isEmpty()) {
        m_list->SetRowSource(nullptr);
        m_list->SetColumns({});
        UpdateCommands();
        return;
    }
    const QList<PrintQueryPartStruct> parts = CPrintQueryParts(db).Load(noteId, Region(), m_env.userId);
    ListColumns columns =
        PrintListKeys::Defaults(CNotePartProInfo(&db).UserColumns(noteId, m_env.userId, Region()));
    for (ListColumnStruct& c : columns) {
        if (c.key == QLatin1String("PrintTime")) {
            c.format = QStringLiteral("yyyy年MM月dd日 HH:mm:ss");
        }
        if (c.key == QLatin1String("IsCancel"))
            c.visible = false; // jobs are never voided
    }
    // The approval lists get the state column first, with order -1, ahead of the note's columns.
    if (!Batch()) {
        ListColumnStruct state;
        state.key = CPrintJobStateSource::Key();
        state.caption = QStringLiteral("审批状态");
        state.order = -1;
        columns.prepend(state);
    }
    JobListWidths::FitAll(columns, m_list->Table()->fontMetrics(),
                          m_list->Table()->horizontalHeader()->fontMetrics());
    // The note's column store is wrapped by the job list store, and ownership passes to the list
    // view.
    m_list->SetColumns(columns, std::make_unique<CJobListColumnStore>(std::make_unique<CNotePartColumnStore>(
                                    db, noteId, Region(), m_env.userId)));
    auto source = std::make_unique<CPrintListSource>(db, PrintStoreKind::Jobs, noteId, parts);
    m_source = source.get();
    PrintQueryFilterStruct filter;
    QString error;
    // The filter is used even after a failed load, in its default state, because scope and user
    // must be set either way.
    if (!CPrintFilterInfo(&db).Load(noteId, m_env.userId, Region(), filter, &error) && !error.isEmpty())
        Prompt().Message(error); // a filter this version cannot read: the list starts without it
    // Set after loading, so scope and user always follow the current mode and user, whatever the
    // saved filter held.
    filter.jobScope = scopeOf(m_mode);
    filter.jobUserId = m_env.userId;
    m_source->SetFilter(filter);
    if (Batch())
        m_list->SetRowSource(std::move(source));
    else
        m_list->SetRowSource(std::make_unique<CPrintJobStateSource>(std::move(source), db, m_system));
    CNoteInfo notes(&db);
    m_list->SetTitle((Batch() ? QStringLiteral("批量打印 - ") : QStringLiteral("额度审批 - ")) +
                     notes.NoteName(noteId));
    Refresh();
}

bool CViewPrintJob::Refresh() {
    // Without a source nothing is refreshed and true is returned. The commands are updated either
    // way.
    const bool ok = m_source ? m_list->Refresh() : true;
    UpdateCommands();
    return ok;
}

void CViewPrintJob::UpdateCommands() {
    const bool batch = Batch();
    const QSet<QString> batchOnly(std::begin(kBatchCommands), std::end(kBatchCommands));
    const QSet<QString> approvalOnly(std::begin(kApprovalCommands), std::end(kApprovalCommands));
    // Visibility by mode comes first. Batch-only texts and the job export show only in batch mode,
    // approval-only texts only outside it, and all other commands keep their state.
    for (QAction* a : m_actions) {
        if (batchOnly.contains(a->text()) || a->objectName() == QLatin1String("job.export"))
            a->setVisible(batch);
        else if (approvalOnly.contains(a->text()))
            a->setVisible(!batch);
    }
    // In Pending mode the two list toggles show with 待审批 checked, 审批 shows and 出票 hides. In
    // OwnSubmissions both toggles and 审批 hide and 出票 shows.
    const bool approverList = m_mode == PrintJobViewMode::Pending || m_mode == PrintJobViewMode::Printed;
    Action(QStringLiteral("待审批"))->setVisible(approverList);
    Action(QStringLiteral("已打印"))->setVisible(approverList);
    Action(QStringLiteral("待审批"))->setChecked(m_mode == PrintJobViewMode::Pending);
    Action(QStringLiteral("已打印"))->setChecked(m_mode == PrintJobViewMode::Printed);
    // Set after the loop, so 选择 is visible in every mode even though it is listed among the batch
    // commands.
    Action(QStringLiteral("选择"))->setVisible(true);
    Action(QStringLiteral("审批"))->setVisible(m_mode == PrintJobViewMode::Pending);
    Action(QStringLiteral("出票"))->setVisible(m_mode == PrintJobViewMode::OwnSubmissions);

    // Enablement follows. note means a note is shown and job a positive current job id; printing
    // and import also need the batch print right.
    const bool note = !m_noteId.isEmpty();
    const bool job = CurrentJob() > 0;
    const bool batchRight = note && Can("NOTEBATCHPRINT");
    Action(QStringLiteral("打印"))->setEnabled(batchRight && !m_notes.isEmpty());
    Action(QStringLiteral("导入"))->setEnabled(batchRight);
    Action(QStringLiteral("设置"))->setEnabled(note);
    Action(QStringLiteral("预览"))->setEnabled(note);
    Action(QStringLiteral("修改票据"))->setEnabled(job && Can("NOTEBATCHPRINT"));
    Action(QStringLiteral("删除记录"))->setEnabled(job);
    Action(QStringLiteral("清空数据"))->setEnabled(note);
    Action(QStringLiteral("过滤"))->setEnabled(note);
    Action(QStringLiteral("显示票据"))->setEnabled(job);
    Action(QStringLiteral("审批"))->setEnabled(job);
    Action(QStringLiteral("出票"))->setEnabled(job);
}

int CViewPrintJob::CurrentJob() const {
    const int row = m_list->CurrentSourceRow();
    const CListModel* model = m_list->Model();
    const int id = model->ColumnIndex(QStringLiteral("ID"));
    // Returns 0 when no row is current, no ID column exists or the row lies past the data.
    if (row < 0 || id < 0 || row >= int(model->Rows().size()))
        return 0;
    return model->Rows()[row][id].toInt();
}

QList<int> CViewPrintJob::ListedJobs() const {
    QList<int> ids;
    const CListModel* model = m_list->Model();
    const int id = model->ColumnIndex(QStringLiteral("ID"));
    // Follows display order after filtering and sorting. Rows without a source row or a positive
    // id are skipped, and each id is listed once.
    for (int row = 0; id >= 0 && row < model->RowShownCount(); ++row) {
        const int source = model->SourceRow(row);
        const int job = source >= 0 ? model->Rows()[source][id].toInt() : 0;
        if (job > 0 && !ids.contains(job))
            ids << job;
    }
    return ids;
}

QList<int> CViewPrintJob::SelectedRows() const {
    const QList<int> listed = ListedJobs();
    const CListModel* model = m_list->Model();
    const int id = model->ColumnIndex(QStringLiteral("ID"));
    QList<int> rows;
    if (id < 0)
        return rows;
    for (const QModelIndex& index : m_list->Table()->selectionModel()->selectedRows()) {
        const int source = index.data(CListModel::SourceRowRole).toInt();
        if (source < 0 || source >= int(model->Rows().size()))
            continue;
        // Positions are 1-based indexes into ListedJobs. With listed jobs [12, 30, 45] and the
        // rows of 45 and 12 selected, the result is [1, 3]. A selected job not among the listed
        // gives indexOf -1, hence 0, and is dropped.
        const int row = int(listed.indexOf(model->Rows()[source][id].toInt())) + 1;
        if (row > 0 && !rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CViewPrintJob::Choose() {
    // The dialog starts from all notes with jobs and the current choice. Accepting replaces the
    // note list.
    CDlgPrintJobChoose dialog(CPrintJobListFlow(m_env).Notes(), m_notes, this);
    if (dialog.exec() == QDialog::Accepted)
        SetNotes(dialog.Chosen());
}

void CViewPrintJob::Print() {
    if (m_notes.isEmpty())
        return;
    CBatchPrintFlow flow(m_env);
    QList<BatchPrintNoteStruct> rights;
    for (const QString& id : m_notes)
        rights << BatchPrintNoteStruct{id, {}};
    if (!flow.CheckRights(rights))
        return;
    // One note uses the per-row dialog and several use the per-note dialog. The list refreshes
    // whenever the dialog was accepted, even if the run was then refused.
    if (m_notes.size() == 1 ? PrintOneNote(flow) : PrintNotes(flow))
        Refresh();
}

bool CViewPrintJob::PrintOneNote(CBatchPrintFlow& flow) {
    const QList<int> jobs = ListedJobs();
    CDlgBatchPrint dialog(Printers(), m_printType, int(jobs.size()), SelectedRows(), this);
    const QString note = m_noteId;
    // flow is captured by reference and lives in Print's frame, so the look-up is valid only while
    // exec runs.
    dialog.Panel()->SetLookUp(
        [&flow, note](int type, bool sideways, const QString& printer, PrinterParamStruct& p) {
            return flow.LookUpParams(note, type, sideways, printer, p);
        });
    dialog.Panel()->SetSetup([this](int type) { SetupNote(m_noteId, type); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    BatchPrintNoteStruct chosen{m_noteId, {}};
    for (int row : dialog.Rows())
        chosen.jobIds << jobs.value(row - 1);
    BatchPrintOptionsStruct options = dialog.Options();
    // This view's PDF target replaces whatever the dialog's options held.
    options.pdfTarget = m_pdfTarget;
    RunBatch(flow, {chosen}, options);
    return true;
}

bool CViewPrintJob::PrintNotes(CBatchPrintFlow& flow) {
    CPrintJobListFlow list(m_env);
    CNoteInfo notes(&m_env.Conn());
    QList<QList<int>> jobs;
    QList<CDlgBatchPrintNotes::NoteRowStruct> rows;
    for (const QString& id : m_notes) {
        bool ok = true;
        // The shown note uses its listed jobs, so its filter applies; other notes use their full
        // batch job lists. A failed read ends printing before the dialog opens.
        jobs << (id == m_noteId ? ListedJobs() : list.BatchJobIds(id, &ok));
        if (!ok)
            return false;
        rows << CDlgBatchPrintNotes::NoteRowStruct{id, notes.NoteName(id), int(jobs.last().size())};
    }
    CDlgBatchPrintNotes dialog(Printers(), m_printType, rows, this);
    dialog.SetLookUp(
        [&flow](const QString& note, int type, bool sideways, const QString& printer, PrinterParamStruct& p) {
            return flow.LookUpParams(note, type, sideways, printer, p);
        });
    dialog.Panel()->SetSetup([this, &dialog](int type) { SetupNote(dialog.CurrentNote(), type); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QList<BatchPrintNoteStruct> chosen;
    for (int n = 0; n < m_notes.size(); ++n) {
        BatchPrintNoteStruct note{m_notes[n], {}};
        // dialog.Rows() is indexed like m_notes, and value(n) yields an empty list for a note
        // without an entry. Notes left with no jobs are not sent.
        for (int row : dialog.Rows().value(n))
            note.jobIds << jobs[n].value(row - 1);
        if (!note.jobIds.isEmpty())
            chosen << note;
    }
    BatchPrintOptionsStruct options = dialog.Options();
    options.pdfTarget = m_pdfTarget;
    RunBatch(flow, chosen, options);
    return true;
}

CDlgBatchReport* CViewPrintJob::Report() const {
    return m_report;
}

void CViewPrintJob::RunBatch(CBatchPrintFlow& flow, const QList<BatchPrintNoteStruct>& chosen,
                             const BatchPrintOptionsStruct& options) {
    // The steps run in order, and any refusal stops before printing: duplicate confirmation,
    // report preparation, then the run.
    if (!CBatchDuplicateCheck(m_env).Confirm(chosen))
        return;
    CBatchRunReport report(m_env);
    if (!report.Prepare(chosen))
        return;
    const BatchPrintResultStruct result = flow.Run(chosen, options);
    if (result.outcome == BatchPrintResultStruct::Refused)
        return; // nothing went to the printer; the refusal has been said
    // The report is finished only when the run was not refused.
    report.Finish(result);
    // Not modal: the report stays at hand for printing and signing while the list goes on.
    delete m_report;
    m_report = new CDlgBatchReport(report, m_env.userName, this);
    m_report->setAttribute(Qt::WA_DeleteOnClose);
    m_report->show();
}

void CViewPrintJob::Setup() {
    SetupNote(m_noteId, m_printType);
}

void CViewPrintJob::SetupNote(const QString& noteId, int printType) {
    if (noteId.isEmpty())
        return;
    // Continuous paper and single sheets have separate parameter dialogs.
    if (printType == PrinterParamStruct::Continuous)
        CDlgPrintNoteParamSetupC(noteId, m_env.hostName, m_printers, &m_env.Conn(), this).exec();
    else
        CDlgPrintNoteParamSetup(noteId, m_env.hostName, m_printers, &m_env.Conn(), this).exec();
}

void CViewPrintJob::Preview() {
    // The selected jobs, or all listed, as the next print would take them with one copy.
    const QList<int> jobs = ListedJobs();
    QList<int> rows = SelectedRows();
    BatchPrintNoteStruct note{m_noteId, {}};
    // With no selection all listed jobs are previewed; otherwise only the selected ones, in listed
    // order.
    if (rows.isEmpty())
        note.jobIds = jobs;
    for (int row : rows)
        note.jobIds << jobs.value(row - 1);
    BatchPrintOptionsStruct options;
    options.printType = m_printType;
    QList<QImage> pages;
    // Rendered at 96 dpi for the screen. No dialog opens when the flow reports failure.
    if (CBatchPrintFlow(m_env).Preview({note}, options, 96, pages))
        CDlgBatchPreview(pages, this).exec();
}

void CViewPrintJob::Import() {
    if (m_noteId.isEmpty())
        return;
    CWizJobImport wizard(m_noteId, m_env, this);
    // The list is refreshed only when the wizard is accepted.
    if (wizard.exec() == QDialog::Accepted)
        Refresh();
}

void CViewPrintJob::ExportJobs() {
    const QString path = Prompt().ChooseSaveFile(QStringLiteral("导出"), QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    // Only the listed jobs are exported, as filtered and ordered. Cancelling the save dialog gives
    // an empty path and exports nothing.
    if (CPrintJobListFlow(m_env).Export(ListedJobs(), path, &error))
        Prompt().Message(QStringLiteral("导出完成。"));
    else
        Prompt().Message("导出失败：" + error, IPrompt::DefaultCaption(), PromptIcon::Error);
}

void CViewPrintJob::EditFilter() {
    // There is no source while no note is shown.
    if (!m_source)
        return;
    CPrintJobInfo store(&m_env.Conn());
    // Parts are reloaded each time, so the dialog offers the note's current parts.
    CDlgNoteQueryFilter dialog(CPrintQueryParts(m_env.Conn()).Load(m_noteId, Region(), m_env.userId),
                               store.Users(m_noteId), store.Hosts(m_noteId), m_source->Filter(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintQueryFilterStruct filter = dialog.Filter();
    // As in ShowNote, scope and user overwrite whatever the dialog returned.
    filter.jobScope = scopeOf(m_mode);
    filter.jobUserId = m_env.userId;
    // Applied before saving, so a failed save still leaves the list filtered, with the error
    // shown.
    m_source->SetFilter(filter);
    if (!CPrintFilterInfo(&m_env.Conn()).Save(m_noteId, m_env.userId, Region(), filter))
        Prompt().Message(QStringLiteral("过滤条件没有保存：") + m_env.Conn().ErrorText());
    Refresh();
}

void CViewPrintJob::DeleteJob() {
    // CurrentJob may be 0. The list refreshes only when the flow reports Done.
    if (CPrintJobListFlow(m_env).Delete(CurrentJob()) == PrintFlowResult::Done)
        Refresh();
}

void CViewPrintJob::ClearJobs() {
    // An empty note is skipped before the flow is called.
    if (!m_noteId.isEmpty() && CPrintJobListFlow(m_env).Clear(m_noteId) == PrintFlowResult::Done)
        Refresh();
}

void CViewPrintJob::OpenJob() {
    const int id = CurrentJob();
    if (id <= 0)
        return;
    if (!HasNotePrintOpener()) {
        Prompt().Message(QStringLiteral("票据打印窗口尚未安装，不能打开票据。"));
        return;
    }
    NotePrintOpenStruct r;
    // The batch list edits its jobs; the approval lists only show the submitted notes.
    r.mode = Batch() ? 7 : 6;
    r.noteId = m_noteId;
    r.jobId = id;
    // The job's part values, read from its rows, are handed to the window.
    for (const PrintPartStruct& p : CPrintJobInfo(&m_env.Conn()).ReadRows(id))
        r.content << qMakePair(p.partName, p.dataValue);
    // Only the batch list refreshes, since the approval lists only show the note.
    if (OpenNotePrint(r).opened && Batch())
        Refresh();
}

namespace {
// Copies connection, user id, user name and right check into the context for the approval flow;
// other fields keep their defaults.
RegisterContext contextOf(const NotePrintEnvStruct& env) {
    RegisterContext ctx;
    ctx.connection = env.connection;
    ctx.userId = env.userId;
    ctx.userName = env.userName;
    ctx.hasRight = env.hasRight;
    return ctx;
}
} // namespace

void CViewPrintJob::Decide() {
    const int id = CurrentJob();
    CPrintJobInfo::StuPrintJobList job;
    // With no current job, ReadHeader is not called, and both failures get the same prompt.
    if (id <= 0 || !CPrintJobInfo(&m_env.Conn()).ReadHeader(id, job)) {
        Prompt().Message(QStringLiteral("请选择一行票据记录。"));
        return;
    }
    CDlgQuotaDecision dialog(job.noteName, job.userName, job.printTime, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The approve flag and the reason come from the dialog. The list refreshes only when the flow
    // reports success.
    if (CNoteApprovalFlow(contextOf(m_env), m_system).Decide(id, dialog.Approve(), dialog.Reason()))
        Refresh();
}

void CViewPrintJob::PrintApproved() {
    const int id = CurrentJob();
    bool moveToHistory = false;
    // CanPrint returning false covers every job not printable here. Only when the flow also sets
    // moveToHistory is the job's source type changed, and the list is then refreshed even if
    // saving failed.
    if (!CNoteApprovalFlow(contextOf(m_env), m_system).CanPrint(id, &moveToHistory)) {
        // A rejected note leaves the submissions for the printed-and-closed list.
        if (moveToHistory) {
            CPrintJobInfo store(&m_env.Conn());
            if (!store.SetSourceType(id, CPrintJobInfo::ApprovedPrinted))
                Prompt().Message("保存打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                                 PromptIcon::Error);
            Refresh();
        }
        return;
    }
    // A job that may be printed is not printed here; the user is sent to the note print window.
    Prompt().Message(QStringLiteral("该票据已审批通过，请在票据打印窗口中用【已审票据】出票。"));
}
