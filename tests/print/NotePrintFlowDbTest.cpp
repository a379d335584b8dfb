/*
 * Runs CNotePrintFlow and its helpers against a test database: what a print stores, each stop that
 * writes nothing, quota and approval, continuous paper length, the print-only and save-only
 * commands, register booking through a journal seam, rewriting in place, auto-numbering, the
 * repeat check against the record query, the payment-password step and note relations. The fixture
 * builds one note and maps amount, number and payee to roles. Environment callbacks read fixture
 * fields (denied, quota, approvers, acceptSetup), so each test steers rights, limits and the setup
 * dialog. TearDown clears both seams.
 */
#include "PrintFixture.h"

#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "db/AdoRecordSet.h"
#include "note/PrintParamInfo.h"
#include "print/NoteAutoNumber.h"
#include "print/NotePasswordStep.h"
#include "print/NotePrintFlow.h"
#include "print/NotePrintSeams.h"
#include "print/NoteRelation.h"
#include "print/NoteRepeatCheck.h"
#include "print/PrintQuery.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageInfo.h"
#include "register/NoteRelateExtInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

namespace {
// Every record, setting, relation and register account in these tests belongs to this note id.
const QString kNote = "{0D0E0F10-0000-4000-8000-000000000016}";

// A payment-password device that answers from the test.
class StandInDevice : public INotePayPwDevice {
public:
    // Configured() returns this; false makes the password step do nothing even when the status is
    // "1".
    bool configured = true;
    // The per-note choice the step reads and writes; tests read it back to see whether "0" or "1"
    // was stored.
    QString status;
    QString password = "1234567890123456";
    QString error = "设备未连接";
    // computed counts Compute calls, and kind keeps the note kind passed in the last one.
    int computed = 0;
    int kind = 0;
    bool Configured() override { return configured; }
    QString NoteStatus(const QString&) override { return status; }
    bool SetNoteStatus(const QString&, const QString& s) override {
        status = s;
        return true;
    }
    // Returns password whatever the note data; an empty password makes the step show LastError's
    // text.
    QString Compute(const QString&, const QDate&, const QString&, double, int noteKind) override {
        ++computed;
        kind = noteKind;
        return password;
    }
    QString LastError() override { return error; }
};

// A journal that records what it was asked, in order.
class StandInJournal : public INotePrintJournal {
public:
    // One line per call, in call order: "entry <record id> <Money value>", "repost <id>" or
    // "activity"; tests compare the whole list.
    QStringList calls;
    // MakeEntry returns this, and the register test expects it as the link's account-book id.
    int entryId = 77;
    int MakeEntry(const NoteJournalRequestStruct& r) override {
        calls << QString("entry %1 %2").arg(r.printInfoId).arg(r.values.value("Money"));
        return entryId;
    }
    bool Repost(int manageId, const NoteJournalRequestStruct&) override {
        calls << QString("repost %1").arg(manageId);
        return true;
    }
    bool RecordPrintActivity(const QDateTime&) override {
        calls << "activity";
        return true;
    }
};

class NotePrintFlowTest : public PrintFixture {
protected:
    // The looped tests call TearDown then SetUp between cases, so every field a case may change is
    // reset here and the previous case's PDF is removed.
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_dir.isValid());
        QFile::remove(m_dir.filePath("note.pdf"));
        ctx = NotePrintContextStruct();
        denied.clear();
        quota = -1;
        approvers.clear();
        acceptSetup = true;
        setupShown = 0;
        m_prompt.Clear();
        // The note is rebuilt on each SetUp, so part texts and properties a case changed start
        // over.
        BuildNote();
        ctx.noteId = kNote;
        ctx.noteName = "转账支票";
        ctx.noteTypeName = "转账支票";
        ctx.pdfTarget = m_dir.filePath("note.pdf");
        env.connection = &Db();
        env.userId = 3;
        env.userName = "出纳";
        env.hostName = "ws1";
        // Grants every function except those listed in denied.
        env.hasRight = [this](const QString&, const QString& function, const QString&) {
            return !denied.contains(function);
        };
        // A quota of -1 means no limit; QuotaEdges shows that -5 asks nothing either.
        env.noteLimit = [this](const QString&) { return quota; };
        env.approvers = [this](const QString&, double) { return approvers; };
        // With no default printer, printing goes to pdfTarget; clearing pdfTarget leaves no
        // printer at all.
        env.defaultPrinter = [] { return QString(); };
        env.driverOf = [](const QString&) { return QString(); };
        // Counts each time the setup dialog would show; returning false stands for Cancel.
        env.printSetup = [this](const QString&, PrinterParamStruct&) {
            ++setupShown;
            return acceptSetup;
        };
        // A fixed clock, so the stored print time can be compared exactly.
        env.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)); };
        // Amount, number and payee get their roles; the amount role is what the quota and the
        // journal's Money value read.
        ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(
            kNote, {{"金额", "Money"}, {"票据号码", "NoteNumber"}, {"收款人", "Payee"}}));
    }
    // Seeds a test installed may point at objects on that test's stack, so they are cleared before
    // the next test can reach them.
    void TearDown() override {
        CNotePrintSeams::SetPayPwDevice(nullptr);
        CNotePrintSeams::SetJournal(nullptr);
        PrintFixture::TearDown();
    }

    // Parts are 800 wide and 60 high at the given top; callers space tops 70 apart so parts do not
    // overlap.
    int Add(int type, const QString& name, int top) {
        const int id = formex.AddPart(type, 100, top, 900, top + 60);
        formex.SetPartName(id, name);
        return id;
    }
    // The label, rectangle and line are there to show such parts are never stored. The amount is
    // shown with a prefix and separators (inputMode 1, sepMode 1) but stored as a plain number.
    // The payee is both required and compared against earlier prints.
    void BuildNote() {
        formex.SetDocument(CBillDocument());
        formex.SetBillWidth(2000);
        formex.SetBillHeight(900);
        Add(PartLabel, "标题", 10);
        payee = Add(PartEdit, "收款人", 80);
        formex.SetPartProperty(payee, "required", true);
        formex.SetPartProperty(payee, "compareDb", true);
        amount = Add(PartEdit, "金额", 150);
        formex.SetPartProperty(amount, "inputMode", 1);
        formex.SetPartProperty(amount, "prefix", "¥");
        formex.SetPartProperty(amount, "sepMode", 1);
        number = Add(PartEdit, "票据号码", 220);
        date = Add(PartDate, "出票日期", 290);
        serial = Add(PartEdit, "流水号", 360);
        formex.SetPartProperty(serial, "autoNumber", true);
        Add(PartRectangle, "框", 430);
        Add(PartLine, "线", 500);
        formex.SetPartText(payee, "甲公司");
        formex.SetPartText(amount, "1234.5");
        formex.SetPartText(date, "2026-12-13");
    }
    // A fresh flow on each call, unlike the kept flow in
    // AKeptFlowSeesASchemeChangedBetweenCommands.
    NotePrintResult Run(NotePrintCommand command = NotePrintCommand::Print) {
        return CNotePrintFlow(formex, ctx, env).Run(command);
    }
    // Nothing a stop may leave: no record, job, link or PDF.
    void ExpectNothingWritten() {
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintList"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage"), 0);
        EXPECT_FALSE(QFileInfo::exists(ctx.pdfTarget));
        EXPECT_EQ(ctx.outcome, 0);
    }
    // Adds a record, dated before the fixed clock, to either the printed records or the preset
    // jobs, with payee as text and amount as data type 4; returns its id.
    int Seed(PrintStoreKind kind, const QString& payeeValue, const QString& amountValue) {
        PrintRecordStruct r = Record(kNote, "2026-12-01 08:00:00");
        r.parts = {Part("收款人", payeeValue), Part("金额", amountValue, 4)};
        return Store(kind).AddRecord(r);
    }

    QTemporaryDir m_dir;
    CFormex formex;
    int payee = 0, amount = 0, number = 0, date = 0, serial = 0;
    NotePrintContextStruct ctx;
    NotePrintEnvStruct env;
    QStringList denied;
    double quota = -1;
    QStringList approvers;
    bool acceptSetup = true;
    int setupShown = 0;
};

TEST_F(NotePrintFlowTest, PrintStoresTheRecordAsShownAndThePdf) {
    EXPECT_EQ(Run(), NotePrintResult::Printed) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(ctx.outcome, 1);
    EXPECT_EQ(setupShown, 1); // nothing stored for the note: the setup dialog was asked
    EXPECT_GT(QFileInfo(ctx.pdfTarget).size(), 0);
    ASSERT_GT(ctx.recordId, 0);
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(ctx.recordId, r));
    EXPECT_EQ(r.noteName, "转账支票");
    EXPECT_EQ(r.hostName, "ws1");
    EXPECT_EQ(r.userName, "出纳");
    // Equals the fixed clock of env.now.
    EXPECT_EQ(r.printTime, QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    QStringList rows;
    for (const PrintPartStruct& p : r.parts)
        rows << QString("%1=%2:%3").arg(p.partName, p.dataValue).arg(p.dataType);
    // Labels, rectangles and lines are never stored; the amount is the number shown, without "¥" or ",".
    EXPECT_EQ(rows.join(' '), "收款人=甲公司:0 金额=1234.50:4 票据号码=:0 出票日期=2026-12-13:2 流水号=:0");
    EXPECT_TRUE(m_prompt.Messages().isEmpty()) << m_prompt.Messages().join('|').toStdString();
}

// arrange runs after a fresh SetUp, so it only has to change what differs from the default note.
struct StopCase {
    const char* name;
    std::function<void()> arrange;
    NotePrintResult result;
    const char* firstMessage; // the one message shown, or the start of the question asked
};

TEST_F(NotePrintFlowTest, EachStopShowsItsTextAndWritesNothing) {
    const QList<StopCase> cases = {
        {"no right, and a required part empty: only the first",
         [this] {
             // A denied right and an empty required part together: only the right's message is
             // expected first, so the right is checked before the parts.
             this->denied << "NOTEPRINT";
             this->formex.SetPartText(this->payee, "");
         },
         NotePrintResult::Stopped, "您没有打印票据的权限。"},
        {"required part empty", [this] { this->formex.SetPartText(this->payee, " "); },
         NotePrintResult::Stopped, "部件 \"收款人\" 值不能为空。"},
        {"printed before, No", [this] { this->Seed(PrintStoreKind::Records, "甲公司", "1"); },
         NotePrintResult::Stopped,
         "重复性检查\n本次填写的票据当中下列部件的内容已经打印过了,是否继续打印？\n收款人：甲公司"},
        {"preset as a job, No", [this] { this->Seed(PrintStoreKind::Jobs, "甲公司", "1"); },
         NotePrintResult::Stopped,
         "重复性检查\n本次填写的票据当中下列部件的内容已经进行预置了,是否继续打印？\n收款人：甲公司"},
        {"printed before, Yes, then preset as a job, No",
         [this] {
             // Yes passes the question about records, then the same payee in a job raises the
             // second question, answered No; the first message is still the records question.
             this->Seed(PrintStoreKind::Records, "甲公司", "1");
             this->Seed(PrintStoreKind::Jobs, "甲公司", "1");
             this->m_prompt.QueueAnswer(PromptAnswer::Yes);
         },
         NotePrintResult::Stopped,
         "重复性检查\n本次填写的票据当中下列部件的内容已经打印过了,是否继续打印？\n收款人：甲公司"},
        {"over the quota, No", [this] { this->quota = 1000; }, NotePrintResult::Stopped,
         "您的开票限额为1000.00，请选择是否需要提交审批。"},
        {"a quota but no amount part",
         [this] {
             this->quota = 1000;
             // The mapping is saved again without a Money role, so a quota exists but no part
             // measures it.
             CNoteRelateExtInfo(0, &this->Db()).Save(kNote, {{"票据号码", "NoteNumber"}});
         },
         NotePrintResult::Stopped, "没有找到该票据的金额部件，请在管理方案中设置出票金额部件。"},
        {"over the quota, Yes, nobody to approve",
         [this] {
             // Yes submits for approval, but approvers is empty, so the print stops anyway.
             this->quota = 1000;
             this->m_prompt.QueueAnswer(PromptAnswer::Yes);
         },
         NotePrintResult::Stopped, "您的开票限额为1000.00，请选择是否需要提交审批。"},
        {"setup dialog cancelled", [this] { this->acceptSetup = false; }, NotePrintResult::Stopped, nullptr},
        {"an amount too large for its cells",
         [this] {
             // A fifteen-digit integer part needs more cells than the amount-detail part has.
             this->formex.SetPartText(this->Add(PartAmountDetail, "小写金额", 600), "123456789012345.00");
         },
         NotePrintResult::Stopped, nullptr},
        {"no printer and no default printer", [this] { this->ctx.pdfTarget.clear(); },
         NotePrintResult::PrinterFailed, "没有找到默认打印机。\n请检查打印参数设置。"},
        {"bad paper number",
         [this] {
             // A custom paper mode with a paper number no printer knows fails at the printer,
             // after the setup dialog accepted it.
             this->env.printSetup = [](const QString&, PrinterParamStruct& p) {
                 p.paperMode = 2;
                 p.paperSize = 987654;
                 return true;
             };
         },
         NotePrintResult::PrinterFailed, nullptr},
    };
    // seeded counts rows the case itself added with Seed, so the check after Run proves that Run
    // added none.
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        const int seeded =
            Count("SELECT COUNT(*) FROM CN_NotePrintInfo") + Count("SELECT COUNT(*) FROM CN_PrintJobInfo");
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo") +
                      Count("SELECT COUNT(*) FROM CN_PrintJobInfo"),
                  seeded);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage"), 0);
        EXPECT_FALSE(QFileInfo::exists(ctx.pdfTarget));
        EXPECT_EQ(ctx.outcome, 0);
        if (c.firstMessage) {
            ASSERT_FALSE(m_prompt.Entries().isEmpty());
            // Only the first entry is compared, and exactly; later prompts may follow it.
            EXPECT_EQ(m_prompt.Entries().first().text, QString(c.firstMessage));
        }
    }
}

// The amount 1234.50 is over the quota of 1000; Yes with approvers stores one job with SourceType
// 2 and neither a record nor a PDF.
TEST_F(NotePrintFlowTest, OverQuotaWithApproversStoresAJobAwaitingApproval) {
    quota = 1000;
    approvers = {"主管", "经理"};
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(Run(), NotePrintResult::SentForApproval);
    EXPECT_TRUE(m_prompt.Saw("需提交下列用户进行审批\n主管\n经理"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE SourceType = 2 AND NoteID = ?", {kNote}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
    EXPECT_FALSE(QFileInfo::exists(ctx.pdfTarget));
    EXPECT_EQ(ctx.outcome, 0);
}

// Mode 1 is refused with a request to change the amount; the queued Yes is never used because
// nothing is asked.
TEST_F(NotePrintFlowTest, OverQuotaInADesignerTestPrintIsRefusedNotSentForApproval) {
    quota = 1000;
    approvers = {"主管"};
    ctx.mode = 1;
    m_prompt.QueueAnswer(PromptAnswer::Yes); // would submit, were it asked
    EXPECT_EQ(Run(), NotePrintResult::Stopped);
    EXPECT_TRUE(m_prompt.Saw("您的开票限额为1000.00，请重新填写金额。"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 0);
    EXPECT_FALSE(QFileInfo::exists(ctx.pdfTarget));
}

// With six decimals kept, 1234.500001 against a quota of 1234.5 is not over (a difference of
// 0.000001 is allowed), while 1234.50001 is over and asks; the unanswered question cancels with
// its message. Negative quotas never ask.
TEST_F(NotePrintFlowTest, QuotaEdges) {
    struct Case {
        double quota;
        const char* amount;
        bool asked;
    };
    for (const Case& c : {Case{1234.5, "1234.500001", false}, Case{1234.5, "1234.50001", true},
                          Case{-1, "99999999", false}, Case{-5, "1", false}}) {
        SCOPED_TRACE(c.amount);
        TearDown();
        SetUp();
        quota = c.quota;
        formex.SetPartProperty(amount, "decimals", 6);
        formex.SetPartText(amount, c.amount);
        const NotePrintResult r = Run();
        EXPECT_EQ(r, c.asked ? NotePrintResult::Stopped : NotePrintResult::Printed);
        EXPECT_EQ(m_prompt.Saw("出票操作取消。"), c.asked);
    }
}

// On continuous paper the page sent is the paper's length plus the stored adjustment (0.1 mm units).
TEST_F(NotePrintFlowTest, ContinuousPaperPageCarriesTheLengthAdjustment) {
    PrintRecordStruct last = Record(kNote, "2026-12-01 08:00:00"); // printed here on continuous paper before
    ASSERT_GT(Store().AddRecord(last), 0);
    PrinterParamStruct saved = CPrintParamInfo::ResetRecord();
    saved.printerName = "连续纸打印机";
    // Continuous paper with an adjustment of 25 tenths of a millimetre: 297 + 2.5 = 299.5 mm of
    // page length.
    saved.printType = PrinterParamStruct::Continuous;
    saved.microAdjust = 25;
    ASSERT_TRUE(CPrintParamInfo(&Db()).SaveNotePrinterParam(kNote, "ws1", saved));
    env.defaultPrinter = [] { return QString("连续纸打印机"); };
    ASSERT_EQ(Run(), NotePrintResult::Printed) << m_prompt.Messages().join('|').toStdString();
    // The stored parameters for the note and workstation are used, so the setup dialog is not
    // shown.
    EXPECT_EQ(setupShown, 0);
    QProcess info;
    info.start("pdfinfo", {ctx.pdfTarget});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QRegularExpressionMatch m = QRegularExpression("Page size:\\s*([0-9.]+) x ([0-9.]+) pts")
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // Points to millimetres: 25.4 / 72 mm per point; half a point is about 0.176 mm, hence the
    // 0.18 tolerance.
    const double heightMm = m.captured(2).toDouble() * 25.4 / 72;
    // A4 is 297 mm; PDF page sizes are written in points, so the length lands within half a point.
    EXPECT_NEAR(heightMm, 299.5, 0.18);
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 210, 0.18);
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(ctx.recordId, r));
    EXPECT_EQ(r.printType, PrinterParamStruct::Continuous);
}

// PrintOnly prints first, then asks whether to save; No keeps the PDF, writes no record, and still
// reports outcome 1 with askToSave set.
TEST_F(NotePrintFlowTest, PrintOnlyThenNoPrintsWithoutARecord) {
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(Run(NotePrintCommand::PrintOnly), NotePrintResult::Printed);
    EXPECT_TRUE(m_prompt.Saw("是否保存此次打印记录?"));
    EXPECT_TRUE(QFileInfo::exists(ctx.pdfTarget));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
    EXPECT_EQ(ctx.askToSave, 1);
    EXPECT_EQ(ctx.outcome, 1);
}

// With no PDF target and no default printer, SaveOnly still stores a record: outcome 2 and no
// setup dialog.
TEST_F(NotePrintFlowTest, SaveOnlyNeedsNoPrinter) {
    ctx.pdfTarget.clear();
    EXPECT_EQ(Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved);
    EXPECT_EQ(ctx.outcome, 2);
    EXPECT_EQ(setupShown, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 1);
}

// An amountConvert part must agree with the mapped amount: 1234.5 saves, 1243.5 is refused.
TEST_F(NotePrintFlowTest, WordsThatDisagreeWithTheAmountRefuse) {
    const int words = Add(PartEdit, "大写金额", 600);
    formex.SetPartProperty(words, "amountConvert", 1);
    formex.SetPartText(words, "1234.5");
    EXPECT_EQ(Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved);
    formex.SetPartText(words, "1243.5");
    // A new payee so the repeat check against the first saved record does not ask first.
    formex.SetPartText(payee, "乙公司");
    EXPECT_EQ(Run(NotePrintCommand::SaveOnly), NotePrintResult::Stopped);
    EXPECT_TRUE(m_prompt.Saw("部件 \"大写金额\" 的大写金额与出票金额 \"金额\" 不一致，不能打印。"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 1);
}

TEST_F(NotePrintFlowTest, AKeptFlowSeesASchemeChangedBetweenCommands) {
    // The printing window keeps one flow for all its commands; the scheme may be edited in between.
    CNotePrintFlow flow(formex, ctx, env);
    EXPECT_EQ(flow.Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved);
    const int other = Add(PartEdit, "小额", 600);
    formex.SetPartProperty(other, "inputMode", 1);
    formex.SetPartText(other, "99");
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(kNote, {{"小额", "Money"}}));
    double measured = 0;
    // Amount reads the role mapping as it stands, so the kept flow measures the newly mapped part.
    ASSERT_TRUE(flow.Amount(measured));
    EXPECT_DOUBLE_EQ(measured, 99);
    // Inside a command too: the quota is measured against the newly mapped part (1234.50 would be over).
    quota = 100;
    formex.SetPartText(payee, "乙公司");
    EXPECT_EQ(flow.Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved)
        << m_prompt.Messages().join('|').toStdString();
}

// Mode 0 books the printed number in the register, links the entry to the record and the journal
// entry, and moves the number part to the next blank number.
TEST_F(NotePrintFlowTest, ModeZeroBooksRegisterLinkJournalAndNextNumber) {
    StandInJournal journal;
    CNotePrintSeams::SetJournal(&journal);
    ASSERT_TRUE(CNoteRelateExtInfo(1, &Db()).Save(kNote, {{"金额", "Money"}}));
    CNoteManageInfo info(&Db());
    ManageAcctInfoStruct acct;
    acct.manageAcctName = "基本户支票";
    acct.noteIds = {kNote};
    ASSERT_GT(info.AddAcct(acct), 0);
    // Two blank numbers for the account; the print uses the first.
    ASSERT_TRUE(info.InsertNumbers(acct.id, {{"00000001", ""}, {"00000002", ""}}, env.now()));
    formex.SetPartText(number, "00000001");

    ASSERT_EQ(Run(), NotePrintResult::Printed) << m_prompt.Messages().join('|').toStdString();
    const int entry = info.EntryID(acct.id, "00000001");
    ManageNoteInfoStruct e;
    ASSERT_TRUE(info.LoadEntry(entry, e));
    EXPECT_TRUE(e.isPrint);
    EXPECT_EQ(e.payee, "甲公司");
    EXPECT_DOUBLE_EQ(e.money, 1234.5);
    // Printing moves the entry out of the blank state.
    EXPECT_NE(e.stateId, int(kStateBlank));
    const QList<StuLinkInfo> links = CNoteLinkage(&Db()).Query({});
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].manageId, entry);
    EXPECT_EQ(links[0].printInfoId, ctx.recordId);
    EXPECT_EQ(links[0].acctBookId, 77);
    // The journal gets the entry with the record id and the stored amount, then the print
    // activity, in that order.
    EXPECT_EQ(journal.calls, QStringList({QString("entry %1 1234.50").arg(ctx.recordId), "activity"}));
    EXPECT_EQ(formex.GetPartText(number), "00000002"); // the next unused number

    // The no-journal flag: record and link, no entry.
    journal.calls.clear();
    // With noJournal set, the record and link are still written, but only the activity reaches the
    // journal.
    ctx.noJournal = 1;
    // A new payee so the repeat check does not ask.
    formex.SetPartText(payee, "乙公司");
    ASSERT_EQ(Run(), NotePrintResult::Printed);
    EXPECT_EQ(journal.calls, QStringList({"activity"}));
}

// Mode 4 keeps the record id, its print time and its part count, replacing only the values;
// outcome is reset so the second run's result is seen.
TEST_F(NotePrintFlowTest, ModeFourRewritesTheRecordInPlace) {
    ASSERT_EQ(Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved);
    const int id = ctx.recordId;
    PrintRecordStruct before;
    ASSERT_TRUE(Store().ReadRecord(id, before));
    ctx.mode = 4;
    ctx.outcome = 0;
    formex.SetPartText(payee, "丙公司");
    ASSERT_EQ(Run(NotePrintCommand::SaveOnly), NotePrintResult::Saved);
    EXPECT_EQ(ctx.recordId, id);
    PrintRecordStruct after;
    ASSERT_TRUE(Store().ReadRecord(id, after));
    EXPECT_EQ(after.printTime, before.printTime);
    EXPECT_EQ(after.parts.size(), before.parts.size());
    EXPECT_EQ(after.parts[0].dataValue, "丙公司");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 1);
}

TEST_F(NotePrintFlowTest, AutoNumberingFollowsTheNewestRecordAndJob) {
    struct Case {
        const char* record;
        const char* job;
        const char* next;
    };
    // Traced: "0099" and "0100" give 0100, then 0101 at the same width; a prefix stays (ZP-0100);
    // 9 and 10 compare as numbers, not text; 999 grows to 1000; eleven digits still count up;
    // "ABC" has no digits and comes back unchanged.
    for (const Case& c :
         {Case{"0099", "0100", "0101"}, Case{"ZP-0099", nullptr, "ZP-0100"}, Case{nullptr, "999", "1000"},
          Case{"9", "10", "11"}, Case{"12345678901", nullptr, "12345678902"}, Case{"ABC", nullptr, "ABC"}}) {
        const QString r = c.record ? c.record : "", j = c.job ? c.job : "";
        // c.record and c.job, null where that side has no value, are passed beside the strings.
        EXPECT_EQ(CNoteAutoNumber::Next(CNoteAutoNumber::Larger(r, c.record, j, c.job)), QString(c.next))
            << c.next;
    }
    // From the stores: the newest of each, on any workstation.
    PrintRecordStruct rec = Record(kNote, "2026-12-01 08:00:00", "other");
    rec.parts = {Part("流水号", "0099")};
    ASSERT_GT(Store().AddRecord(rec), 0);
    rec.parts = {Part("流水号", "0100")};
    ASSERT_GT(Store(PrintStoreKind::Jobs).AddRecord(rec), 0);
    CNoteAutoNumber::Refresh(formex, kNote, Db());
    EXPECT_EQ(formex.GetPartText(serial), "0101");
}

// The check answers from the value indexes; it must agree with the record list's query. Each flagged part
// can drive it: a text (a long one past the indexed prefix too), or an amount alone.
TEST_F(NotePrintFlowTest, RepeatCheckAgreesWithTheRecordQuery) {
    // Both names are 221 characters and share their first 220, more than the 200-character indexed
    // prefix, so the check cannot tell them apart by the index alone.
    const QString longName = QString(220, QChar(u'长')) + "甲";
    const QString longOther = QString(220, QChar(u'长')) + "乙"; // the same indexed prefix
    // Seeds around the values: equal, amount off by the tolerance and beyond it, voided, other note.
    struct SeedRow {
        QString payee;
        const char* amount;
        bool voided;
        const char* note;
    };
    // Around 1234.5: 1234.5000009 lies within 0.000001, 1234.50001 beyond it; the voided and
    // other-note rows must never match.
    const QList<SeedRow> seeds = {
        {"甲公司", "1234.5", false, nullptr},     {"甲公司", "1234.5000009", false, nullptr},
        {"甲公司", "1234.50001", false, nullptr}, {"乙公司", "1234.50", false, nullptr},
        {"甲公司", "1234.50", true, nullptr},     {"甲公司", "1234.50", false, "{other}"},
        {longName, "77", false, nullptr},         {"甲公司", "-3.25", false, nullptr}};
    QList<int> ids;
    for (const SeedRow& s : seeds) {
        PrintRecordStruct r = Record(s.note ? s.note : kNote, "2026-12-01 08:00:00");
        r.parts = {Part("收款人", s.payee), Part("金额", s.amount, 4)};
        ids << Store().AddRecord(r);
        if (s.voided) {
            ASSERT_TRUE(Store().Void(ids.last()));
        }
    }
    formex.SetPartProperty(amount, "compareDb", true);
    struct Probe {
        QString payee;
        const char* amount;
    };
    const QList<Probe> probes = {{"甲公司", "1234.5"},     {"乙公司", "1234.5"}, {"丁公司", "1234.5"},
                                 {"甲公司", "1234.50001"}, {"甲公司", "99"},     {longName, "77"},
                                 {longOther, "77"},        {"甲公司", "-3.25"}};
    // The amount is always flagged; with the payee flagged too there are two conditions, otherwise
    // the amount drives the check alone.
    for (const bool payeeFlagged : {true, false}) {
        formex.SetPartProperty(payee, "compareDb", payeeFlagged);
        for (const Probe& p : probes) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(payeeFlagged).arg(p.payee.right(3), p.amount).toStdString());
            // Five decimals keep 1234.50001 distinct from 1234.5.
            formex.SetPartProperty(amount, "decimals", 5);
            formex.SetPartText(payee, p.payee);
            formex.SetPartText(amount, p.amount);
            const QList<RepeatConditionStruct> conds = CNoteRepeatCheck::Conditions(formex);
            ASSERT_EQ(conds.size(), payeeFlagged ? 2 : 1);
            // The query of the record list with one condition per flagged part.
            PrintQueryFilterStruct filter;
            for (const RepeatConditionStruct& c : conds) {
                // Data type 4 is compared as a number within ±0.000001, the same tolerance as the
                // check; %f writes six decimals, enough for that bound.
                if (c.dataType == 4) {
                    const double v = c.value.toDouble();
                    filter.conditions << PrintConditionStruct{c.partName,
                                                              {},
                                                              PrintConditionOp::Between,
                                                              QString::asprintf("%f", v - 0.000001),
                                                              QString::asprintf("%f", v + 0.000001)};
                } else {
                    filter.conditions
                        << PrintConditionStruct{c.partName, {}, PrintConditionOp::Equal, c.value, {}};
                }
            }
            const PrintQueryResultStruct q =
                CPrintQuery(Db(), PrintStoreKind::Records)
                    .Run(kNote, {{"收款人", "", 0, false}, {"金额", "", 4, false}}, filter);
            ASSERT_TRUE(q.ok) << q.error.toStdString();
            // The expected match is the highest id the record query returns, taken from its first
            // column; 0 when nothing matches.
            int newest = 0;
            for (const QVariantList& row : q.rows)
                newest = std::max(newest, row[0].toInt());
            EXPECT_EQ(CNoteRepeatCheck(PrintStoreKind::Records, Db()).FindMatch(kNote, conds), newest);
            // The print sequence asks records and jobs in one query: it must answer the same.
            int record = -1, job = -1;
            // No jobs were seeded, so the job side must answer 0.
            ASSERT_TRUE(CNoteRepeatCheck::FindBoth(Db(), kNote, conds, record, job));
            EXPECT_EQ(record, newest);
            EXPECT_EQ(job, 0);
        }
    }
    // The terms the check writes are the expressions of the value indexes (asked of the embedded engine;
    // PostgreSQL's planner prefers a scan on tables this small).
    if (Db().Engine() == DbEngine::Sqlite) {
        const auto plan = [this](const QString& term) {
            CAdoRecordSet rs(&Db());
            EXPECT_TRUE(rs.Open(
                "EXPLAIN QUERY PLAN SELECT 1 FROM CN_NotePrintList d WHERE d.PartName = 'a' AND " + term));
            QString text;
            rs.GetValue(3, text);
            return text;
        };
        EXPECT_TRUE(
            plan("substr(d.DataValue, 1, 200) = 'x'").contains("IX_NotePrintList_Text (PartName=? AND"));
        EXPECT_TRUE(plan(Db().Dialect().TextToDouble("d.DataValue") + " BETWEEN 1 AND 2")
                        .contains("IX_NotePrintList_Number (PartName=? AND"));
    }
}

TEST_F(NotePrintFlowTest, PasswordStepBranches) {
    // Note kinds by name: cheque names give 1, the other two names 4 and 5.
    EXPECT_EQ(CNotePasswordStep::NoteKind("转账支票"), 1);
    EXPECT_EQ(CNotePasswordStep::NoteKind("支票汇票"), 1);
    EXPECT_EQ(CNotePasswordStep::NoteKind("电汇凭证"), 4);
    EXPECT_EQ(CNotePasswordStep::NoteKind("进账单"), 5);

    const int payer = Add(PartEdit, "付款人账号", 600);
    const int pw = Add(PartEdit, "支付密码", 670);
    formex.SetPartText(payer, "6222000011112222");
    formex.SetPartText(number, "00000001");
    const QList<NoteRelateStruct> all = {{"金额", "Money"},
                                         {"付款人账号", "PayerAcct"},
                                         {"出票日期", "Date"},
                                         {"票据号码", "NoteNumber"},
                                         {"支付密码", "PayPw"}};
    StandInDevice device;
    auto step = [&] { return CNotePasswordStep(formex, kNote, "转账支票", Db()).Run(); };

    // No device installed, or none configured: nothing happens whatever the status.
    device.status = "1";
    EXPECT_EQ(step(), 0);
    CNotePrintSeams::SetPayPwDevice(&device);
    device.configured = false;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(device.computed, 0);
    device.configured = true;

    // Status "1" with a part missing: the role named twice.
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(kNote, all.mid(0, 4)));
    EXPECT_NE(step(), 0);
    EXPECT_TRUE(
        m_prompt.Entries().last().text.startsWith("系统发现当前票据上没有设置与“支付密码”对应的部件，要使用密"
                                                  "码器功能,请设置与“支付密码”对应的部件。设置方法：\n"));
    // Status empty and a part missing: no question, no password.
    device.status.clear();
    m_prompt.Clear();
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(m_prompt.Entries().isEmpty());

    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(kNote, all));
    // Status empty, all five: asked; Cancel stores "0" and prints without a password.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(m_prompt.Entries().last().text, " 此票据是否要使用密码器?");
    EXPECT_EQ(device.status, "0");
    EXPECT_EQ(device.computed, 0);
    // OK stores "1" and computes.
    device.status.clear();
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(device.status, "1");
    EXPECT_EQ(formex.GetPartText(pw), device.password);
    // Kind 1 is what NoteKind gives for this note's type name.
    EXPECT_EQ(device.kind, 1);

    struct Refusal {
        std::function<void()> arrange;
        const char* text;
    };
    const QList<Refusal> refusals = {
        {[&] { formex.SetPartText(amount, "0"); }, "金额必需大于0"},
        {[&] { formex.SetPartText(number, ""); }, "当前启用了密码器的功能，但票据编号为空，请输入票据编号。"},
        {[&] { device.password.clear(); }, "设备未连接"},
    };
    for (const Refusal& r : refusals) {
        // Each refusal starts from a valid amount, number and password, so only its own change
        // causes the refusal.
        formex.SetPartText(amount, "10");
        formex.SetPartText(number, "00000001");
        device.password = "1";
        r.arrange();
        EXPECT_NE(step(), 0) << r.text;
        EXPECT_EQ(m_prompt.Entries().last().text, QString(r.text));
    }
    // A refused step stops the print before anything is written.
    formex.SetPartText(amount, "0");
    EXPECT_EQ(Run(), NotePrintResult::Stopped);
    ExpectNothingWritten();
}

// The relation reads back what was saved; a table as the catalogue made it gets its note and part columns.
TEST_F(NotePrintFlowTest, NoteRelationPairsAndUpgrade) {
    CNoteRelation relation(Db());
    const QList<NoteRelationStruct> pairs = {{"收款人", "付款人", 0}, {"金额", "小写金额", 0}};
    ASSERT_TRUE(relation.Save(kNote, "{dest}", pairs)) << relation.ErrorText().toStdString();
    EXPECT_EQ(relation.Destinations(kNote), QStringList({"{dest}"}));
    EXPECT_EQ(relation.Pairs(kNote, "{dest}"), pairs);
    // A relation is kept one way only; the destination names no destinations of its own.
    EXPECT_EQ(relation.Destinations("{dest}"), QStringList());

    // The table is replaced by one with only the id and the two note columns.
    ASSERT_TRUE(Db().Execute("DROP TABLE CN_NNRelate"));
    ASSERT_TRUE(
        Db().Execute("CREATE TABLE CN_NNRelate (ID INTEGER, SrcNoteID VARCHAR(38), DestNoteID VARCHAR(38))"));
    ASSERT_TRUE(
        Db().Execute("INSERT INTO CN_NNRelate (ID, SrcNoteID, DestNoteID) VALUES (1, ?, '{old}')", {kNote}));
    QString message;
    ASSERT_TRUE(CNoteRelation::Upgrade(Db(), message)) << message.toStdString();
    // The second Upgrade finds the columns already added and must still succeed.
    ASSERT_TRUE(CNoteRelation::Upgrade(Db(), message)); // a second run has nothing to do
    EXPECT_EQ(relation.Destinations(kNote), QStringList({"{old}"}));
    EXPECT_TRUE(relation.Pairs(kNote, "{old}").isEmpty()); // the old row names no parts
}

} // namespace
