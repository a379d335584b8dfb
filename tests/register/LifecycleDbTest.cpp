/*
 * Runs a register entry through its lifecycle against the test database under a fixed clock. The
 * stages covered are use (issue), pre-issue, write-off, verify and unverify, bulk verify, cancel
 * and restore, and the per-account summary. Fixing the clock makes every date computed from now
 * exact, and it lets the summary test place due marks a second on either side of now. TearDown
 * clears the print-window and print-record seams because their lambdas capture a test's locals by
 * reference. Use builds a use request with fixed payee fields, and each test adjusts the fields
 * its case needs.
 */
#include "FakeJournal.h"
#include "RegisterFixture.h"

#include "register/NoteCancelFlow.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageAssistant.h"
#include "register/NoteUseFlow.h"
#include "register/NoteVerifyFlow.h"
#include "register/NoteWriteOffFlow.h"

namespace {

class LifecycleTest : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        // Every later call to CRegisterClock::Now() returns this moment, so expected remind,
        // write-off and due dates can be compared exactly.
        CRegisterClock::Set(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    }
    void TearDown() override {
        // Without this reset, a seam lambda holding references to a finished test's locals would
        // remain installed for the next test.
        CRegisterSeams::SetOpenPrint(nullptr);
        CRegisterSeams::SetCancelPrintRecord(nullptr);
        RegisterFixture::TearDown();
    }
    // The defaults are amount 50 and limit item 0, meaning no ceiling is chosen.
    NoteUseStruct Use(int entryId, double money = 50, int limitItem = 0) {
        NoteUseStruct u;
        u.entryId = entryId;
        u.money = money;
        u.limitItem = limitItem;
        u.payee = "甲公司";
        // The text after the slash is what the print request later reports as PayeeBank, 工行 in the
        // print test.
        u.payeeAcct = "6222/工行";
        return u;
    }
};

TEST_F(LifecycleTest, UseChecksInOrderAndLeavesARefusedEntryBlank) {
    const int acct = Acct("工行", 1);
    const int id = Info().EntryID(acct, "0001");
    const QDateTime today = CRegisterClock::Now();
    struct Case {
        NoteUseStruct use;
        const char* message;
    } cases[] = {
        // No amount and no ceiling comes first, before the pre-issue date and the scheme.
        {[&] {
             auto u = Use(id, 0);
             u.preIssue = true;
             u.remitDate = today;
             u.print = true;
             return u;
         }(),
         "请填写开票金额或选择开票限额。"},
        {Use(id, -5, 3), "请填写开票金额或选择开票限额。"}, // negative, even with a ceiling
        {Use(id, 100.01, 2), "您的开票限额为100.00，请重新填写金额。"},
        {[&] {
             auto u = Use(id, 0, 1);
             u.preIssue = true;
             u.remitDate = today;
             return u;
         }(),
         "预开票时间必须为今天以后时间。"},
        {[&] {
             auto u = Use(id);
             u.print = true;
             u.printNoteId = "{N}";
             return u;
         }(),
         "该打印模板没有设置票据管理方案，请先在票据打印中设置。"},
    };
    CNoteUseFlow flow(Ctx());
    // Each refusal must leave the entry blank, at state 0, so every case starts from the same
    // entry.
    for (const Case& c : cases) {
        m_prompt.Clear();
        EXPECT_FALSE(flow.Use(c.use));
        EXPECT_EQ(m_prompt.Messages(), QStringList{c.message});
        EXPECT_EQ(Info().StateOf(id), 0);
    }
    m_prompt.Clear();
    // NOTEMANAGEUSE in the list is refused by the right check.
    EXPECT_FALSE(CNoteUseFlow(Ctx({"NOTEMANAGEUSE"})).Use(Use(id)));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"您没有领用票据的权限。"});
}

TEST_F(LifecycleTest, UseStartRefusalsAndTheNumbersOnOffer) {
    QList<ManageNoteInfoStruct> offered;
    CNoteUseFlow flow(Ctx());
    // Account 0 and an account with no numbers are refused with two different texts, in that
    // order.
    EXPECT_FALSE(flow.Start(0, offered));
    const int empty = Acct("空");
    EXPECT_FALSE(flow.Start(empty, offered));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"请先选择一个票据账户，或者在【管理任务】中新建票据账户。",
                                                "没有可供领用的票据。"}));
    const int acct = Acct("工行", 4);
    // Number 0002 is canceled and 0004 is used, so Start offers only 0001 and 0003, in number
    // order.
    ASSERT_TRUE(Info().SetCancel(Info().EntryID(acct, "0002"), true));
    ASSERT_TRUE(flow.Use(Use(Info().EntryID(acct, "0004"))));
    ASSERT_TRUE(flow.Start(acct, offered));
    QStringList numbers;
    for (const auto& e : offered)
        numbers << e.noteNumber;
    EXPECT_EQ(numbers, (QStringList{"0001", "0003"}));
}

TEST_F(LifecycleTest, UseWithPrintDecidesOnWhatThePrintingWindowReports) {
    const int acct = Acct("工行", 3);
    const QString note = "{NOTE}";
    ASSERT_TRUE(CNoteManageAssistant(&Conn()).Save(note, {{"号码", "NoteNumber"}, {"金额", "Money"}}));
    QList<RegisterPrintRequestStruct> requests;
    bool prints = false;
    // The fake print window records each request and reports either no print, or a print with
    // record 77, depending on prints.
    CRegisterSeams::SetOpenPrint([&](const RegisterPrintRequestStruct& r) {
        requests << r;
        return RegisterPrintOutcomeStruct{prints, prints ? 77 : 0};
    });
    CNoteUseFlow flow(Ctx());
    auto use = Use(Info().EntryID(acct, "0001"));
    use.print = true;
    use.printNoteId = note;
    // The window closed without printing, yet Use still succeeds. The entry is left at state 2,
    // unprinted and with no write-off date.
    ASSERT_TRUE(flow.Use(use)); // the window closed without printing
    ManageNoteInfoStruct e = Entry(acct, "0001");
    EXPECT_EQ(e.stateId, 2);
    EXPECT_FALSE(e.isPrint);
    EXPECT_FALSE(e.writeOffDate.isValid());
    ASSERT_EQ(requests.size(), 1);
    // The values are keyed by the scheme's keys, so NoteNumber carries the entry's own number.
    EXPECT_EQ(requests[0].mode, 2);
    EXPECT_EQ(requests[0].values.value("NoteNumber"), "0001");
    EXPECT_EQ(requests[0].values.value("PayeeBank"), "工行");
    // The register remembers the last note used to print for this account.
    EXPECT_EQ(Info().LastUseNotePrintInfo(acct), note);

    prints = true;
    use.entryId = Info().EntryID(acct, "0002");
    ASSERT_TRUE(flow.Use(use));
    e = Entry(acct, "0002");
    // A printed entry with an amount and a payee goes straight to 3, with the write-off date set
    // to now. A link row stores the print record 77.
    EXPECT_EQ(e.stateId, 3); // printed with amount and payee: nothing left to write off
    EXPECT_TRUE(e.isPrint);
    EXPECT_EQ(e.writeOffDate, CRegisterClock::Now());
    EXPECT_EQ(CNoteLinkage(&Conn()).Query({0, e.id, 0, 0, 0}), (QList<StuLinkInfo>{{1, e.id, 77, 0, 0}}));

    // The journals' "票据必须报销" keeps it awaiting write-off.
    FakeJournal journal;
    // The journal's write-off requirement holds the printed entry at state 2 instead of moving it
    // to 3.
    journal.needWriteOff = true;
    JournalInstalled installed(&journal);
    use.entryId = Info().EntryID(acct, "0003");
    ASSERT_TRUE(flow.Use(use));
    EXPECT_EQ(Entry(acct, "0003").stateId, 2);
}

TEST_F(LifecycleTest, PreIssueThenWriteOffThenVerifyAndBack) {
    const int acct = Acct("工行", 2);
    const int id = Info().EntryID(acct, "0001");
    // Limit item 4 gives the 10000 limitation checked below. Amount 0 is allowed because a ceiling
    // is chosen.
    auto use = Use(id, 0, 4);
    use.preIssue = true;
    use.remitDate = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
    use.remindData = 5;
    ASSERT_TRUE(CNoteUseFlow(Ctx()).Use(use));
    ManageNoteInfoStruct e = Entry(acct, "0001");
    EXPECT_EQ(e.stateId, 5);
    EXPECT_TRUE(e.isPreInvoice);
    EXPECT_EQ(e.limitation, 10000.0);
    EXPECT_EQ(e.remindDate, QDateTime(QDate(2026, 3, 2), QTime(22, 0)));

    CNoteWriteOffFlow writeOff(Ctx());
    // Opening a pre-issued entry for write-off asks first, and the No answer turns the call into a
    // refusal.
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_FALSE(writeOff.Open(acct, "0001", e));
    EXPECT_EQ(m_prompt.Messages().last(),
              "这是一张预开支票，到期时间为:【2026年03月09日】          确实要报销吗？");
    EXPECT_FALSE(writeOff.Open(acct, "9999", e));
    EXPECT_EQ(m_prompt.Messages().last(), "此票据不存在");

    NoteWriteOffStruct w;
    w.entryId = id;
    w.writeOffUser = "张三";
    w.money = 0;
    m_prompt.Clear();
    // Amount 0 and an amount over the 10000 limitation are refused in turn. 9000 then succeeds and
    // moves the entry to state 3.
    EXPECT_FALSE(writeOff.WriteOff(w));
    w.money = 10000.5;
    EXPECT_FALSE(writeOff.WriteOff(w));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"报销金额不能为零。", "报销金额不能大于限额"}));
    w.money = 9000;
    ASSERT_TRUE(writeOff.WriteOff(w));
    e = Entry(acct, "0001");
    EXPECT_EQ(e.stateId, 3);
    EXPECT_EQ(e.writeOffUser, "张三");
    EXPECT_EQ(e.money, 9000.0);
    // Re-write-off needs the right, refused with its own text.
    m_prompt.Clear();
    // An entry already written off can be opened again only with the re-write-off right.
    // NOTEMANAGEWRITEOFF in the list refuses with its own text.
    EXPECT_FALSE(CNoteWriteOffFlow(Ctx({"NOTEMANAGEWRITEOFF"})).Open(id, e));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"您没有重复报销票据的权限。"});

    // Un-verify returns to 3 whatever the state before, here a blank note verified.
    const int blank = Info().EntryID(acct, "0002");
    CNoteVerifyFlow verify(Ctx());
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(verify.Verify({blank}));
    EXPECT_EQ(Entry(acct, "0002").verifyUser, "出纳");
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Entry id is at state 3 and not verified, so Unverify changes only the blank entry, and it
    // lands on 3 even though that entry started blank.
    ASSERT_TRUE(verify.Unverify({blank, id})); // the entry that is not verified is left alone
    e = Entry(acct, "0002");
    EXPECT_EQ(e.stateId, 3);
    EXPECT_FALSE(e.verifyDate.isValid());
    EXPECT_EQ(e.verifyUser, "");
    EXPECT_EQ(m_prompt.Messages().last(), "您确定要反核销这张票据吗？");
}

TEST_F(LifecycleTest, BulkVerifyLeavesCanceledEntriesUnlessAsked) {
    const int acct = Acct("工行", 6);
    const int other = Acct("农行", 1);
    // Before the bulk run: 0001 is state 0 and canceled, 0002 is state 3, 0003 is state 3 and
    // canceled, and 0004 to 0006 are state 0. The unfiltered UPDATE also reaches the other
    // account, which has only 0001.
    ASSERT_TRUE(Info().SetCancel(Info().EntryID(acct, "0001"), true));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=3 WHERE NoteNumber IN ('0002','0003')"));
    ASSERT_TRUE(Info().SetCancel(Info().EntryID(acct, "0003"), true));
    CNoteVerifyFlow verify(Ctx());
    int changed = -1;
    ASSERT_TRUE(verify.VerifyByStates(acct, {}, true, &changed)); // nothing chosen: nothing happens
    EXPECT_EQ(changed, 0);
    // Only uncanceled entries in states 0 and 3 are counted: 0002, 0004, 0005 and 0006, four in
    // all. Both canceled entries keep their states, and the other account is untouched.
    ASSERT_TRUE(verify.VerifyByStates(acct, {0, 3}, false, &changed));
    EXPECT_EQ(changed, 4);
    const auto states = [&] {
        QList<int> out;
        for (const char* n : {"0001", "0002", "0003", "0004"})
            out << Entry(acct, n).stateId;
        return out;
    };
    EXPECT_EQ(states(), (QList<int>{0, 4, 3, 4}));
    EXPECT_EQ(Entry(other, "0001").stateId, 0);
    // With canceled entries included, 0001 and 0003 are verified too, so all four checked entries
    // end at 4.
    ASSERT_TRUE(verify.VerifyByStates(acct, {0, 3}, true, &changed));
    EXPECT_EQ(states(), (QList<int>{4, 4, 4, 4}));
}

TEST_F(LifecycleTest, CancelFollowsTheLinksOrChangesNothing) {
    const int acct = Acct("工行", 3);
    const int posted = Info().EntryID(acct, "0001");
    const int printed = Info().EntryID(acct, "0002");
    CNoteLinkage links(&Conn());
    links.Insert({0, posted, 11, 201, 0});
    links.Insert({0, printed, 12, 202, 0});
    FakeJournal journal;
    // Entry 201 is fixed, so MayChange refuses it. This blocks the cancel of posted before
    // anything is changed.
    journal.fixed = {201};
    JournalInstalled installed(&journal);
    QList<QPair<int, bool>> printCalls;
    CRegisterSeams::SetCancelPrintRecord([&](int id, bool cancel) {
        printCalls << qMakePair(id, cancel);
        return true;
    });

    CNoteCancelFlow flow(Ctx());
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // The refusal must leave no trace: the entry stays uncanceled, no journal entry is canceled
    // and the print seam is never called.
    EXPECT_FALSE(flow.Cancel(posted));
    EXPECT_EQ(m_prompt.Messages().last(), "关联的日记账已经过账或对账，因此不能作废相应的票据。");
    EXPECT_FALSE(Info().IsCancel(posted));
    EXPECT_TRUE(journal.canceled.isEmpty());
    EXPECT_TRUE(printCalls.isEmpty());

    m_prompt.Clear();
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // One Yes answers the question, and the second message only informs. Canceling goes through
    // the link: journal entry 202 is canceled and print record 12 is marked.
    ASSERT_TRUE(flow.Cancel(printed));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"您确定要作废这张票据吗？",
                                                "作废票据将自动删除关联的日记账并作废票据打印记录。"}));
    EXPECT_TRUE(Info().IsCancel(printed));
    EXPECT_EQ(journal.canceled, QSet<int>{202});
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Restore undoes both sides, restoring 202 and calling the print seam again for 12 with false.
    ASSERT_TRUE(flow.Restore(printed));
    EXPECT_FALSE(Info().IsCancel(printed));
    EXPECT_TRUE(journal.canceled.isEmpty());
    EXPECT_EQ(printCalls, (QList<QPair<int, bool>>{{12, true}, {12, false}}));
}

TEST_F(LifecycleTest, SummaryCountsEveryStateAndCancelAndDueMarks) {
    const int acct = Acct("工行");
    const int none = Acct("空账户");
    // One entry per state and cancel flag, amount 10 each; due dates around the fixed clock (10:00).
    int n = 0;
    // Numbers 1 to 12 cover states 0 to 5, an uncanceled and a canceled entry each. For example,
    // number 5 is state 2 uncanceled, 6 is state 2 canceled, and 11 is state 5 uncanceled.
    for (int state = 0; state <= 5; ++state) {
        for (int cancel = 0; cancel <= 1; ++cancel) {
            const QString number = QString::number(++n);
            ASSERT_TRUE(Info().InsertNumbers(acct, {{number, ""}}, CRegisterClock::Now()));
            ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=?,IsCancel=?,Money=10 WHERE "
                                       "NoteNumber=?",
                                       {state, cancel, number}));
        }
    }
    const char* set = "UPDATE CN_NoteManageList SET RemindDate=?,RemitDate=? WHERE NoteNumber=?";
    ASSERT_TRUE(Conn().Execute(set, {"2026-03-02 09:59:59", QVariant(), "5"}));  // state 2, due
    ASSERT_TRUE(Conn().Execute(set, {"2026-03-02 09:59:59", QVariant(), "6"}));  // canceled: not counted
    ASSERT_TRUE(Conn().Execute(set, {QVariant(), "2026-03-02 23:00:00", "11"})); // state 5, due today
    ASSERT_TRUE(Conn().Execute(set, {QVariant(), "2026-03-03 00:00:00", "12"})); // canceled anyway
    ASSERT_TRUE(Info().InsertNumbers(acct, {{"13", ""}}, CRegisterClock::Now()));
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,RemindDate='2026-03-02 10:00:01' WHERE "
                       "NoteNumber='13'")); // not yet due
    bool ok = false;
    const QList<NoteAcctSummaryStruct> rows = Info().Summary(CRegisterClock::Now(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2);
    const NoteAcctSummaryStruct& s = rows[0];
    EXPECT_EQ(s.name, "工行");
    // Each entry holds 10, and numbers 5, 7 and 9 are the uncanceled ones in states 2, 3 and 4,
    // giving 30.
    EXPECT_DOUBLE_EQ(s.money, 30.0); // uncanceled in 2, 3, 4 (entry 13 has no amount)
    EXPECT_EQ(s.blank, 1);
    EXPECT_EQ(s.preIssued, 1);
    // Awaiting counts number 5 and entry 13. Canceled counts 2, 4, 6, 8 and 12; number 10 is left
    // out because it is in state 4.
    EXPECT_EQ(s.awaiting, 2);
    EXPECT_EQ(s.canceled, 5); // canceled and not verified
    // All 13 entries minus the two in state 4 leaves 11. Issued is then 11 minus 5 canceled minus
    // 1 blank, which is 5.
    EXPECT_EQ(s.total, 11);   // not verified
    EXPECT_EQ(s.issued, 5);   // total - canceled - blank
    // Only number 5 is due for write-off: 6 is canceled, and 13 is one second past now. Only 11 is
    // a due pre-issue, because 12 is canceled.
    EXPECT_EQ(s.dueWriteOff, 1);
    EXPECT_EQ(s.duePreIssued, 1);
    // The account with no entries still gets a row, with every count at zero.
    EXPECT_EQ(rows[1].acctId, none);
    EXPECT_EQ(rows[1].total, 0);
    EXPECT_EQ(Info().DueWriteOff(acct, CRegisterClock::Now()).size(), 1);
    EXPECT_EQ(Info().DuePreIssued(acct, CRegisterClock::Now()).size(), 1);
}

} // namespace
