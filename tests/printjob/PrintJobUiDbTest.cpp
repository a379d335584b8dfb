/*
 * Drives the print-job windows end to end against the batch fixture's database: the job list view
 * in its batch, pending, own-submission and printed modes, the one-note and several-note print
 * dialogs, the preview, the note chooser, the approval decision and the import wizard. Each test
 * builds views through View(), which binds a separate system database, the fake printer list and a
 * user chosen with As(). The fixture's scripted prompt gives back answers queued before each call
 * and records every message shown. A modal dialog opened inside a call is driven by a zero-delay
 * timer set before that call; the timer fires once the dialog's event loop runs and finds the
 * dialog as the active modal widget. Printing goes to a PDF target so that pages can be counted,
 * and the database is queried afterwards to see which jobs were removed, moved or recorded.
 */
#include "BatchFixture.h"

#include "app/ui/QtPrompt.h"
#include "note/NotePartProInfo.h"
#include "note/PrinterInfo.h"
#include "print/BatchDuplicateCheck.h"
#include "print/BatchRunReport.h"
#include "print/NotePrintOpener.h"
#include "print/PrintJobListFlow.h"
#include "print/ui/BatchPrintPanel.h"
#include "print/ui/DlgBatchPreview.h"
#include "print/ui/DlgBatchPrint.h"
#include "print/ui/DlgBatchPrintNotes.h"
#include "print/ui/DlgBatchReport.h"
#include "print/ui/DlgPrintJobChoose.h"
#include "print/ui/DlgQuotaDecision.h"
#include "print/ui/ViewPrintJob.h"
#include "print/ui/WizJobImport.h"
#include "register/NoteApprovalFlow.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {
// One printer, so that the dialogs never ask the machine's spooler.
class FakePrinters : public CPrinterInfo {
public:
    // Two fixed queues that share one driver name, so a dialog has a second printer to switch to;
    // the look-up in the print dialog test picks "other".
    QList<PrinterInfoStruct> ListPrinters() const override {
        return {{"queue", "driver"}, {"other", "driver"}};
    }
    // "queue" is the default, so it is the printer a dialog starts on when no look-up names
    // another.
    QString GetDefaultPrinter() const override { return "queue"; }
    QString GetDriverName(const QString&) const override { return "driver"; }
    // No paper sizes are listed for any queue.
    QList<PaperInfoStruct> ListPapers(const QString&) const override { return {}; }
};

// The job list windows over the batch fixture's two notes, with a users' database for the approvals:
// user 5 may approve any amount of every note.
class PrintJobUiTest : public BatchFixture {
protected:
    // A skipped base fixture returns early, so the system database is never made for a skipped
    // test.
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped())
            return;
        m_sysDb = std::make_unique<CTestDatabase>();
        QString error;
        // The error text filled in by Apply is streamed into the failure message.
        ASSERT_TRUE(CSchema::Apply(CSchema::System, m_sysDb->Connection(), &error)) << error.toStdString();
        // The access row goes into the fixture's own database (Db()), while the System schema was
        // applied to m_sysDb.
        ASSERT_TRUE(Db().Execute("INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) "
                                 "VALUES (5,3,16,'-1',-1,0)"));
    }
    // The system database is released before the base fixture is torn down, which is the reverse
    // of the order SetUp built them in.
    void TearDown() override {
        m_sysDb.reset();
        BatchFixture::TearDown();
    }
    // Copies the fixture's environment and swaps in the user; the name is the id written in
    // decimal, so As(5) gives user name "5".
    NotePrintEnvStruct As(int user) {
        NotePrintEnvStruct env = Env();
        env.userId = user;
        env.userName = QString::number(user);
        return env;
    }
    // Every view lists only the first note, runs as user 3 unless told otherwise, and opens at a
    // fixed size so each view starts with the same geometry.
    std::unique_ptr<CViewPrintJob> View(PrintJobViewMode mode, int user = 3) {
        auto view = std::make_unique<CViewPrintJob>(QStringList{m_notes[0]}, mode, As(user));
        view->SetSystemConnection(&m_sysDb->Connection());
        view->SetPrinters(&m_printers);
        view->resize(960, 420);
        return view;
    }
    // Sets the current index in column 0 of the table's own model, so the row is counted in
    // display order.
    static void SelectRow(CViewPrintJob& view, int row) {
        view.List()->Table()->setCurrentIndex(view.List()->Table()->model()->index(row, 0));
    }
    // Maps the shown row back to its source row and reads the stored value by column key, so the
    // result is the raw stored text and not the formatted display.
    static QString Cell(const CViewPrintJob& view, int row, const QString& key) {
        const CListModel* m = view.List()->Model();
        return m->Rows()[m->SourceRow(row)][m->ColumnIndex(key)].toString();
    }
    // Count returns the single integer of the query, here the job's SourceType.
    int SourceType(int job) { return Count("SELECT SourceType FROM CN_PrintJobInfo WHERE ID = ?", {job}); }

    std::unique_ptr<CTestDatabase> m_sysDb;
    FakePrinters m_printers;
};

TEST_F(PrintJobUiTest, CommandsFollowTheModeAndTheRight) {
    AddJob(m_notes[0], "10000001");
    // Per mode and batch right: the action titles expected visible and enabled, visible but
    // disabled, and hidden.
    struct Case {
        PrintJobViewMode mode;
        bool batchRight;
        QStringList shownEnabled;
        QStringList shownDisabled;
        QStringList hidden;
    };
    const QList<Case> cases = {
        {PrintJobViewMode::Batch,
         true,
         {"选择", "打印", "导入", "删除记录", "清空数据", "单页纸", "连续纸", "关闭"},
         {},
         {"审批", "出票", "显示票据", "待审批"}},
        {PrintJobViewMode::Batch, false, {"删除记录", "清空数据"}, {"打印", "导入", "修改票据"}, {"审批"}},
        {PrintJobViewMode::Pending,
         true,
         {"显示票据", "审批", "待审批", "已打印"},
         {},
         {"打印", "导入", "删除记录", "清空数据", "单页纸", "出票"}},
        {PrintJobViewMode::OwnSubmissions, true, {"显示票据", "出票"}, {}, {"打印", "审批", "待审批"}},
    };
    // Source 0 and 2: one job in the batch list and one in the approval lists.
    AddJob(m_notes[0], "20000001", "100.00", 2);
    for (const Case& c : cases) {
        // Appending the batch-print right of the note to denied takes that right away for this
        // case; denied is cleared at the end of each pass, so the next case starts with every
        // right.
        if (!c.batchRight)
            denied << "NOTEBATCHPRINT" + m_notes[0];
        auto view = View(c.mode);
        view->show();
        // With one job of source 0 and one of source 2, each mode must list exactly one of them.
        ASSERT_EQ(view->ListedJobs().size(), 1);
        // The one row is selected before the actions are checked.
        SelectRow(*view, 0);
        // Labels failures, for example "mode N without right".
        const std::string where =
            "mode " + std::to_string(int(c.mode)) + (c.batchRight ? "" : " without right");
        for (const QString& t : c.shownEnabled) {
            // Only shownEnabled titles are checked for existence before they are used.
            ASSERT_NE(view->Action(t), nullptr) << t.toStdString();
            EXPECT_TRUE(view->Action(t)->isVisible() && view->Action(t)->isEnabled())
                << where << " " << t.toStdString();
        }
        for (const QString& t : c.shownDisabled)
            EXPECT_TRUE(view->Action(t)->isVisible() && !view->Action(t)->isEnabled())
                << where << " " << t.toStdString();
        for (const QString& t : c.hidden)
            EXPECT_FALSE(view->Action(t)->isVisible()) << where << " " << t.toStdString();
        denied.clear();
    }
    // The paper kind is the next print's.
    auto view = View(PrintJobViewMode::Batch);
    // A fresh batch view starts on single sheets (0); triggering continuous paper gives 1 and
    // unchecks the single-sheet action.
    EXPECT_EQ(view->PrintType(), 0);
    view->Action("连续纸")->trigger();
    EXPECT_EQ(view->PrintType(), 1);
    EXPECT_TRUE(view->Action("连续纸")->isChecked() && !view->Action("单页纸")->isChecked());
}

TEST_F(PrintJobUiTest, BatchListShowsItsJobsAndClearsOnlyThem) {
    // Sources 0 and 1 belong to the batch list; source 2 (submitted) and the second note's job
    // must stay out of it.
    const int a = AddJob(m_notes[0], "10000001", "100.00", 0);
    const int b = AddJob(m_notes[0], "10000002", "250.50", 1);
    const int submitted = AddJob(m_notes[0], "10000003", "9000.00", 2);
    AddJob(m_notes[1], "10000004");
    auto view = View(PrintJobViewMode::Batch, 0);
    EXPECT_EQ(view->ListedJobs(), (QList<int>{a, b}));
    // Cell reads the stored time string, while the column definition carries the display format
    // applied on screen.
    EXPECT_EQ(Cell(*view, 0, "PrintTime"), "2026-12-01T09:00:00.000");
    EXPECT_EQ(view->List()->Model()->Columns()[view->List()->Model()->ColumnIndex("PrintTime")].format,
              "yyyy年MM月dd日 HH:mm:ss");
    // The flow's own id query agrees with what the view lists.
    EXPECT_EQ(CPrintJobListFlow(As(0)).BatchJobIds(m_notes[0]), (QList<int>{a, b}));

    // Not an administrator: refused before anything is asked.
    auto clerk = View(PrintJobViewMode::Batch, 3);
    // User 3 is refused with the administrator message before any confirmation is asked, so no
    // answer is queued.
    clerk->ClearJobs();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"您没有清空数据的权限,请以管理员用户身份登录后再试。"});
    m_prompt.Clear();
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // User 0 confirms with the queued Yes and the batch list empties.
    view->ClearJobs();
    EXPECT_EQ(m_prompt.Messages(),
              QStringList{"清空数据将导致该票据所有的批量打印记录被删除。请确定是否继续。"});
    EXPECT_TRUE(view->ListedJobs().isEmpty());
    // Only the submitted job is left for the first note, checked by id on the next line.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE NoteID = ?", {m_notes[0]}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE ID = ?", {submitted}), 1);
    // The list rows of the cleared jobs are deleted along with their info rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobList WHERE InfoID IN (?, ?)", {a, b}), 0);
    // The second note's job is untouched by clearing the first note.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE NoteID = ?", {m_notes[1]}), 1);
}

// The print time is shown whole by default; a width the user dragged is kept, over the next opening too.
TEST_F(PrintJobUiTest, ColumnsFitTheirContentUnlessTheUserResizedThem) {
    AddJob(m_notes[0], "10000001");
    // Walks the shown columns in display order to find the header section of a key; -1 means the
    // column is not shown.
    const auto shownWidth = [](CViewPrintJob& view, const QString& key) {
        const CListModel* m = view.List()->Model();
        for (int s = 0; s < m->ShownCount(); ++s) {
            if (m->ShownColumn(s).key == key)
                return view.List()->Table()->horizontalHeader()->sectionSize(s);
        }
        return -1;
    };
    // Resizes the header section of the shown column with that key; the view is expected to store
    // the width.
    const auto resize = [](CViewPrintJob& view, const QString& key, int width) {
        const CListModel* m = view.List()->Model();
        for (int s = 0; s < m->ShownCount(); ++s) {
            if (m->ShownColumn(s).key == key)
                view.List()->Table()->horizontalHeader()->resizeSection(s, width);
        }
    };
    auto view = View(PrintJobViewMode::Batch);
    view->show();
    // Pixel width of the formatted time in the table's font; the fitted column must be wider than
    // this, leaving room beyond the text.
    const int whole = view->List()->Table()->fontMetrics().horizontalAdvance("2026年12月01日 09:00:00");
    const int fitted = shownWidth(*view, "PrintTime");
    EXPECT_GT(fitted, whole);
    // Stored rows still at their first width (another column saved) do not narrow it.
    resize(*view, "UserName", 120);
    struct Case {
        int dragged; // 0: not touched
        int expected;
    };
    // Each pass drags the time column on the first view (unless dragged is 0) and opens a new
    // view, so the expected width is what comes back from storage: the fitted width when
    // untouched, otherwise 140 or 320.
    for (const Case& c : {Case{0, fitted}, Case{140, 140}, Case{320, 320}}) {
        if (c.dragged)
            resize(*view, "PrintTime", c.dragged);
        auto again = View(PrintJobViewMode::Batch);
        again->show();
        EXPECT_EQ(shownWidth(*again, "PrintTime"), c.expected) << c.dragged;
        // The UserName width of 120 is kept through every pass.
        EXPECT_EQ(shownWidth(*again, "UserName"), 120) << c.dragged;
    }
}

TEST_F(PrintJobUiTest, PrintDialogsRefuseBadRangesAndCopies) {
    CDlgBatchPrint one(m_printers, 0, 5, {2, 4});
    int lookUps = 0;
    // Counts calls; type 1 (continuous) finds no parameters and returns -1, and any other type
    // gives printer "other", with paper mode 2 when sideways and 1 when upright.
    one.Panel()->SetLookUp([&](int type, bool sideways, const QString&, PrinterParamStruct& p) {
        ++lookUps;
        if (type == 1)
            return -1;
        p.printerName = "other";
        p.paperMode = sideways ? 2 : 1;
        p.paperName = sideways ? "自定义纸" : "A4";
        return 0;
    });
    // The dialog opens on single sheets and upright.
    EXPECT_TRUE(one.Panel()->SingleRadio()->isChecked() && one.Panel()->UprightRadio()->isChecked());
    // The note's own printer is chosen, and the stored paper shown.
    EXPECT_EQ(one.Panel()->PrinterBox()->currentText(), "other");
    EXPECT_EQ(one.Panel()->PaperModeLabel()->text(), "纸张模式：套用");
    EXPECT_EQ(one.Panel()->PaperLabel()->text(), "纸型：A4");
    one.Panel()->SidewaysRadio()->setChecked(true);
    EXPECT_EQ(one.Panel()->PaperModeLabel()->text(), "纸张模式：自定义");
    one.Panel()->ContinuousRadio()->setChecked(true);
    // The -1 from the look-up for continuous paper shows the message asking for parameters to be
    // set up.
    EXPECT_EQ(one.Panel()->PaperModeLabel()->text(), "没有找到打印参数，请先设置。");
    // Looked up at least at opening, on turning sideways and on switching to continuous paper.
    EXPECT_GT(lookUps, 2);

    one.RangeRadio()->setChecked(true);
    // With five jobs: a reversed range, equal ends, zero, a trailing comma, a number past 5 and a
    // non-number are each refused with the format message, and the dialog stays unaccepted.
    for (const char* bad : {"7-5", "5-5", "0", "1,", "6", "x"}) {
        m_prompt.Clear();
        one.RangeEdit()->setText(bad);
        one.accept();
        EXPECT_EQ(m_prompt.Messages(), QStringList{"指定打印范围格式错误。"}) << bad;
        EXPECT_EQ(one.result(), 0) << bad;
    }
    m_prompt.Clear();
    // Spaces are trimmed, so " 1, 3-4 " gives rows 1, 3 and 4.
    one.RangeEdit()->setText(" 1, 3-4 ");
    // Zero copies is refused with its own message after the range has passed.
    one.Panel()->CopiesBox()->setValue(0);
    one.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"副本份数错误。"});
    one.Panel()->CopiesBox()->setValue(2);
    one.Panel()->CollateBox()->setChecked(true);
    one.accept();
    EXPECT_EQ(one.result(), QDialog::Accepted);
    EXPECT_EQ(one.Rows(), (QList<int>{1, 3, 4}));
    const BatchPrintOptionsStruct o = one.Options();
    EXPECT_EQ(o.copies, 2);
    // Sideways and continuous paper remain from the earlier radio changes, and the printer is the
    // look-up's "other".
    EXPECT_TRUE(o.collate && o.sideways);
    EXPECT_EQ(o.printType, 1);
    EXPECT_EQ(o.printer, "other");

    // The view's paper kind comes in checked.
    CDlgBatchPrint selected(m_printers, 1, 5, {4, 2});
    EXPECT_TRUE(selected.Panel()->ContinuousRadio()->isChecked() &&
                !selected.Panel()->SingleRadio()->isChecked());
    selected.SelectedRadio()->setChecked(true);
    selected.accept();
    // The selected rows come back sorted: {4, 2} gives {2, 4}.
    EXPECT_EQ(selected.Rows(), (QList<int>{2, 4}));

    // Several notes: a range per note, empty for all; the bad one is named by moving to it.
    CDlgBatchPrintNotes grid(m_printers, 0, {{"A", "甲", 3}, {"B", "乙", 2}});
    // The paper name is the note id joined to the printer; "纸型：A" at the next check shows that the
    // printer passed for the first note is empty.
    grid.SetLookUp([](const QString& note, int, bool, const QString& printer, PrinterParamStruct& p) {
        p.paperMode = 0;
        p.paperName = note + printer;
        return 0;
    });
    EXPECT_EQ(grid.Panel()->PaperLabel()->text(), "纸型：A");
    // Column 2 of the grid holds the range, and moving to row 1 shows note B's parameters.
    grid.Grid()->setCurrentCell(1, 2);
    EXPECT_EQ(grid.Panel()->PaperModeLabel()->text(), "纸张模式：自动");
    EXPECT_EQ(grid.Panel()->PaperLabel()->text(), "纸型：B");
    grid.Grid()->item(0, 2)->setText("2-3");
    // Note B has only 2 jobs, so "3" is out of range; the error moves the current row to it.
    grid.Grid()->item(1, 2)->setText("3");
    m_prompt.Clear();
    grid.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"指定打印范围格式错误。"});
    EXPECT_EQ(grid.Grid()->currentRow(), 1);
    // An empty range means every job of the note, so B gives {1, 2}.
    grid.Grid()->item(1, 2)->setText("");
    grid.InterleaveBox()->setChecked(true);
    grid.ReminderBox()->setChecked(true);
    grid.accept();
    EXPECT_EQ(grid.result(), QDialog::Accepted);
    EXPECT_EQ(grid.Rows(), (QList<QList<int>>{{2, 3}, {1, 2}}));
    EXPECT_TRUE(grid.Options().interleave && grid.Options().paperReminder);
    EXPECT_TRUE(grid.Options().printer.isEmpty()); // each note on its own printer
}

TEST_F(PrintJobUiTest, PrintingARangeTakesTheListedRows) {
    // Three jobs of the first note; the view as user 0 must list them in the same order.
    const QList<int> jobs = AddJobs(m_notes[0], 3);
    auto view = View(PrintJobViewMode::Batch, 0);
    view->SetPdfTarget(m_dir.filePath("run.pdf"));
    ASSERT_EQ(view->ListedJobs(), jobs);
    // Runs inside the print dialog's modal loop and picks rows 3 and 1 by range.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CDlgBatchPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->RangeRadio()->setChecked(true);
        d->RangeEdit()->setText("3,1");
        d->accept();
    });
    // Answers the paper-loading message that comes after the dialog.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    view->Print();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请装好纸张，按确定后开始打印。"});
    // Two pages, one per chosen job; only the middle job stays listed and two print records are
    // booked.
    EXPECT_EQ(PdfPages(m_dir.filePath("run.pdf")), 2);
    EXPECT_EQ(view->ListedJobs(), QList<int>{jobs[1]});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 2);
}

// A job printed before is named before the run; No prints nothing, Yes prints all and shows the report.
TEST_F(PrintJobUiTest, DuplicatesAreConfirmedAndTheRunReported) {
    PrintRecordStruct earlier = Record(m_notes[0], "2026-12-01 08:00:00");
    earlier.parts = {Part("出票人账号", "6222000011112222")};
    ASSERT_GT(Store().AddRecord(earlier), 0);
    const QList<int> jobs = AddJobs(m_notes[0], 2);
    ASSERT_TRUE(CPrintJobInfo(&Db()).SetValue(jobs[1], "出票人账号", "6222000099998888"));
    struct Case {
        PromptAnswer answer;
        int pages; // -1: no PDF
        bool reported;
    };
    // No stops before printing, so no PDF exists (-1) and no report is made; Yes goes on to the
    // paper message, which needs a second answer.
    for (const Case& c : {Case{PromptAnswer::No, -1, false}, Case{PromptAnswer::Yes, 2, true}}) {
        m_prompt.Clear();
        auto view = View(PrintJobViewMode::Batch, 0);
        view->SetPdfTarget(m_dir.filePath("dup.pdf"));
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<CDlgBatchPrint*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->accept();
        });
        m_prompt.QueueAnswer(c.answer);
        if (c.reported)
            m_prompt.QueueAnswer(PromptAnswer::Ok); // the paper
        view->Print();
        const QStringList messages = m_prompt.Messages();
        ASSERT_FALSE(messages.isEmpty());
        // The duplicate question names the first job only, since the second job's account no
        // longer matches the earlier record.
        EXPECT_TRUE(messages[0].contains(QString("任务 %1").arg(jobs[0])) &&
                    !messages[0].contains(QString("任务 %1").arg(jobs[1])))
            << messages[0].toStdString();
        EXPECT_EQ(PdfPages(m_dir.filePath("dup.pdf")), c.pages) << messages.join("|").toStdString();
        ASSERT_EQ(view->Report() != nullptr, c.reported);
        if (!c.reported) {
            // After No both jobs stay listed.
            EXPECT_EQ(view->ListedJobs(), jobs);
            continue;
        }
        const ListTableStruct table = view->Report()->List()->Model()->Table("t", "f");
        EXPECT_EQ(table.rows.size(), 2u);
        ASSERT_TRUE(table.hasTotal);
        // Column 4 of the report total sums the two printed jobs to 200.00.
        EXPECT_EQ(table.Text(table.total[4], 4), "200.00");
        EXPECT_TRUE(view->Report()->isVisible());
    }
}

TEST_F(PrintJobUiTest, SeveralNotesPrintTheirRangesInterleaved) {
    const QList<int> first = AddJobs(m_notes[0], 2);
    // The second note's jobs are numbered from 20000001, so their payees differ from the first
    // note's.
    AddJobs(m_notes[1], 2, 20000001);
    auto view = View(PrintJobViewMode::Batch, 0);
    view->SetNotes({m_notes[0], m_notes[1]});
    // The view shows the second note while the dialog covers both notes.
    view->ShowNote(m_notes[1]);
    view->SetPdfTarget(m_dir.filePath("run.pdf"));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CDlgBatchPrintNotes*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Grid row 0 (the first note) prints only its job 2; row 1 is left empty, so all of the
        // second note's jobs print.
        d->Grid()->item(0, 2)->setText("2");
        d->InterleaveBox()->setChecked(true);
        d->accept();
    });
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    view->Print();
    EXPECT_EQ(PdfPages(m_dir.filePath("run.pdf")), 3);
    // Round robin in grid order: the first note's second job, then the second note's two.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE ID = ?", {first[0]}), 1);
    const QStringList payees = {"P10000002", "P20000001", "P20000002"};
    // Reads the payee of each print record in record id order, which is the order the jobs were
    // printed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            Db().QueryString("SELECT L.DataValue FROM CN_NotePrintList L JOIN CN_NotePrintInfo I ON "
                             "I.ID = L.InfoID WHERE L.PartName = '收款人' ORDER BY I.ID LIMIT 1 OFFSET " +
                             QString::number(i)),
            payees[i]);
    // The second note's list is empty after the run, while switching back to the first note still
    // lists its unprinted job.
    EXPECT_TRUE(view->ListedJobs().isEmpty());
    view->ShowNote(m_notes[0]);
    EXPECT_EQ(view->ListedJobs(), QList<int>{first[0]});
}

TEST_F(PrintJobUiTest, OpeningAJobEditsItInTheBatchListAndShowsItElsewhere) {
    const int batchJob = AddJob(m_notes[0], "10000001");
    AddJob(m_notes[0], "30000001", "9000.00", CPrintJobInfo::Submitted);
    QList<NotePrintOpenStruct> opened;
    // Captures each open request instead of opening a note; the outcome returned is fixed.
    SetNotePrintOpener([&](const NotePrintOpenStruct& r) {
        opened << r;
        return NotePrintOutcomeStruct{true, 2, 0};
    });
    for (PrintJobViewMode mode : {PrintJobViewMode::Batch, PrintJobViewMode::Pending}) {
        // User 5 opens row 0 in the batch view and then in the pending view.
        auto view = View(mode, 5);
        SelectRow(*view, 0);
        view->OpenJob();
    }
    // The stub captures the local list by reference, so it is cleared before the list goes out of
    // scope.
    SetNotePrintOpener({});
    ASSERT_EQ(opened.size(), 2);
    // Opening from the batch list asks for mode 7 with the job's id; opening from the pending list
    // asks for mode 6, and each request carries that job's own part values.
    EXPECT_EQ(opened[0].mode, 7);
    EXPECT_EQ(opened[0].jobId, batchJob);
    EXPECT_TRUE(opened[0].content.contains(qMakePair(QString("收款人"), QString("P10000001"))));
    EXPECT_EQ(opened[1].mode, 6);
    EXPECT_TRUE(opened[1].content.contains(qMakePair(QString("收款人"), QString("P30000001"))));
}

TEST_F(PrintJobUiTest, PreviewShowsThePagesInPrintOrder) {
    const QList<int> jobs = AddJobs(m_notes[0], 3);
    BatchPrintOptionsStruct options;
    options.copies = 2;
    options.collate = true;
    QList<QImage> pages;
    // Three jobs and two copies give six images; nothing is printed or booked.
    ASSERT_TRUE(CBatchPrintFlow(As(0)).Preview({{m_notes[0], jobs}}, options, 48, pages));
    ASSERT_EQ(pages.size(), 6);
    for (const QImage& page : pages)
        EXPECT_FALSE(page.isNull());
    // Collated: 1 2 3 1 2 3; each job's own values on its page.
    EXPECT_EQ(pages[0], pages[3]);
    EXPECT_EQ(pages[2], pages[5]);
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_NE(pages[1], pages[2]);
    EXPECT_EQ(Jobs(), 3); // nothing printed, nothing booked

    CDlgBatchPreview dialog(pages);
    EXPECT_EQ(dialog.CountLabel()->text(), "第 1 页，共 6 页");
    // A page past the end is clamped to the last page, 6 of 6.
    dialog.ShowPage(9);
    EXPECT_EQ(dialog.CountLabel()->text(), "第 6 页，共 6 页");
}

TEST_F(PrintJobUiTest, ChooseDialogSaysWhatIsMissingOrRepeated) {
    // Notes A and B can be offered, and B is already chosen.
    CDlgPrintJobChoose dialog({{"A", "甲"}, {"B", "乙"}}, {"B"});
    // Adding with nothing selected gives the first message; adding B, already chosen, gives the
    // second.
    dialog.Add();
    dialog.NoteList()->item(1)->setSelected(true);
    dialog.Add();
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"请至少选择一张票据。", "该票据已经添加。"}));
    dialog.ChosenList()->item(0)->setSelected(true);
    // Removing B leaves nothing chosen, so accepting is refused and the result stays 0.
    dialog.Remove();
    m_prompt.Clear();
    dialog.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请至少选择一张票据。"});
    EXPECT_EQ(dialog.result(), 0);
    // B is still selected in the note list, so the selection is cleared before A is picked.
    dialog.NoteList()->clearSelection();
    dialog.NoteList()->item(0)->setSelected(true);
    dialog.Add();
    dialog.accept();
    EXPECT_EQ(dialog.Chosen(), QStringList{"A"});
}

TEST_F(PrintJobUiTest, ApprovalDecisionAndARejectedJobMovedToHistory) {
    // A submitted job listed to approver 5 in the pending list.
    const int job = AddJob(m_notes[0], "30000001", "9000.00", CPrintJobInfo::Submitted);
    auto approver = View(PrintJobViewMode::Pending, 5);
    approver->show();
    ASSERT_EQ(approver->ListedJobs(), QList<int>{job});
    EXPECT_EQ(Cell(*approver, 0, "ApprovalState"), "待审批");
    SelectRow(*approver, 0);
    // The decision dialog: reject with a reason; the flow then asks for confirmation.
    QTimer::singleShot(0, [] {
        // Inside the decision dialog's modal loop: reject with a reason.
        auto* d = qobject_cast<CDlgQuotaDecision*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->RejectRadio()->setChecked(true);
        d->ReasonEdit()->setText("金额有误");
        d->accept();
    });
    // Confirms the rejection asked by the flow after the dialog.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    approver->Decide();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请确认是否要拒绝该票据支付。"});
    // One audit row for the job records user 5 with flag '-1'.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteQuotaAuditInfo WHERE InfoID = ? AND UserID = 5 AND "
                    "CheckFlag = '-1'",
                    {job}),
              1);
    // The same row now shows the rejected state without reopening the view.
    EXPECT_EQ(Cell(*approver, 0, "ApprovalState"), "已拒绝");

    // The submitter: printing is refused; No keeps the job, Yes moves it to the printed list.
    auto submitter = View(PrintJobViewMode::OwnSubmissions, 3);
    ASSERT_EQ(submitter->ListedJobs(), QList<int>{job});
    SelectRow(*submitter, 0);
    m_prompt.Clear();
    m_prompt.QueueAnswer(PromptAnswer::No);
    // For a rejected job the submitter is told printing is refused and asked to move it; No leaves
    // the source type as Submitted.
    submitter->PrintApproved();
    EXPECT_EQ(SourceType(job), CPrintJobInfo::Submitted);
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Yes moves the job to ApprovedPrinted and out of the submitter's list.
    submitter->PrintApproved();
    EXPECT_EQ(m_prompt.Messages(), QStringList(2, "此票据审核拒绝，不能出票。\n选择【是】将移至历史记录。"));
    EXPECT_EQ(SourceType(job), CPrintJobInfo::ApprovedPrinted);
    EXPECT_TRUE(submitter->ListedJobs().isEmpty());
    // The approver's printed-list action switches the view to Printed mode, where the moved job
    // appears.
    approver->Action("已打印")->trigger();
    EXPECT_EQ(approver->Mode(), PrintJobViewMode::Printed);
    EXPECT_EQ(approver->ListedJobs(), QList<int>{job});

    // A pending job is refused outright.
    const int pending = AddJob(m_notes[0], "30000002", "8000.00", CPrintJobInfo::Submitted);
    // The rejected job has left this list, so after Refresh row 0 is the new pending job.
    submitter->Refresh();
    SelectRow(*submitter, 0);
    ASSERT_EQ(submitter->CurrentJob(), pending);
    m_prompt.Clear();
    // A pending job is refused with no question, so no answer is queued and the source type stays
    // Submitted.
    submitter->PrintApproved();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"此票据审核尚未通过，不能出票。"});
    EXPECT_EQ(SourceType(pending), CPrintJobInfo::Submitted);
}

TEST_F(PrintJobUiTest, ExportedJobsComeBackThroughTheWizard) {
    AddJob(m_notes[0], "10000001", "1234.50");
    AddJob(m_notes[0], "10000002", "20.00");
    auto view = View(PrintJobViewMode::Batch, 0);
    const QString file = m_dir.filePath("jobs.csv");
    // The prompt gives back this path when the export asks for a file name.
    m_prompt.QueueText(file);
    view->ExportJobs();
    EXPECT_TRUE(m_prompt.Saw("导出完成。"));

    CWizJobImport wizard(m_notes[1], As(0));
    // A file that does not exist is refused.
    EXPECT_FALSE(wizard.ReadFile(m_dir.filePath("missing.csv"), 1));
    ASSERT_TRUE(wizard.ReadFile(file, 1)) << m_prompt.Messages().join('|').toStdString();
    // Columns with the same names as the note's parts map to themselves.
    const QMap<QString, QString> mapping = wizard.Mapping();
    EXPECT_EQ(mapping.value("收款人"), "收款人");
    EXPECT_EQ(mapping.value("金额"), "金额");
    EXPECT_EQ(mapping.value("出票日期"), "出票日期");
    wizard.Preview();
    const QTableWidget* preview = wizard.PreviewTable();
    ASSERT_EQ(preview->rowCount(), 2);
    int amount = -1;
    // Finds the amount column by its header text, since the preview's column order is not fixed
    // here.
    for (int c = 0; c < preview->columnCount(); ++c)
        if (preview->horizontalHeaderItem(c)->text() == "金额")
            amount = c;
    ASSERT_GE(amount, 0);
    EXPECT_EQ(preview->item(0, amount)->text(), "1234.50");
    m_prompt.Clear();
    wizard.accept();
    // Both exported rows come back as jobs of the second note, with their values and the Imported
    // source type.
    EXPECT_EQ(wizard.Imported(), 2);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"导入完成! 共导入数据 2 条!"});
    const QList<int> imported = CPrintJobListFlow(As(0)).BatchJobIds(m_notes[1]);
    ASSERT_EQ(imported.size(), 2);
    CPrintJobInfo::StuPrintJobList first;
    ASSERT_TRUE(CPrintJobInfo(&Db()).Read(imported[0], first));
    EXPECT_EQ(first.Value("收款人"), "P10000001");
    EXPECT_EQ(first.Value("金额"), "1234.50");
    EXPECT_EQ(first.Value("出票日期"), "2026-12-13");
    EXPECT_EQ(first.sourceType, CPrintJobInfo::Imported);
}

// Renders the job list, both print dialogs, an approval list and the import wizard; scripts/screenshot
// keeps the pictures by setting PAVLIN_SCREENSHOT_DIR.
TEST_F(PrintJobUiTest, WindowsRenderWithData) {
    // Amounts step by 315.5: 1200.00, 1515.50 and so on up to 2777.50 for i = 5.
    for (int i = 0; i < 6; ++i)
        AddJob(m_notes[0], QString::number(10000001 + i), QString::number(1200 + i * 315.5, 'f', 2));
    AddJob(m_notes[0], "30000001", "9000.00", CPrintJobInfo::Submitted);
    // The amount summed in the batch list, so that the picture shows its "合计" row.
    CNotePartProInfo props(&Db());
    // Sets up user 0's columns of the job list for the note; each copy of a column is marked as
    // summed and written back.
    ASSERT_TRUE(props.InitNotePartProps(m_notes[0], CNotePartProInfo::Jobs, 0));
    for (CNotePartProInfo::StuPartPro p : props.UserColumns(m_notes[0], 0, CNotePartProInfo::Jobs)) {
        if (p.partName == "金额") {
            p.isSum = true;
            ASSERT_TRUE(props.Write(p));
        }
    }
    auto batch = View(PrintJobViewMode::Batch, 0);
    auto approvals = View(PrintJobViewMode::Pending, 5);
    // Six jobs with rows 2 and 3 selected; the look-ups go to the real flow so that stored
    // parameters are shown.
    CDlgBatchPrint one(m_printers, 0, 6, {2, 3});
    CBatchPrintFlow flow(As(0));
    const QString note = m_notes[0];
    one.Panel()->SetLookUp([&](int type, bool sideways, const QString& printer, PrinterParamStruct& p) {
        return flow.LookUpParams(note, type, sideways, printer, p);
    });
    // The second note is offered with no jobs.
    CDlgBatchPrintNotes several(m_printers, 0, {{m_notes[0], "转账支票", 6}, {m_notes[1], "现金支票", 0}});
    several.SetLookUp(
        [&](const QString& n, int type, bool sideways, const QString& printer, PrinterParamStruct& p) {
            return flow.LookUpParams(n, type, sideways, printer, p);
        });
    const QString file = m_dir.filePath("import.csv");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // Rows with a quoted amount holding a thousands comma, a slash date and an empty last field.
    csv.write("收款人,金额,出票日期,备注\n甲公司,\"1,234.50\",2026/12/1,货款\n乙公司,20,2026-12-02,\n");
    csv.close();
    CWizJobImport wizard(m_notes[0], As(0));
    wizard.FileEdit()->setText(file);
    wizard.show();
    // Moving on reaches page 1 only if the file was read; otherwise the prompt's messages explain
    // the failure.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 1) << m_prompt.Messages().join('|').toStdString();
    wizard.Preview();
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const QList<QPair<QString, QWidget*>> windows = {{"printjob-list", batch.get()},
                                                     {"printjob-print", &one},
                                                     {"printjob-print-notes", &several},
                                                     {"printjob-approvals", approvals.get()},
                                                     {"printjob-import", &wizard}};
    // Each window is shown, grabbed and hidden again; the picture is saved only when the
    // screenshot directory is set.
    for (const auto& [name, widget] : windows) {
        widget->show();
        const QImage shot = widget->grab().toImage();
        EXPECT_GT(shot.width(), 300) << name.toStdString();
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
        widget->hide();
    }
}
// The duplicate question as the workstation shows it, and the report of a run with a job left over.
TEST_F(PrintJobUiTest, BatchChecksRender) {
    // Stores a mapping for three parts of the note before the checks are rendered.
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(
        m_notes[0], {{"金额", "Money"}, {"收款人", "Payee"}, {"票据号码", "NoteNumber"}}));
    PrintRecordStruct earlier = Record(m_notes[0], "2026-12-01 08:00:00");
    earlier.parts = {Part("出票人账号", "6222000011112222")};
    ASSERT_GT(Store().AddRecord(earlier), 0);
    QList<int> jobs;
    // Five jobs; jobs 1 and 3 get a different account, so only jobs 0, 2 and 4 match the earlier
    // record.
    for (int i = 0; i < 5; ++i)
        jobs << AddJob(m_notes[0], QString::number(10000001 + i), QString::number(1200 + i * 315.5, 'f', 2));
    for (int i : {1, 3})
        ASSERT_TRUE(CPrintJobInfo(&Db()).SetValue(jobs[i], "出票人账号", QString("62220000999%1").arg(i)));
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const auto save = [&dir](QWidget* w, const QString& name) {
        const QImage shot = w->grab().toImage();
        EXPECT_GT(shot.width(), 300) << name.toStdString();
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
    };

    // A real prompt, so the duplicate question appears as a message box.
    CQtPrompt workstation;
    SetPrompt(&workstation);
    QString asked;
    // Keeps the box's text, saves its picture and answers No, so Confirm returns false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        save(box, "printjob-duplicates");
        box->button(QMessageBox::No)->click();
    });
    const bool goesOn = CBatchDuplicateCheck(As(0)).Confirm({{m_notes[0], jobs}});
    // The scripted prompt is put back before the checks and the run, which needs its queued
    // answer.
    SetPrompt(&m_prompt);
    EXPECT_FALSE(goesOn);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(asked.contains(QString("任务 %1").arg(jobs[i])), i % 2 == 0) << asked.toStdString();

    CBatchRunReport report(As(0));
    ASSERT_TRUE(report.Prepare({{m_notes[0], jobs}}));
    // The report is prepared while all five jobs exist, and then job 2 is deleted before the run.
    ASSERT_TRUE(CPrintJobInfo(&Db()).Delete(jobs[2]));
    BatchPrintOptionsStruct options;
    options.pdfTarget = m_dir.filePath("report-run.pdf");
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    report.Finish(CBatchPrintFlow(As(0)).Run({{m_notes[0], jobs}}, options));
    CDlgBatchReport dialog(report, "出纳");
    dialog.show();
    // All five prepared jobs appear in the report, the deleted one included.
    EXPECT_EQ(dialog.List()->Model()->Rows().size(), 5u);
    save(&dialog, "printjob-report");
}
} // namespace
