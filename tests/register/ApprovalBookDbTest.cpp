/*
 * Drives the register's approval and booking flows against a test database and checks each refusal
 * by the exact prompt text it leaves. The fixture adds a system database and creates the two
 * print-job tables when they are absent. It offers three helpers: Limit writes a limit row into
 * CN_ACL, Job writes a print job together with its amount part, and As builds an approval flow
 * that acts as a given user. Prompt answers are queued before the call that asks, so each Yes must
 * be queued in the same order the flow asks its questions. A question with no queued answer counts
 * as a refusal.
 */
#include "FakeJournal.h"
#include "RegisterFixture.h"

#include "account/ACLInfo.h"
#include "register/NoteAcctFlow.h"
#include "register/NoteAcctRuleFlow.h"
#include "register/NoteApprovalFlow.h"
#include "register/NoteBookFlow.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageAssistant.h"

namespace {

// Fixture shared by the three tests below. The approval flow and the ACL lookup read the separate
// system connection, while the register data lives on the base fixture's Conn().
class ApprovalBookTest : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        // A skipped base fixture gets no system schema and no tables. TearDown then resets an
        // empty m_sysDb, which does nothing.
        if (IsSkipped())
            return;
        m_sysDb = std::make_unique<CTestDatabase>();
        QString error;
        // The system schema goes on its own connection, which is the one handed to CACLInfo,
        // CNoteQuotaAuditInfo and every flow built by As.
        ASSERT_TRUE(CSchema::Apply(CSchema::System, m_sysDb->Connection(), &error)) << error.toStdString();
        // The print-job tables belong to the print records; made here when this build has none.
        if (!Conn().TableExists("CN_PrintJobInfo")) {
            ASSERT_TRUE(
                Conn().Execute("CREATE TABLE CN_PrintJobInfo (ID INTEGER PRIMARY KEY, UserID INTEGER, "
                               "UserName VARCHAR(50), NoteID VARCHAR(38), NoteName VARCHAR(100), "
                               "PrintDate VARCHAR(30), PrintTime VARCHAR(30), HostName VARCHAR(100), "
                               "SourceType INTEGER, IsCancel INTEGER)"));
            // CN_PrintJobList rows point back to CN_PrintJobInfo through InfoID. Job gives both
            // rows the same number.
            ASSERT_TRUE(
                Conn().Execute("CREATE TABLE CN_PrintJobList (ID INTEGER PRIMARY KEY, InfoID INTEGER, "
                               "PartName VARCHAR(100), DataType INTEGER, DataValue VARCHAR(255))"));
        }
    }
    void TearDown() override {
        // The system database is destroyed first, the reverse of the order in SetUp.
        m_sysDb.reset();
        RegisterFixture::TearDown();
    }
    // A NOTE/NOTELIMIT row for USER on RESOURCE (a note or '-1' for all notes).
    void Limit(int user, const QString& resource, double limit) {
        // The one-row derived table supplies ModuleID 3 as M.ID. SubModuleID 16 is the NOTELIMIT
        // function ID that the approval test asserts before it calls Limit. The approval test
        // passes a limit of -1 for users with no ceiling.
        ASSERT_TRUE(
            Conn().Execute("INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) "
                           "SELECT ?,M.ID,16,?,?,0 FROM (SELECT 3 AS ID) M",
                           {user, resource, limit}));
    }
    // A job of SUBMITTER for NOTE whose amount part holds AMOUNT.
    int Job(int submitter, const QString& note, const QString& amount) {
        // Ids start at 1 and count up within one test. Each job gets exactly one list row, whose
        // ID and InfoID both equal the job's ID.
        const int id = ++m_jobs;
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(
            Conn().Execute("INSERT INTO CN_PrintJobInfo (ID,UserID,UserName,NoteID,NoteName,SourceType,"
                           "IsCancel) VALUES (?,?,'u',?,'支票',2,0)",
                           {id, submitter, note}));
        // The amount is stored under the part name that the approval test maps to the Money key.
        // For a note with no saved scheme, this part cannot be resolved.
        EXPECT_TRUE(
            Conn().Execute("INSERT INTO CN_PrintJobList (ID,InfoID,PartName,DataType,DataValue) VALUES "
                           "(?,?,'小写金额',4,?)",
                           {id, id, amount}));
        return id;
    }
    CNoteApprovalFlow As(int user) {
        // The context has an empty rights list. The user's id and name are both the number, with
        // the name as its string form.
        return CNoteApprovalFlow(Ctx({}, user, QString::number(user)), &m_sysDb->Connection());
    }
    std::unique_ptr<CTestDatabase> m_sysDb;
    int m_jobs = 0;
};

TEST_F(ApprovalBookTest, ApproversAndLevelsFollowTheEffectiveLimit) {
    const QString note = "{NOTE}";
    ASSERT_TRUE(CNoteManageAssistant(&Conn()).Save(note, {{"小写金额", "Money"}}));
    CNoteQuotaAuditInfo info(&Conn(), &m_sysDb->Connection());
    // Guards the 16 hard-coded in Limit: if NOTELIMIT resolved to another ID, every limit row
    // would be ignored.
    ASSERT_EQ(CACLInfo(&Conn(), &m_sysDb->Connection()).FunctionID(3, "NOTELIMIT"), 16);
    // User 2 has both a note-specific row and an all-notes row. The test expects the lower
    // all-notes 5000 to be the one that counts, which is below the 6000 job.
    Limit(2, note, 8000);
    Limit(2, "-1", 5000); // effective 5000: no approver for 6000
    Limit(3, "-1", 7000);
    Limit(4, "-1", 7000); // same level as 3
    Limit(5, note, -1);   // unlimited: the last level
    Limit(1, "-1", -1);   // the submitter
    // For amount 6000 with user 1 as submitter: user 2 is out at 5000, users 3 and 4 share the
    // 7000 level, and user 5's unlimited -1 sorts last. User 1 is left out even though it is
    // unlimited.
    const QList<ApproverLevelStruct> levels = info.Approvers(note, 6000, 1);
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].limit, 7000.0);
    EXPECT_EQ(levels[0].users, (QList<int>{3, 4}));
    EXPECT_EQ(levels[1].limit, -1.0);
    EXPECT_EQ(levels[1].users, QList<int>{5});

    const int job = Job(1, note, "6000.00");
    m_prompt.Clear();
    // Three refusals in a row: the submitter on its own job, user 2 with no sufficient limit, and
    // job id 0.
    EXPECT_FALSE(As(1).Decide(job, true));
    EXPECT_FALSE(As(2).Decide(job, true));
    EXPECT_FALSE(As(5).Decide(0, true));
    EXPECT_EQ(m_prompt.Messages(),
              (QStringList{"不能审批本人开出的票据.", "您无需或无权审批该票据.", "请选择一行票据记录。"}));

    QList<QuotaJobStruct> jobs;
    ASSERT_TRUE(As(4).JobsToApprove(jobs));
    EXPECT_EQ(jobs.size(), 1);
    // User 2 has nothing to approve, so the call fails and leaves its own message.
    EXPECT_FALSE(As(2).JobsToApprove(jobs));
    EXPECT_EQ(m_prompt.Messages().last(), "目前没有需要您进行审批的票据。");

    // The Yes answers Decide's confirmation. After user 4 approves, the job is still unprintable
    // until the unlimited level, user 5, approves as well.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(As(4).Decide(job, true));
    EXPECT_FALSE(As(1).CanPrint(job));
    EXPECT_EQ(m_prompt.Messages().last(), "此票据审核尚未通过，不能出票。");
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(As(5).Decide(job, true));
    EXPECT_TRUE(As(1).CanPrint(job));

    // A later rejection replaces the earlier decision and wins.
    m_prompt.Clear();
    // Two answers are needed: the first for the question about changing an earlier decision, the
    // second for confirming the rejection.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(As(5).Decide(job, false, "金额有误"));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"您已经做过审批通过或拒绝操作，是否要变更审批结果。",
                                                "请确认是否要拒绝该票据支付。"}));
    // A rejection reads back as "-1". The row count of 1 shows that the new decision replaced user
    // 5's row instead of adding a second one.
    EXPECT_EQ(info.Decision(job, 5), "-1");
    EXPECT_EQ(
        Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteQuotaAuditInfo WHERE InfoID=? AND UserID=5", {job}), 1);
    bool move = false;
    // CanPrint on a rejected job asks a question. With Yes queued, it refuses and sets move.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_FALSE(As(1).CanPrint(job, &move));
    EXPECT_TRUE(move);

    // Without an amount part the job cannot be judged.
    const int other = Job(1, "{OTHER}", "1");
    m_prompt.Clear();
    EXPECT_FALSE(As(5).Decide(other, true));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"没有找到该票据的金额部件，请在管理方案中设置出票金额部件。"});
}

TEST_F(ApprovalBookTest, BookingRefusesInOrderThenLinksTheEntries) {
    FakeJournal journal;
    journal.bank[7] = {7, "基本户", "6222", "工行", false, false};
    // The RAII guard clears the journal seam when the test ends, so the seam never outlives the
    // local FakeJournal.
    JournalInstalled installed(&journal);
    ManageAcctInfoStruct acct;
    acct.manageAcctName = "工行支票";
    acct.acctId = 7;
    acct.noteTypeId = 1;
    ASSERT_GT(Info().AddAcct(acct), 0);
    ASSERT_TRUE(Info().InsertNumbers(acct.id, {{"0001", ""}, {"0002", ""}}, CRegisterClock::Now()));
    const int entry = Info().EntryID(acct.id, "0001");
    // The entry is forced to state 3 with amount 88, which is the money later seen in the journal
    // request.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=3,Money=88 WHERE ID=?", {entry}));
    // The rule both has nonzero values in its last two fields, bank only in the last. Per the
    // comment further down, both changes cash.
    NoteAcctRuleStruct both{0, "付款", 2, 2}, bank{0, "转账", 0, 2};
    CNoteAcctRuleInfo rules(&Conn());
    ASSERT_GT(rules.Add(both), 0);
    ASSERT_GT(rules.Add(bank), 0);
    // Both rules are related to note type 1, the account's noteTypeId, so Prepare offers exactly
    // these two.
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NARelate (NoteTypeID,NoteAcctRuleID) VALUES (1,?)", {both.id}));
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NARelate (NoteTypeID,NoteAcctRuleID) VALUES (1,?)", {bank.id}));
    // A link with 55 in its third field and no journal entry yet. Booking must fill the entry in
    // without losing the 55.
    CNoteLinkage(&Conn()).Insert({0, entry, 55, 0, 0});

    CNoteBookFlow flow(Ctx());
    NoteBookPlanStruct plan;
    struct Refusal {
        std::function<void()> arrange;
        QString message;
    } refusals[] = {
        {[&] { Info().SetCancel(entry, true); }, "此票据已作废,不能记账"},
        {[&] {
             Info().SetCancel(entry, false);
             journal.bank[7].frozen = true;
         },
         "“基本户”银行账户已经冻结，所以没有办法记账。"},
        {[&] {
             journal.bank[7].frozen = false;
             journal.bank[7].paused = true;
         },
         "“基本户”银行账户处于暂停状态，所以没有办法记账。"},
    };
    // Each arrange undoes the previous condition before setting the next one. This way every check
    // is reached only after the earlier ones pass: canceled, then frozen, then paused.
    for (const Refusal& r : refusals) {
        r.arrange();
        m_prompt.Clear();
        EXPECT_FALSE(flow.Prepare(entry, plan));
        EXPECT_EQ(m_prompt.Messages(), QStringList{r.message});
    }
    journal.bank[7].paused = false;
    m_prompt.Clear();
    // With ACCTBOOKEDIT in the context's list, Prepare refuses with the edit-right text for the
    // bank account.
    EXPECT_FALSE(CNoteBookFlow(Ctx({"ACCTBOOKEDIT"})).Prepare(entry, plan));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"你没有对“基本户”银行账户编辑的权限，所以没有办法记账。"});

    ASSERT_TRUE(flow.Prepare(entry, plan));
    ASSERT_EQ(plan.rules.size(), 2);
    m_prompt.Clear();
    // Rule id 0 is refused first. The both rule is refused next, because journal.cash is still
    // empty.
    EXPECT_FALSE(flow.Book(plan, 0, 0));
    EXPECT_FALSE(flow.Book(plan, both.id, 0)); // changes cash, and there is no cash account
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"请选择一个记账规则。", "没有现金账户，无法添加日记账！"}));
    ASSERT_TRUE(flow.Book(plan, bank.id, 0));
    EXPECT_EQ(m_prompt.Messages().last(), "制单成功。");
    // FakeJournal.MakeEntries hands out 100 for the deposit part only. Booking writes that 100
    // into the existing link, id 1, and keeps its 55.
    ASSERT_EQ(journal.requests.size(), 1);
    EXPECT_EQ(journal.requests[0].money, 88.0);
    EXPECT_EQ(journal.requests[0].deposit, 2);
    EXPECT_EQ(CNoteLinkage(&Conn()).Query({0, entry, 0, 0, 0}), (QList<StuLinkInfo>{{1, entry, 55, 100, 0}}));

    // Booking again asks first, and keeps the print record on the link.
    journal.cash = {{9, "现金", "", "", false, false}};
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(flow.Prepare(entry, plan));
    EXPECT_EQ(m_prompt.Messages().last(), "此票据已记过账，您确认重新记账？");
    // MakeEntries returns 101 for the deposit part and then 102 for the cash part. 101 replaces
    // 100 on link 1, and 102 goes into a new link 2 with 0 in the third field.
    ASSERT_TRUE(flow.Book(plan, both.id, 9));
    const QList<StuLinkInfo> links = CNoteLinkage(&Conn()).Query({0, entry, 0, 0, 0});
    EXPECT_EQ(links, (QList<StuLinkInfo>{{1, entry, 55, 101, 0}, {2, entry, 0, 102, 0}}));
}

TEST_F(ApprovalBookTest, RulesAndRegisterAccounts) {
    CNoteAcctRuleFlow rules(Ctx());
    NoteAcctRuleStruct a{0, "", 1, 2};
    // An empty name is given the next generated name, which the test expects to be 规则-1.
    ASSERT_TRUE(rules.Save(a));
    EXPECT_EQ(a.ruleName, "规则-1");
    NoteAcctRuleStruct b{0, "规则-1", 0, 1};
    // A duplicate name is refused, and the last prompt carries the rename caption.
    EXPECT_FALSE(rules.Save(b));
    EXPECT_EQ(m_prompt.Entries().last().caption, "重命名");
    b.ruleName = "相同";
    b.cash = b.deposit = 1;
    // With no queued answer the confirmation counts as No, so the same rule is saved only on the
    // second try.
    EXPECT_FALSE(rules.Save(b)); // same choice in both groups: saved only on Yes
    EXPECT_EQ(m_prompt.Entries().last().caption, "确认规则更改");
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(rules.Save(b));
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Deleting needs a Yes. Afterwards only rule b is left, and NewName offers the freed name
    // again.
    ASSERT_TRUE(rules.Delete(a.id));
    EXPECT_EQ(CNoteAcctRuleInfo(&Conn()).List().size(), 1);
    EXPECT_EQ(CNoteAcctRuleInfo(&Conn()).NewName(), "规则-1");

    // Register accounts: the right, then the question; deleting takes the entries with it.
    ManageAcctInfoStruct acct;
    acct.manageAcctName = "账户";
    acct.noteIds = {"{A}", "{B}"};
    m_prompt.Clear();
    // With NOTEMANAGEACCT in the list, Save refuses before it writes anything.
    EXPECT_FALSE(CNoteAcctFlow(Ctx({"NOTEMANAGEACCT"})).Save(acct));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"您没有管理票据账户的权限。"});
    ASSERT_TRUE(CNoteAcctFlow(Ctx()).Save(acct));
    EXPECT_EQ(Info().AcctsOfNote("{B}"), QList<int>{acct.id});
    ASSERT_TRUE(Info().InsertNumbers(acct.id, {{"1", ""}}, CRegisterClock::Now()));
    // Nothing is queued, so the question is refused and the account and its entry stay.
    EXPECT_FALSE(CNoteAcctFlow(Ctx()).Delete(acct.id)); // no
    EXPECT_TRUE(Info().AcctHasEntries(acct.id));
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // After a Yes, Delete removes the account's entries and its note relations, as the two checks
    // that follow show.
    ASSERT_TRUE(CNoteAcctFlow(Ctx()).Delete(acct.id));
    EXPECT_FALSE(Info().AcctHasEntries(acct.id));
    EXPECT_TRUE(Info().AcctsOfNote("{B}").isEmpty());
}

} // namespace
