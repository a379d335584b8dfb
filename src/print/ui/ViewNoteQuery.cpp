/*
 * Shows the print records or print jobs of one note in a CListView and runs the record commands
 * from its tool bar. The constructor loads the note's query parts and user columns for the region
 * matching the store kind. It builds a CPrintListSource with the user's saved filter, hands it to
 * the list view and keeps a raw pointer for later filter changes. Commands read the current row's
 * ID through CurrentRecord, then open the note print window or call CPrintRecordFlow. They refresh
 * the list when the action reports success, and Refresh keeps the same record selected while it is
 * still listed.
 */
#include "print/ui/ViewNoteQuery.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "note/NotePartColumnStore.h"
#include "note/NotePartProInfo.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/NotePrintOpener.h"
#include "print/PrintFilterInfo.h"
#include "print/PrintListSource.h"
#include "print/PrintQueryParts.h"
#include "print/PrintRecordFlow.h"
#include "print/PrintTemplateStore.h"
#include "print/ui/DlgNoteQueryFilter.h"
#include "print/ui/DlgPrintLog.h"
#include "print/ui/DlgReprintSetup.h"
#include "widgets/ListModel.h"
#include "widgets/ui/HelpViewer.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

CViewNoteQuery::CViewNoteQuery(const QString& noteId, PrintStoreKind kind, QWidget* parent)
    : QWidget(parent), m_noteId(noteId), m_kind(kind), m_list(new CListView(this)) {
    CAdoConnection& db = AccountConnection();
    m_noteName = CNoteInfo(&db).NoteName(noteId);
    // Parts, column settings and the saved filter are all keyed by note, user and region, so
    // records and jobs keep separate settings.
    m_parts = CPrintQueryParts(db).Load(noteId, UseRegion(), CurrentUserID());
    const QList<CNotePartProInfo::StuPartPro> props =
        CNotePartProInfo(&db).UserColumns(noteId, CurrentUserID(), UseRegion());
    m_list->SetColumns(PrintListKeys::Defaults(props),
                       std::make_unique<CNotePartColumnStore>(db, noteId, UseRegion(), CurrentUserID()));
    auto source = std::make_unique<CPrintListSource>(db, kind, noteId, m_parts);
    // The pointer is taken before the unique_ptr is moved into the list view. After the move it
    // stays valid only as long as the view keeps this source.
    m_source = source.get();
    PrintQueryFilterStruct saved;
    QString error;
    // Three outcomes: a loaded filter is applied; a failed load with an error text is reported; a
    // failed load with no error leaves the list unfiltered without a message.
    if (CPrintFilterInfo(&db).Load(noteId, CurrentUserID(), UseRegion(), saved, &error))
        m_source->SetFilter(saved);
    else if (!error.isEmpty())
        Prompt().Message(error); // a filter this version cannot read: the list starts without it
    m_list->SetRowSource(std::move(source));
    m_list->SetTitle(QStringLiteral("票据查询"));

    AddAction(QStringLiteral("显示票据"), "document-open", &CViewNoteQuery::ShowRecord);
    AddAction(QStringLiteral("修改"), "document-edit", &CViewNoteQuery::ChangeRecord);
    AddAction(QStringLiteral("重新打印"), "document-print", &CViewNoteQuery::Reprint);
    AddAction(QStringLiteral("作废"), "edit-delete", &CViewNoteQuery::VoidRecord);
    AddAction(QStringLiteral("取消作废"), "edit-undo", &CViewNoteQuery::UnvoidRecord);
    AddAction(QStringLiteral("删除记录"), "list-remove", &CViewNoteQuery::DeleteRecord);
    AddAction(QStringLiteral("清空数据"), "edit-clear", &CViewNoteQuery::ClearRecords);
    AddAction(QStringLiteral("选择"), "dialog-ok", &CViewNoteQuery::Choose);
    AddAction(QStringLiteral("过滤"), "view-filter", &CViewNoteQuery::EditFilter);
    // Commands given no slot are wired below by looking them up by text, so the texts passed to
    // AddAction must be unique.
    AddAction(QStringLiteral("刷新"), "view-refresh", nullptr);
    AddAction(QStringLiteral("作废记录"), "view-history", &CViewNoteQuery::ShowVoidLog);
    AddAction(QStringLiteral("帮助"), "help-contents", nullptr);
    AddAction(QStringLiteral("退出"), "window-close", nullptr);
    connect(Action(QStringLiteral("刷新")), &QAction::triggered, this, [this] { Refresh(); });
    connect(Action(QStringLiteral("帮助")), &QAction::triggered, this,
            [] { CHelpViewer::Open(QStringLiteral("如何票据查询.htm")); });
    connect(Action(QStringLiteral("退出")), &QAction::triggered, this, [this] { deleteLater(); });
    connect(m_list, &CListView::RowActivated, this, [this](int) { ShowRecord(); });
    // The list's own refresh and column filter give way to the query's: one "刷新", one "过滤".
    m_list->HideCommonCommand(QStringLiteral("list.refresh"));
    m_list->HideCommonCommand(QStringLiteral("list.filter"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // The list is first filled here, after the source and the columns are in place.
    Refresh();
}

int CViewNoteQuery::UseRegion() const {
    // Maps the store kind to the region under which columns, parts and filters are stored.
    return m_kind == PrintStoreKind::Jobs ? CNotePartProInfo::Jobs : CNotePartProInfo::PrintRecords;
}

// Each command is owned by this widget, shown by the list view and kept in m_actions so that
// Action can find it by its text.
QAction* CViewNoteQuery::AddAction(const QString& text, const QString& icon, void (CViewNoteQuery::*slot)()) {
    auto* action = new QAction(ThemeIcon(icon), text, this);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    m_list->AddCommand(action);
    m_actions << action;
    return action;
}

// Linear search by visible text: the first match wins, and null comes back when none matches.
QAction* CViewNoteQuery::Action(const QString& text) const {
    for (QAction* a : m_actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

const PrintQueryFilterStruct& CViewNoteQuery::Filter() const {
    return m_source->Filter();
}

bool CViewNoteQuery::Refresh() {
    // The record the user stood on stays chosen when it is still listed.
    const int current = CurrentRecord();
    const bool ok = m_list->Refresh();
    const CListModel* model = m_list->Model();
    const int id = model->ColumnIndex(QStringLiteral("ID"));
    // Walks the shown rows in display order, mapping each to its source row. If record 57 was
    // current and now shows at row 2, row 2 becomes current. When no record was current (0), or
    // there is no ID column, the loop is skipped.
    for (int row = 0; current > 0 && id >= 0 && row < model->RowShownCount(); ++row) {
        const int source = model->SourceRow(row);
        if (source >= 0 && model->Rows()[source][id].toInt() == current) {
            m_list->Table()->setCurrentIndex(m_list->Table()->model()->index(row, 0));
            break;
        }
    }
    return ok;
}

int CViewNoteQuery::CurrentRecord() const {
    const int row = m_list->CurrentSourceRow();
    const CListModel* model = m_list->Model();
    const int id = model->ColumnIndex(QStringLiteral("ID"));
    // Zero covers no current row, a model without an ID column and a row past the data. Callers
    // treat any id of 0 or less as no record.
    if (row < 0 || id < 0 || row >= int(model->Rows().size()))
        return 0;
    return model->Rows()[row][id].toInt();
}

namespace {
// The record's part values, as the printing window loads them.
QList<QPair<QString, QString>> contentOf(PrintStoreKind kind, int id) {
    // The pairs come in the order ReadParts returns them from the store of the given kind.
    QList<QPair<QString, QString>> content;
    for (const PrintPartStruct& p : CBaseOrderQuery(kind).ReadParts(id))
        content << qMakePair(p.partName, p.dataValue);
    return content;
}

bool open(const NotePrintOpenStruct& request) {
    // With no print window installed, the user is told and false is returned, so callers skip
    // their refresh.
    if (!HasNotePrintOpener()) {
        Prompt().Message(QStringLiteral("票据打印窗口尚未安装，不能打开票据。"));
        return false;
    }
    return OpenNotePrint(request).opened;
}
} // namespace

void CViewNoteQuery::ShowRecord() {
    const int id = CurrentRecord();
    if (id <= 0)
        return;
    NotePrintOpenStruct r;
    // Jobs and records open with different mode codes. The conditional assignment below puts the
    // id into jobId or recordId to match.
    r.mode = m_kind == PrintStoreKind::Jobs ? 6 : 5;
    r.noteId = m_noteId;
    (m_kind == PrintStoreKind::Jobs ? r.jobId : r.recordId) = id;
    r.content = contentOf(m_kind, id);
    // Showing a record uses the template stored with it rather than the note's current one.
    r.useTemplateOfThen = true;
    open(r);
}

void CViewNoteQuery::ChangeRecord() {
    const int id = CurrentRecord();
    if (id <= 0)
        return;
    NotePrintOpenStruct r;
    r.mode = m_kind == PrintStoreKind::Jobs ? 7 : 4;
    r.noteId = m_noteId;
    (m_kind == PrintStoreKind::Jobs ? r.jobId : r.recordId) = id;
    r.content = contentOf(m_kind, id);
    // The list is refreshed only when the window reports that it opened.
    if (open(r))
        Refresh();
}

void CViewNoteQuery::Reprint() {
    const int id = CurrentRecord();
    // Reprinting is offered for print records only; for jobs the command does nothing.
    if (id <= 0 || m_kind != PrintStoreKind::Records)
        return;
    PrintRecordStruct record;
    CBaseOrderQuery(m_kind).ReadRecord(id, record);
    // Whether the note was redesigned since: the template then against the template now.
    bool changed = false;
    QByteArray then;
    // changed stays false when the record has no template hash, the stored template cannot be
    // loaded, or writing or reading the current template fails. Only a full round trip that yields
    // a different hash sets it.
    if (!record.templateHash.isEmpty() && CPrintTemplateStore().Load(record.templateHash, then)) {
        const QString file = NoteScratch::Path(NoteScratch::kPartList);
        QByteArray now;
        changed = CNoteInfo().WriteTemplateToFile(m_noteId, true, file) && NoteScratch::Read(file, now) &&
                  CPrintTemplateStore::HashOf(now) != record.templateHash;
        // The scratch file is removed whether or not the comparison succeeded.
        QFile::remove(file);
    }
    CDlgReprintSetup dialog(changed, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    NotePrintOpenStruct r;
    r.mode = 4;
    r.noteId = m_noteId;
    // Overwrite passes this record's id; otherwise recordId is 0.
    r.recordId = dialog.Overwrite() ? id : 0;
    r.content = contentOf(m_kind, id);
    // The dialog was told whether the templates differ; its choice decides which template the
    // window uses.
    r.useTemplateOfThen = dialog.TemplateOfThen();
    if (open(r))
        Refresh();
}

void CViewNoteQuery::VoidRecord() {
    // With no current row the flow receives 0. The list refreshes only when the flow reports Done,
    // as in the three commands below.
    if (CPrintRecordFlow(m_kind).Void(CurrentRecord()) == PrintFlowResult::Done)
        Refresh();
}

void CViewNoteQuery::UnvoidRecord() {
    if (CPrintRecordFlow(m_kind).Unvoid(CurrentRecord()) == PrintFlowResult::Done)
        Refresh();
}

void CViewNoteQuery::DeleteRecord() {
    if (CPrintRecordFlow(m_kind).Delete(CurrentRecord()) == PrintFlowResult::Done)
        Refresh();
}

void CViewNoteQuery::ClearRecords() {
    if (CPrintRecordFlow(m_kind).Clear(m_noteId) == PrintFlowResult::Done)
        Refresh();
}

void CViewNoteQuery::Choose() {
    const int id = CurrentRecord();
    // Only a positive record id is handed on; with no current row nothing is emitted.
    if (id > 0)
        emit RecordChosen(id);
}

void CViewNoteQuery::EditFilter() {
    CBaseOrderQuery store(m_kind);
    // The dialog offers the users and hosts found for this note and starts from the filter in
    // force.
    CDlgNoteQueryFilter dialog(m_parts, store.Users({m_noteId}), store.Hosts({m_noteId}), Filter(), this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyFilter(dialog.Filter());
}

void CViewNoteQuery::ApplyFilter(const PrintQueryFilterStruct& filter) {
    // The filter takes effect before it is saved. A failed save therefore still leaves the list
    // filtered for this session, and the connection's error text is shown.
    m_source->SetFilter(filter);
    if (!CPrintFilterInfo().Save(m_noteId, CurrentUserID(), UseRegion(), filter))
        Prompt().Message(QStringLiteral("过滤条件没有保存：") + AccountConnection().ErrorText());
    Refresh();
}

void CViewNoteQuery::ShowVoidLog() {
    // Modal; the list is not refreshed afterwards.
    CDlgPrintLog(m_kind, m_noteId, this).exec();
}
