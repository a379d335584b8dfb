/*
 * Tests CPrintRecordFlow's void, unvoid, delete and clear on one stored record. The register and
 * journal follow-ups are set as lambdas on the PrintLinkFollowUpsStruct singleton, and each lambda
 * writes a row to T_FollowUp. The rows left after a flow therefore show which follow-ups ran and
 * whether a failure undid them. m_locked lists journal entries that may not change, and
 * m_failRegister makes the register call fail. Link ties the record to a register entry and a
 * journal entry in CN_NoteLinkage, and questions are answered from the scripted prompt's queue.
 */
#include "PrintFixture.h"

#include "db/AdoRecordSet.h"
#include "print/PrintLinkFollowUps.h"
#include "print/PrintLogInfo.h"
#include "print/PrintRecordFlow.h"
#include "register/NoteLinkage.h"

namespace {
const QString kNote = "{11111111-2222-3333-4444-555555555555}";

// Stand-ins for the register and the journal: what they were asked to do, and a journal entry that may be
// locked (posted or reconciled). Each writes to a table so that a rolled-back flow can be seen.
class PrintFlowTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(
            Db().Execute("CREATE TABLE T_FollowUp (Kind VARCHAR(20), EntryID INTEGER, Flag INTEGER)"));
        PrintLinkFollowUpsStruct& f = PrintLinkFollowUpsStruct::Instance();
        // Fails without writing while m_failRegister is set; Flag is 1 for a cancel and 0 for a
        // restore.
        f.setRegisterCancel = [this](CAdoConnection& c, int id, bool cancel) {
            return !m_failRegister &&
                   c.Execute("INSERT INTO T_FollowUp VALUES ('register', ?, ?)", {id, cancel ? 1 : 0});
        };
        f.journalMayChange = [this](CAdoConnection&, int id) { return !m_locked.contains(id); };
        f.journalCancel = [](CAdoConnection& c, int id) {
            return c.Execute("INSERT INTO T_FollowUp VALUES ('cancel', ?, 1)", {id});
        };
        f.journalRestore = [](CAdoConnection& c, int id) {
            return c.Execute("INSERT INTO T_FollowUp VALUES ('restore', ?, 0)", {id});
        };
        PrintRecordStruct r = Record(kNote, "2024-03-01 09:00:00");
        r.parts = {Part("收款人", "甲")};
        // m_id is the record every test acts on.
        m_id = Store().AddRecord(r);
        ASSERT_GT(m_id, 0);
    }
    void TearDown() override {
        // The singleton outlives the fixture, so it gets a default struct again and keeps no
        // lambda that captures this.
        PrintLinkFollowUpsStruct::Instance() = PrintLinkFollowUpsStruct();
        PrintFixture::TearDown();
    }
    // A 0 for manage or acct leaves that side unlinked, so Void runs no follow-up of that kind.
    int Link(int manage, int acct) {
        StuLinkInfo l;
        l.manageId = manage;
        l.printInfoId = m_id;
        l.acctBookId = acct;
        return CNoteLinkage(&Db()).Insert(l);
    }
    QStringList FollowUps() {
        QStringList out;
        CAdoRecordSet rs(&Db());
        // Ordered by kind, then id, so the lists compare as fixed sequences in the order cancel,
        // register, restore.
        rs.Open("SELECT Kind, EntryID, Flag FROM T_FollowUp ORDER BY Kind, EntryID");
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString kind;
            int id = 0, flag = 0;
            rs.GetValue("Kind", kind);
            rs.GetValue("EntryID", id);
            rs.GetValue("Flag", flag);
            out << QString("%1 %2 %3").arg(kind).arg(id).arg(flag);
        }
        return out;
    }
    CPrintRecordFlow Flow(bool allowed = true) {
        CPrintRecordFlow flow(PrintStoreKind::Records, &Db());
        // Every right check answers allowed, whatever right is asked for.
        flow.SetRightCheck([allowed](const QString&, const QString&) { return allowed; });
        return flow;
    }
    int m_id = 0;
    QList<int> m_locked;
    bool m_failRegister = false;
};

TEST_F(PrintFlowTest, VoidTellsTheFollowUpsByLinkKinds) {
    struct Case {
        int manage;
        int acct;
        const char* message;
        QStringList followUps;
    };
    const QList<Case> cases = {
        {7, 9, "作废票据打印记录将自动删除关联的日记账并作废票据管理记录。", {"cancel 9 1", "register 7 1"}},
        {0, 9, "作废票据打印记录将自动删除关联的日记账。", {"cancel 9 1"}},
        {7, 0, "作废票据打印记录将自动作废关联的票据管理记录。", {"register 7 1"}},
        {0, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Each case starts unvoided with no links or follow-up rows, so it does not see the
        // previous case's state.
        Db().Execute("DELETE FROM CN_NoteLinkage");
        Db().Execute("DELETE FROM T_FollowUp");
        Store().Unvoid(m_id);
        if (c.manage || c.acct) {
            ASSERT_GT(Link(c.manage, c.acct), 0);
        }
        m_prompt.Clear();
        m_prompt.QueueAnswer(PromptAnswer::Yes);
        ASSERT_EQ(Flow().Void(m_id), PrintFlowResult::Done) << m_prompt.Messages().join('|').toStdString();
        EXPECT_EQ(Store().IsVoided(m_id), 1);
        EXPECT_EQ(FollowUps(), c.followUps);
        const QStringList seen = m_prompt.Messages();
        ASSERT_GE(seen.size(), 1);
        EXPECT_EQ(seen.first(), "您确定要作废当前选择的票据吗？");
        // The first message is always the confirmation; a second one, naming the follow-ups,
        // appears only when a link exists.
        EXPECT_EQ(seen.size(), c.message ? 2 : 1);
        if (c.message) {
            EXPECT_EQ(seen.last(), QString::fromUtf8(c.message));
        }
    }
    // The log for the note ends with one entry per case.
    EXPECT_EQ(CPrintLogInfo(&Db()).List(PrintStoreKind::Records, kNote).size(), cases.size());
}

TEST_F(PrintFlowTest, RefusalsAndNoChangeNothing) {
    ASSERT_GT(Link(7, 9), 0);
    // No right.
    EXPECT_EQ(Flow(false).Void(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("您没有作废票据的权限。"));
    // The user says No.
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(Flow().Void(m_id), PrintFlowResult::Refused);
    // A posted journal entry.
    m_locked = {9};
    // Yes is given, but with journal entry 9 locked the flow still refuses.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(Flow().Void(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("关联的日记账已经过账或对账，因此不能作废相应的票据。"));
    // A follow-up that fails: the record is not voided either.
    m_locked.clear();
    m_failRegister = true;
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Failed leaves no void, no follow-up row and no log entry, so the flow's writes are undone
    // together.
    EXPECT_EQ(Flow().Void(m_id), PrintFlowResult::Failed);
    EXPECT_EQ(Store().IsVoided(m_id), 0);
    EXPECT_TRUE(FollowUps().isEmpty());
    EXPECT_TRUE(CPrintLogInfo(&Db()).List(PrintStoreKind::Records, kNote).isEmpty());
    // No record: nothing happens, nothing is asked.
    m_prompt.Clear();
    // Id 0 returns Nothing before any question is asked.
    EXPECT_EQ(Flow().Void(0), PrintFlowResult::Nothing);
    EXPECT_TRUE(m_prompt.Messages().isEmpty());
}

TEST_F(PrintFlowTest, UnvoidRestoresAllThreeUnlessTheJournalIsLocked) {
    ASSERT_GT(Link(7, 9), 0);
    ASSERT_TRUE(Store().Void(m_id));
    EXPECT_EQ(Flow(false).Unvoid(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("您没有取消作废票据的权限。"));
    m_locked = {9};
    // A locked journal entry blocks the unvoid: the record stays voided and no follow-up runs.
    EXPECT_EQ(Flow().Unvoid(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("关联的日记账已经过账或对账，不能删除。"));
    EXPECT_EQ(Store().IsVoided(m_id), 1);
    EXPECT_TRUE(FollowUps().isEmpty());
    m_locked.clear();
    ASSERT_EQ(Flow().Unvoid(m_id), PrintFlowResult::Done);
    EXPECT_EQ(Store().IsVoided(m_id), 0);
    // Unvoid sets the register entry back with Flag 0 and restores journal entry 9.
    EXPECT_EQ(FollowUps(), QStringList({"register 7 0", "restore 9 0"}));
}

TEST_F(PrintFlowTest, DeleteAndClearZeroTheLinks) {
    ASSERT_GT(Link(7, 9), 0);
    EXPECT_EQ(Flow(false).Delete(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("您没有删除票据记录的权限。"));
    // Unlike Void, Delete(0) tells the user there is nothing to delete.
    EXPECT_EQ(Flow().Delete(0), PrintFlowResult::Nothing);
    EXPECT_TRUE(m_prompt.Saw("没有可删除的票据记录。"));
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(Flow().Delete(m_id), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("确定要删除票据记录吗？"));
    EXPECT_EQ(Store().IsVoided(m_id), 0);
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_EQ(Flow().Delete(m_id), PrintFlowResult::Done);
    // After the delete, IsVoided gives -1.
    EXPECT_EQ(Store().IsVoided(m_id), -1);
    StuLinkInfo example;
    example.manageId = 7;
    // Found by example on manageId 7 alone: the link row stays, but its PrintInfoID is zeroed and
    // journal id 9 is kept.
    const QList<StuLinkInfo> rows = CNoteLinkage(&Db()).Query(example);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().printInfoId, 0);
    EXPECT_EQ(rows.first().acctBookId, 9);

    // Clear: only the administrator; the other note's records stay.
    const QString other = "{99999999-2222-3333-4444-555555555555}";
    // Kept to match the Delete entry in the log later.
    const int deleted = m_id;
    PrintRecordStruct r = Record(kNote, "2024-03-02 09:00:00");
    r.parts = {Part("收款人", "乙")};
    m_id = Store().AddRecord(r);
    // Register entry 8 is linked to the new record, so Clear must zero this link too.
    ASSERT_GT(Link(8, 0), 0);
    r.noteId = other;
    const int kept = Store().AddRecord(r);
    // User 5 is refused; user 0 then passes the administrator check.
    CAppState::Instance().currentUserID = 5;
    EXPECT_EQ(Flow().Clear(kNote), PrintFlowResult::Refused);
    EXPECT_TRUE(m_prompt.Saw("您没有清空数据的权限,请以管理员用户身份登录后再试。"));
    CAppState::Instance().currentUserID = 0;
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_EQ(Flow().Clear(kNote), PrintFlowResult::Done);
    EXPECT_TRUE(m_prompt.Saw("清空数据将导致该票据所有的打印记录被删除。请确定是否继续。"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo WHERE NoteID = ?", {kNote}), 0);
    // The other note's record is untouched by clearing kNote.
    EXPECT_EQ(Store().IsVoided(kept), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage WHERE PrintInfoID <> 0"), 0);
    const QList<PrintLogStruct> log = CPrintLogInfo(&Db()).List(PrintStoreKind::Records, kNote);
    // Newest entry first: the Clear, then the earlier Delete with the id removed above.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.first().action, int(PrintLogStruct::Clear));
    EXPECT_EQ(log.last().action, int(PrintLogStruct::Delete));
    EXPECT_EQ(log.last().infoId, deleted);
}
} // namespace
