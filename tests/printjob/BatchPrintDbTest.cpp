/*
 * Exercises the batch print flow against the fixture database, writing PDFs instead of printing.
 * Each test queues jobs with AddJobs, answers the flow's questions in advance through the scripted
 * prompt, runs CBatchPrintFlow with the fixture's environment, and then checks the result, the
 * stored records, the job table and the PDF pages. Password device and journal are plugged in
 * through CNotePrintSeams; TearDown resets them because the objects behind them live only inside a
 * test. The cases cover record creation and link rows, journal entries, copies and paper
 * reminders, cancelling, spool failure, refusals before printing, password failures and
 * micro-adjust on continuous paper.
 */
#include "BatchFixture.h"

#include "journal/AcctFlow.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"
#include "journal/NotePrintJournal.h"
#include "print/NotePrintSeams.h"
#include "register/NoteLinkage.h"

#include <QFile>
#include <QSet>

namespace {
// Matched as a prefix, so questions are counted whatever follows this text.
const char* kPasswordFailure = "通过密码器生成支付密码失败";

// A payment-password device that fails for chosen note numbers.
class FailingDevice : public INotePayPwDevice {
public:
    bool configured = true;
    QSet<QString> failFor;
    QStringList asked; // note numbers, in order
    bool Configured() override { return configured; }
    QString NoteStatus(const QString&) override { return "1"; }
    bool SetNoteStatus(const QString&, const QString&) override { return true; }
    // Records each number asked for and returns an empty password for numbers in failFor.
    QString Compute(const QString&, const QDate&, const QString& number, double, int) override {
        asked << number;
        return failFor.contains(number) ? QString() : QString("9999888877776666");
    }
    QString LastError() override { return "设备未连接"; }
};

class BatchPrintTest : public BatchFixture {
protected:
    void TearDown() override {
        // The seams hold pointers to test locals, so they are cleared before the next test.
        CNotePrintSeams::SetPayPwDevice(nullptr);
        CNotePrintSeams::SetJournal(nullptr);
        CNotePrintJournal::SetChoices({});
        BatchFixture::TearDown();
    }
    // A PDF target in the fixture's temporary directory; later spool jobs of the same run get
    // numbered names such as "batch-2.pdf".
    BatchPrintOptionsStruct Pdf(const QString& name = "batch.pdf") {
        BatchPrintOptionsStruct o;
        o.pdfTarget = m_dir.filePath(name);
        return o;
    }
    BatchPrintResultStruct Run(const QList<BatchPrintNoteStruct>& notes, const BatchPrintOptionsStruct& o,
                               QList<PromptAnswer> answers = {PromptAnswer::Ok}) {
        for (PromptAnswer a : answers)
            m_prompt.QueueAnswer(a);
        return CBatchPrintFlow(Env()).Run(notes, o);
    }
    // Counts only questions, not plain messages, whose text starts with the given prefix.
    int Questions(const QString& start) {
        int n = 0;
        for (const auto& e : m_prompt.Entries())
            n += e.kind == CScriptedPrompt::Entry::Question && e.text.startsWith(start);
        return n;
    }
};

TEST_F(BatchPrintTest, PrintedJobsBecomeRecordsAndLeaveTheList) {
    const QList<int> ids = AddJobs(m_notes[0], 3);
    // The second job was pre-issued: its register entry's link row gains the record.
    const int link = CNoteLinkage(&Db()).Insert({0, 55, 0, 0, ids[1]});
    ASSERT_GT(link, 0);
    // Jobs are given out of their creation order to check that the run keeps the order it was
    // given.
    const BatchPrintResultStruct r = Run({{m_notes[0], {ids[2], ids[0], ids[1]}}}, Pdf());
    ASSERT_EQ(r.outcome, BatchPrintResultStruct::Done) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(r.printedJobIds, (QList<int>{ids[2], ids[0], ids[1]}));
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_EQ(r.pdfFiles, QStringList{m_dir.filePath("batch.pdf")});
    EXPECT_EQ(PdfPages(r.pdfFiles.value(0)), 3);
    EXPECT_EQ(Jobs(), 0);
    // Printed jobs leave both job tables.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobList"), 0);
    EXPECT_EQ(Questions("请装好纸张，按确定后开始打印。"), 1);

    ASSERT_EQ(r.recordIds.size(), 3);
    PrintRecordStruct rec;
    // recordIds is keyed by job id, so each record is found from the job that produced it.
    ASSERT_TRUE(Store().ReadRecord(r.recordIds[ids[0]], rec));
    EXPECT_EQ(rec.noteId, m_notes[0]);
    EXPECT_EQ(rec.userName, "出纳");
    EXPECT_EQ(rec.printDevice, "queue");
    EXPECT_EQ(rec.printTime, QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    EXPECT_FALSE(rec.templateHash.isEmpty());
    bool found = false;
    EXPECT_EQ(Store().LastValue(rec.id, "收款人", &found), "P10000001");
    EXPECT_TRUE(found);
    // Six parts, the same six values AddJob stored.
    EXPECT_EQ(rec.parts.size(), 6);
    // Every record id is distinct and belongs to its own job's values.
    EXPECT_EQ(Store().LastValue(r.recordIds[ids[2]], "收款人"), "P10000003");

    const QList<StuLinkInfo> links = CNoteLinkage(&Db()).Query({});
    ASSERT_EQ(links.size(), 3);
    // The pre-issued link row keeps its id and its 55 and gains the record printed for ids[1].
    EXPECT_EQ(links[0], (StuLinkInfo{link, 55, r.recordIds[ids[1]], 0, 0}));
    for (const StuLinkInfo& l : links)
        EXPECT_EQ(l.printJobInfoId, 0);
}

// The rule and cash account are asked at a note's first entry only, and "制单成功。" once for the run.
TEST_F(BatchPrintTest, JournalEntriesAskOncePerNote) {
    JournalContext admin;
    admin.connection = &Db();
    // Journal entries need an accounting period, a bank account matching the payer account, and a
    // cash account.
    ASSERT_TRUE(CAcctPeriod(&Db()).CreateNatural(2026));
    ASSERT_TRUE(CAcctParam(&Db()).SetValue("RegAcctBookIsShow", 0));
    for (int type : {AcctInfoStruct::Bank, AcctInfoStruct::Cash}) {
        AcctInfoStruct a;
        a.acctName = type == AcctInfoStruct::Bank ? "工行" : "现金";
        a.acctType = type;
        a.createDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        a.bankAcct = type == AcctInfoStruct::Bank ? "6222000011112222" : "";
        ASSERT_TRUE(CAcctFlow(admin).Save(a)) << m_prompt.Messages().join('|').toStdString();
        ASSERT_TRUE(CAcctFlow(admin).Enable(a.id));
    }
    // Two rules: one with a cash side, one without.
    ASSERT_TRUE(Db().Execute("INSERT INTO CN_NoteAcctRule (RuleName,Cash,Deposit) VALUES ('提现',1,2)"));
    ASSERT_TRUE(Db().Execute("INSERT INTO CN_NoteAcctRule (RuleName,Cash,Deposit) VALUES ('存入',0,1)"));
    // Mapping type 1 gives the journal the payer account, amount and date of each note.
    for (const QString& note : m_notes)
        ASSERT_TRUE(CNoteRelateExtInfo(1, &Db()).Save(
            note, {{"出票人账号", "BankAcct"}, {"金额", "Money"}, {"出票日期", "Date"}}));
    CNotePrintJournal journal(&Db());
    CNotePrintSeams::SetJournal(&journal);

    struct Case {
        const char* name;
        bool chooseRule; // false: the user closes the rule choice
        int entries;     // link rows with a journal entry
        int madeSaid;
        int ruleRefusals;
    };
    const Case cases[] = {{"chosen", true, 3, 1, 0}, {"declined", false, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rulesAsked = 0, cashAsked = 0;
        CNotePrintJournal::SetChoices({[&](const QList<NoteAcctRuleStruct>& rules) {
                                           ++rulesAsked;
                                           return c.chooseRule ? rules.first().id
                                                               : 0; // the rule with a cash side
                                       },
                                       [&](const QList<AcctInfoStruct>& cash) {
                                           ++cashAsked;
                                           return cash.first().id;
                                       }});
        // Link rows from the previous case are removed so each case counts only its own entries.
        ASSERT_TRUE(Db().Execute("DELETE FROM CN_NoteLinkage"));
        m_prompt.Clear();
        const QList<int> a = AddJobs(m_notes[0], 2);
        const QList<int> b = AddJobs(m_notes[1], 1, 20000001);
        const BatchPrintResultStruct r =
            Run({{m_notes[0], a}, {m_notes[1], b}}, Pdf(QString(c.name) + ".pdf"));
        ASSERT_EQ(r.printedJobIds, a + b) << m_prompt.Messages().join('|').toStdString();
        // The rule is asked once per note: two notes give two questions in either case.
        EXPECT_EQ(rulesAsked, 2);
        // The cash account is asked only after a rule was chosen, once per note.
        EXPECT_EQ(cashAsked, c.chooseRule ? 2 : 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage WHERE AcctBookID>0"), c.entries);
        EXPECT_EQ(m_prompt.Messages().count("制单成功。"), c.madeSaid);
        EXPECT_EQ(m_prompt.Messages().count("请选择一个记账规则。"), c.ruleRefusals);
    }
    // Only the "chosen" case made entries, three of them, each with a bank and a cash side, giving
    // six rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_AcctBook"), 6); // 3 entries, each a bank and a cash side
}

TEST_F(BatchPrintTest, CopiesAndPaperReminderMakeTheirPdfs) {
    const QList<int> a = AddJobs(m_notes[0], 3);
    const QList<int> b = AddJobs(m_notes[1], 2, 20000001);
    BatchPrintOptionsStruct o = Pdf();
    o.copies = 2;
    o.collate = true;
    o.paperReminder = true;
    const BatchPrintResultStruct r =
        Run({{m_notes[0], a}, {m_notes[1], b}}, o, QList<PromptAnswer>(4, PromptAnswer::Ok));
    ASSERT_EQ(r.outcome, BatchPrintResultStruct::Done) << m_prompt.Messages().join('|').toStdString();
    // Collated: the whole sequence once per copy; the reminder at each change of note ends a spool job.
    EXPECT_EQ(r.spoolJobs, 4);
    ASSERT_EQ(r.pdfFiles.size(), 4);
    EXPECT_EQ(r.pdfFiles[1], m_dir.filePath("batch-2.pdf"));
    const QList<int> pages = {3, 2, 3, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PdfPages(r.pdfFiles[i]), pages[i]) << i;
    EXPECT_EQ(Questions("请换上票据"), 3);
    EXPECT_EQ(r.printedJobIds, a + b);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 5); // one record per job, not per copy
}

TEST_F(BatchPrintTest, CancelAtTheReminderBooksWhatWasPrinted) {
    const QList<int> a = AddJobs(m_notes[0], 2);
    const QList<int> b = AddJobs(m_notes[1], 2, 20000001);
    BatchPrintOptionsStruct o = Pdf();
    o.paperReminder = true;
    const BatchPrintResultStruct r =
        Run({{m_notes[0], a}, {m_notes[1], b}}, o, {PromptAnswer::Ok, PromptAnswer::Cancel});
    EXPECT_EQ(r.outcome, BatchPrintResultStruct::Stopped);
    EXPECT_EQ(r.printedJobIds, a);
    // Only the first note's two jobs were spooled and booked; the second note's two stay queued.
    EXPECT_EQ(PdfPages(m_dir.filePath("batch.pdf")), 2);
    EXPECT_EQ(Jobs(), 2);
}

TEST_F(BatchPrintTest, SpoolFailureLeavesEveryJob) {
    const QList<int> ids = AddJobs(m_notes[0], 2);
    BatchPrintOptionsStruct o;
    // A printer that cannot be opened spools nothing, so every job is reported skipped and kept.
    o.printer = "no-such-queue-i22";
    const BatchPrintResultStruct r = Run({{m_notes[0], ids}}, o);
    EXPECT_TRUE(r.printedJobIds.isEmpty());
    EXPECT_EQ(r.skipped.keys(), ids);
    EXPECT_EQ(Jobs(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
}

TEST_F(BatchPrintTest, RefusalsStopBeforeAnythingPrints) {
    const QList<int> ids = AddJobs(m_notes[0], 2);
    // Raises the second job to 150.01, just over the 150 limit that the "limit" case sets.
    ASSERT_TRUE(CPrintJobInfo(&Db()).SetValue(ids[1], "金额", "150.01"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QList<PromptAnswer> answers;
        QString message;
        int refusedJob;
    };
    const Case cases[] = {
        {"right",
         [this] { denied << "NOTEBATCHPRINT" + m_notes[0]; },
         {},
         "您没有批量打印票据【转账支票】的权限。",
         0},
        {"limit", [this] { limits[m_notes[0]] = 150; }, {}, "您的开票限额为150.00，请重新填写金额。", ids[1]},
        {"paper not loaded", [] {}, {PromptAnswer::Cancel}, "", 0},
        {"copies", [] {}, {}, "副本份数错误。", 0},
        {"no parameters",
         [this] { ASSERT_TRUE(Db().Execute("DELETE FROM CN_PrinterParam")); },
         {},
         "没有找到打印参数，请先设置。",
         0},
    };
    // Rights, limits and prompts are reset before each case so one case's setup does not leak into
    // the next.
    for (const Case& c : cases) {
        denied.clear();
        limits.clear();
        m_prompt.Clear();
        c.arrange();
        BatchPrintOptionsStruct o = Pdf(QString(c.name) + ".pdf");
        // Zero copies is the bad value the "copies" case expects to be refused.
        if (QString(c.name) == "copies")
            o.copies = 0;
        const BatchPrintResultStruct r = Run({{m_notes[0], ids}}, o, c.answers);
        EXPECT_EQ(r.outcome, BatchPrintResultStruct::Refused) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(m_prompt.Saw(c.message))
                << c.name << ": " << m_prompt.Messages().join('|').toStdString();
        }
        EXPECT_EQ(r.refusedJobId, c.refusedJob) << c.name;
        // A refusal happens before printing, so no PDF is written and both jobs stay.
        EXPECT_FALSE(QFile::exists(o.pdfTarget)) << c.name;
        EXPECT_EQ(Jobs(), 2) << c.name;
    }
    // Only the "no parameters" case reaches the dialog, and it is counted once.
    EXPECT_EQ(setupShown, 1); // the parameter dialog follows the missing-parameters message
}

TEST_F(BatchPrintTest, PasswordFailuresFollowTheAnswer) {
    const QString note = m_notes[0];
    // Adding the password mapping makes the flow ask the device for each job's password.
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(note, {{"金额", "Money"},
                                                         {"出票人账号", "PayerAcct"},
                                                         {"出票日期", "Date"},
                                                         {"票据号码", "NoteNumber"},
                                                         {"支付密码", "PayPw"}}));
    struct Case {
        const char* name;
        BatchPasswordFailure mode;
        QList<PromptAnswer> answers; // after the paper question
        QList<int> printed;          // job positions
        int questions;
        BatchPrintResultStruct::Outcome outcome;
    };
    const Case cases[] = {
        {"yes asks again",
         BatchPasswordFailure::Ask,
         {PromptAnswer::Yes, PromptAnswer::Yes},
         {0, 2, 4},
         2,
         BatchPrintResultStruct::Done},
        {"no skips silently",
         BatchPasswordFailure::Ask,
         {PromptAnswer::No},
         {0, 2, 4},
         1,
         BatchPrintResultStruct::Done},
        {"cancel stops",
         BatchPasswordFailure::Ask,
         {PromptAnswer::Cancel},
         {0},
         1,
         BatchPrintResultStruct::Stopped},
        {"skip", BatchPasswordFailure::Skip, {}, {0, 2, 4}, 0, BatchPrintResultStruct::Done},
        {"stop", BatchPasswordFailure::Stop, {}, {0}, 0, BatchPrintResultStruct::Stopped},
    };
    for (const Case& c : cases) {
        // Jobs from the previous case are removed so each case starts with its own five.
        ASSERT_TRUE(CPrintJobInfo(&Db()).DeleteNote(note));
        const QList<int> ids = AddJobs(note, 5);
        FailingDevice device;
        // Jobs are numbered 10000001 to 10000005, so positions 1 and 3 fail and positions 0, 2 and
        // 4 can print.
        device.failFor = {"10000002", "10000004"};
        CNotePrintSeams::SetPayPwDevice(&device);
        m_prompt.Clear();
        BatchPrintOptionsStruct o = Pdf(QString(c.name) + ".pdf");
        o.onPasswordFailure = c.mode;
        o.copies = 2; // the password is asked once per job, not per copy
        QList<PromptAnswer> answers{PromptAnswer::Ok};
        answers << c.answers;
        // The first answer is for the paper question; the rest answer the password failure
        // questions in turn.
        const BatchPrintResultStruct r = Run({{note, ids}}, o, answers);
        CNotePrintSeams::SetPayPwDevice(nullptr);
        QList<int> expected;
        for (int i : c.printed)
            expected << ids[i];
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.printedJobIds, expected) << c.name;
        EXPECT_EQ(Questions(kPasswordFailure), c.questions) << c.name;
        // Two copies of each printed job: three printed jobs give six pages.
        EXPECT_EQ(PdfPages(o.pdfTarget), 2 * int(expected.size())) << c.name;
        // Stopping at the first failure leaves the device asked only for the first two jobs;
        // otherwise all five are asked.
        const int asked = c.outcome == BatchPrintResultStruct::Stopped ? 2 : 5;
        EXPECT_EQ(device.asked.size(), asked) << c.name;
        // Jobs that were not printed stay in the job table.
        EXPECT_EQ(Jobs(), 5 - int(expected.size())) << c.name;
        // The computed password is kept sealed in the record, never in the clear.
        if (!expected.isEmpty()) {
            const QString stored = Store().LastValue(r.recordIds.value(expected[0]), "支付密码");
            EXPECT_NE(stored, "9999888877776666") << c.name;
        }
    }
}

TEST_F(BatchPrintTest, WithoutADeviceJobsPrintWithoutPassword) {
    const QList<int> ids = AddJobs(m_notes[0], 2);
    FailingDevice device;
    // With the device not configured, the flow must never ask it, even for numbers in failFor.
    device.configured = false;
    device.failFor = {"10000001", "10000002"};
    CNotePrintSeams::SetPayPwDevice(&device);
    const BatchPrintResultStruct r = Run({{m_notes[0], ids}}, Pdf());
    EXPECT_EQ(r.printedJobIds, ids);
    EXPECT_TRUE(device.asked.isEmpty());
    EXPECT_EQ(Store().LastValue(r.recordIds.value(ids[0]), "支付密码"), "");
}

// Page k of a spool job on continuous paper moves down by k x MicroAdjust x 0.1 mm; single sheets stay.
TEST_F(BatchPrintTest, MicroAdjustShiftsEachPageOfContinuousPaper) {
    // WordTops needs pdftotext, so the test is skipped without it.
    if (Tool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        int printType;
        int microAdjust;
        double stepMm;
    };
    // For print type 1, 20 tenths of a millimetre give 2.0 mm per page, and -15 give -1.5 mm;
    // print type 0 must not move.
    const Case cases[] = {{1, 20, 2.0}, {1, -15, -1.5}, {0, 20, 0.0}};
    for (const Case& c : cases) {
        // Only note 0 gets parameters, with this case's print type and micro-adjust.
        ASSERT_TRUE(Db().Execute("DELETE FROM CN_PrinterParam"));
        ASSERT_TRUE(SaveParams(m_notes[0], c.printType, c.microAdjust));
        const QList<int> ids = AddJobs(m_notes[0], 4);
        BatchPrintOptionsStruct o = Pdf(QString("ma%1_%2.pdf").arg(c.printType).arg(c.microAdjust));
        o.printType = c.printType;
        const BatchPrintResultStruct r = Run({{m_notes[0], ids}}, o);
        ASSERT_EQ(r.printedJobIds, ids) << m_prompt.Messages().join('|').toStdString();
        // The prefix matches the payees P10000001 to P10000004, one on each page.
        const QList<double> tops = WordTops(o.pdfTarget, "P1000000");
        ASSERT_EQ(tops.size(), 4);
        for (int k = 0; k < 4; ++k) {
            ASSERT_GE(tops[k], 0) << k;
            // Millimetres to points by 72/25.4: a 2.0 mm step is about 5.67 pt, so page 3 sits
            // about 17.0 pt below page 0, within 0.2 pt.
            EXPECT_NEAR(tops[k] - tops[0], k * c.stepMm * 72 / 25.4, 0.2) << c.printType << " page " << k;
        }
        PrintRecordStruct rec;
        ASSERT_TRUE(Store().ReadRecord(r.recordIds.value(ids[0]), rec));
        // The record keeps the print type the run used.
        EXPECT_EQ(rec.printType, c.printType);
    }
}
} // namespace
