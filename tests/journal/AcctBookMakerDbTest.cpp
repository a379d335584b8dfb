/*
 * Tests turning a printed note's text values into journal entries under a cash and deposit rule,
 * and the print seam that drives this from note printing. One note can give a bank entry and a
 * cash entry linked as partners, or a single entry. A refusal on either side stores nothing, and
 * re-recording changes both sides together. The fixture enables a bank and a cash account, adds
 * the 财务部 department and turns the entry dialog off. TearDown clears the static entry hook and the
 * rule choices so they do not carry into the next test.
 */
#include "JournalFixture.h"
#include "basedata/BaseUnit.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookMaker.h"
#include "journal/AcctParam.h"
#include "journal/JournalInstall.h"
#include "journal/NotePrintJournal.h"
#include "print/NotePrintSeams.h"

namespace {

class AcctBookMakerDb : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        if (IsSkipped())
            return;
        m_bank = Acct("工行");
        m_cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash);
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_bank));
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_cash));
        ASSERT_TRUE(
            Conn().Execute("INSERT INTO CN_LevelList (ClassID,ParentID,LevelName) VALUES (2,0,'财务部')"));
        ASSERT_TRUE(CAcctParam(&Conn()).SetValue("RegAcctBookIsShow", 0));
        m_prompt.Clear();
    }
    // The statics are reset before the base TearDown, while the fixture is still whole.
    void TearDown() override {
        CAcctBookMaker::SetEntryHook({});
        CNotePrintJournal::SetChoices({});
        JournalFixture::TearDown();
    }
    // The note's money 1,234.50 is read as 1234.5, its date 2026年3月5日 becomes 5 March 2026, and
    // the department is matched by name.
    QMap<QString, QString> Note(const QString& money = "1,234.50") {
        return {{"BankAcct", "6222-工行"}, {"Date", "2026年3月5日"},   {"Summary", "付货款"},
                {"SettleID", "00012345"},  {"SettleMode", "转账支票"}, {"Dept", "财务部"},
                {"Money", money}};
    }
    // With the default codes 1 and 2 both accounts get an entry. Request(0, 1) puts a single entry
    // on the bank, and Request(1, 0) a single entry on cash.
    AcctBookMakeStruct Request(int cash = 1, int deposit = 2) {
        return {Note(), cash, deposit, m_bank, m_cash, AcctBookStruct::PrintedNote};
    }
    AcctBookStruct Get(int id) {
        AcctBookStruct e;
        EXPECT_TRUE(CAcctBookInfo(&Conn()).Load(id, e));
        return e;
    }
    int Count() { return Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"); }
    // Joins every message shown, so a failed assertion prints them all.
    std::string Said() const { return m_prompt.Messages().join('|').toStdString(); }

    int m_bank = 0, m_cash = 0;
};

// The bank entry comes first and the cash entry second, and each is stored as the other's partner.
TEST_F(AcctBookMakerDb, MakesBothSidesAsOnePairFromTheNotesValues) {
    const QList<int> ids = CAcctBookMaker(Ctx()).Make(Request());
    ASSERT_EQ(ids.size(), 2) << Said();
    const AcctBookStruct bank = Get(ids[0]), cash = Get(ids[1]);
    EXPECT_EQ(bank.acctId, m_bank);
    EXPECT_EQ(bank.credit, 1234.5); // the rule's decrease of the bank account
    EXPECT_EQ(bank.debit, 0.0);
    EXPECT_EQ(cash.acctId, m_cash);
    EXPECT_EQ(cash.debit, 1234.5);
    EXPECT_EQ(bank.acctDate, QDate(2026, 3, 5));
    EXPECT_EQ(bank.period, 3);
    EXPECT_EQ(bank.cashNum, 1);
    EXPECT_EQ(bank.summary, "付货款");
    EXPECT_EQ(bank.settleId, "00012345");
    EXPECT_EQ(bank.settleTypeId,
              Conn().QueryLong("SELECT ID FROM CN_SettleMode WHERE SettleModeName='转账支票'"));
    EXPECT_EQ(bank.deptId, Conn().QueryLong("SELECT ID FROM CN_LevelList WHERE LevelName='财务部'"));
    EXPECT_EQ(bank.sourceType, int(AcctBookStruct::PrintedNote));
    EXPECT_EQ(CAcctBookInfo(&Conn()).Partners(ids[0]), QList<int>{ids[1]});
}

TEST_F(AcctBookMakerDb, RefusalsStoreNothing) {
    struct {
        const char* name;
        const char* sql;
        QStringList denied;
        QString said;
    } cases[] = {
        {"frozen",
         "UPDATE CN_AcctInfo SET IsFreeze=1 WHERE AcctName='工行'",
         {},
         "“工行”银行账户已经冻结，所以没有办法记账。"},
        {"paused",
         "UPDATE CN_AcctInfo SET IsUsed=2 WHERE AcctName='工行'",
         {},
         "“工行”银行账户处于暂停状态，所以没有办法记账。"},
        {"no right",
         nullptr,
         {"ACCTBOOKEDIT:" + QString::number(m_bank)},
         "你没有对“工行”银行账户编辑的权限，所以没有办法记账。"},
        {"cash side refused",
         "UPDATE CN_AcctInfo SET IsFreeze=1 WHERE AcctName='现金'",
         {},
         "账户已经冻结，不能增加。"},
        {"before the period",
         "UPDATE CN_AcctInfo SET Period=4",
         {},
         "日记账日期不在账户“工行”未结账的会计期间内。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every account goes back to unfrozen, in use and period 1 before each case, so only that
        // case's change counts.
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsFreeze=0, IsUsed=1, Period=1"));
        if (c.sql) {
            ASSERT_TRUE(Conn().Execute(c.sql));
        }
        m_prompt.Clear();
        // Freezing the cash side alone, or setting period 4 on both accounts for a March note,
        // also leaves no rows.
        EXPECT_TRUE(CAcctBookMaker(Ctx(c.denied)).Make(Request()).isEmpty());
        EXPECT_EQ(LastMessage(), c.said);
        EXPECT_EQ(Count(), 0);
    }
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsFreeze=0, IsUsed=1, Period=1"));
    // A zero amount is refused by the same amount check the entry flow uses.
    AcctBookMakeStruct zero = Request(0, 2);
    zero.values["Money"] = "0.00";
    EXPECT_TRUE(CAcctBookMaker(Ctx()).Make(zero).isEmpty());
    EXPECT_EQ(LastMessage(), "借贷金额不能全为零或全不为零。");
}

TEST_F(AcctBookMakerDb, TheEntryDialogShowsEachEntryWhenTheUserWantsIt) {
    QStringList shown;
    // The hook is called for each entry only while RegAcctBookIsShow is 1. It may edit the entry,
    // and returning false cancels the whole make.
    CAcctBookMaker::SetEntryHook([&](const JournalContext&, AcctBookStruct& e) {
        shown << QString::number(e.acctId);
        e.summary += "（改）";
        return true;
    });
    // The parameter is still 0 from SetUp, so the hook is not called.
    ASSERT_EQ(CAcctBookMaker(Ctx()).Make(Request(0, 1)).size(), 1); // the user turned it off
    EXPECT_TRUE(shown.isEmpty());

    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("RegAcctBookIsShow", 1));
    const QList<int> ids = CAcctBookMaker(Ctx()).Make(Request());
    ASSERT_EQ(ids.size(), 2) << Said();
    EXPECT_EQ(shown, (QStringList{QString::number(m_bank), QString::number(m_cash)}));
    EXPECT_EQ(Get(ids[1]).summary, "付货款（改）");

    CAcctBookMaker::SetEntryHook(
        [&](const JournalContext&, AcctBookStruct& e) { return e.acctId == m_bank; });
    // Refusing the cash side leaves nothing of this pair, so the count stays at 3: the single
    // entry plus the earlier pair.
    EXPECT_TRUE(CAcctBookMaker(Ctx()).Make(Request()).isEmpty()); // canceled on the cash side
    EXPECT_EQ(Count(), 3);
}

// Refusals come in a fixed order. A new date in another period is refused first, then a verified
// note. After those come posted, made into a voucher, reversed, checked with the ledger and
// checked with the statement.
TEST_F(AcctBookMakerDb, ReRecordRefusesInOrderAndMovesThePairTogether) {
    const QList<int> ids = CAcctBookMaker(Ctx()).Make(Request());
    ASSERT_EQ(ids.size(), 2) << Said();
    QMap<QString, QString> changed = Note("2,000.00");
    changed["Summary"] = "付货款二";
    struct {
        const char* sql;
        bool verified;
        QMap<QString, QString> values;
        QString said;
    } refusals[] = {
        {nullptr, false, {{"Date", "2026-04-01"}}, "要重新记账的信息不在同一会计期间，无法重记账"},
        {nullptr, true, changed, "此记账已核销，无法重记账"},
        {"UPDATE CN_AcctBook SET IsAudited=1", false, changed, "此记账信息已过账,无法重记账"},
        {"UPDATE CN_AcctBook SET IsRegGLVouch=1", false, changed, "日记账已“制单”，无法重记账"},
        {"UPDATE CN_AcctBook SET RectifyType=2", false, changed, "日记账已“冲账”，无法重记账"},
        {"UPDATE CN_AcctBook SET CACheckFlag=1", false, changed, "日记账已与总账对账，无法重记账"},
        {"UPDATE CN_AcctBook SET CBCheckFlag=1", false, changed, "日记账已与对帐单对账，无法重记账"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.said.toStdString());
        // Each state on the partner only: the whole pair is refused.
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET IsAudited=0, IsRegGLVouch=0, RectifyType=0, "
                                   "CACheckFlag=0, CBCheckFlag=0"));
        if (r.sql) {
            ASSERT_TRUE(Conn().Execute(QString(r.sql) + " WHERE ID=?", {ids[1]}));
        }
        EXPECT_FALSE(CAcctBookMaker(Ctx()).ReRecord(ids[0], r.values, r.verified));
        EXPECT_EQ(LastMessage(), r.said);
        // The bank entry keeps its old summary after each refusal.
        EXPECT_EQ(Get(ids[0]).summary, "付货款");
    }
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET CBCheckFlag=0"));
    // Re-recording changes the amount and summary on both sides but keeps the cashier number.
    ASSERT_TRUE(CAcctBookMaker(Ctx()).ReRecord(ids[0], changed, false)) << Said();
    EXPECT_EQ(Get(ids[0]).credit, 2000.0);
    EXPECT_EQ(Get(ids[1]).debit, 2000.0); // the partner keeps its side
    EXPECT_EQ(Get(ids[1]).summary, "付货款二");
    EXPECT_EQ(Get(ids[1]).cashNum, 1);
}

TEST_F(AcctBookMakerDb, PrintedNoteBooksThroughTheSeamAndRepostsByRegisterEntry) {
    // Installing the subsystem registers the journal seam that print code finds through
    // CNotePrintSeams.
    InstallJournalSubsystem();
    ASSERT_NE(CNotePrintSeams::Journal(), nullptr);
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteAcctRule (RuleName,Cash,Deposit) VALUES ('提现',1,2)"));
    CNotePrintJournal journal(&Conn());
    NoteJournalRequestStruct request{"N1", "现金支票", 0, 0, Note()};
    // With one rule and one cash account MakeEntry needs no choice, and it returns the bank
    // entry's id.
    const int id = journal.MakeEntry(request); // one rule and one cash account: nothing to choose
    ASSERT_GT(id, 0) << Said();
    EXPECT_EQ(LastMessage(), "制单成功。");
    EXPECT_EQ(Get(id).acctId, m_bank);

    // The linkage row ties the note record to the entry, which is how Repost finds the pair to
    // change.
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NoteManageList (ManageAcctID,NoteNumber,StateID) VALUES (1,'1',2)"));
    const int manage = Conn().QueryLong("SELECT MAX(ID) FROM CN_NoteManageList");
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NoteLinkage (ManageID,AcctBookID) VALUES (?,?)", {manage, id}));
    request.values["Money"] = "99";
    ASSERT_TRUE(journal.Repost(manage, request)) << Said();
    EXPECT_EQ(Get(id).credit, 99.0);
    EXPECT_EQ(Get(CAcctBookInfo(&Conn()).Partners(id).value(0)).debit, 99.0);
    // With StateID at 4, Repost refuses with the message for a verified note.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=4"));
    request.values["Money"] = "98";
    EXPECT_FALSE(journal.Repost(manage, request));
    EXPECT_EQ(LastMessage(), "此记账已核销，无法重记账");

    request.values["BankAcct"] = "无此账号";
    // A bank account number that no account has gives 0.
    EXPECT_EQ(journal.MakeEntry(request), 0);
    EXPECT_EQ(LastMessage(), "没有账户的账号为“无此账号”，无法记账。");
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteAcctRule (RuleName,Cash,Deposit) VALUES ('存入',0,1)"));
    request.values["BankAcct"] = "6222-工行";
    EXPECT_EQ(journal.MakeEntry(request), 0); // two rules and nobody to choose
    EXPECT_EQ(LastMessage(), "请选择一个记账规则。");
    // The rule chooser picks the last rule, 存入 with codes 0 and 1, which makes a single entry with
    // no partner.
    CNotePrintJournal::SetChoices(
        {[](const QList<NoteAcctRuleStruct>& rules) { return rules.last().id; }, {}});
    const int deposit = journal.MakeEntry(request);
    ASSERT_GT(deposit, 0) << Said();
    EXPECT_TRUE(CAcctBookInfo(&Conn()).Partners(deposit).isEmpty());
}

TEST_F(AcctBookMakerDb, PrintActivitySetsTheFirstUseOnceAndTheLastEveryTime) {
    CNotePrintJournal journal(&Conn());
    // Reads a parameter's stored text, or an empty string when no row exists.
    const auto value = [&](const char* key) {
        CAdoRecordSet rs(&Conn());
        EXPECT_TRUE(rs.Open("SELECT ParaValue FROM CN_AcctParam WHERE ParaName=?", {QString(key)}));
        return rs.IsEOF() ? QString() : rs.Value(0).toString();
    };
    ASSERT_TRUE(journal.RecordPrintActivity(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7))));
    ASSERT_TRUE(journal.RecordPrintActivity(QDateTime(QDate(2026, 3, 2), QTime(16, 0))));
    // NoteBegin keeps the first call's time and NoteEnd takes the latest, each as yyyy-MM-dd
    // HH:mm:ss.
    EXPECT_EQ(value("NoteBegin"), "2026-03-01 09:05:07");
    EXPECT_EQ(value("NoteEnd"), "2026-03-02 16:00:00");
}

TEST_F(AcctBookMakerDb, UnitsOfAnAccountAreThoseItsJournalNames) {
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_LevelList (ClassID,ParentID,LevelName,Flag) VALUES (6,0,'客户',2)"));
    const int level = Conn().QueryLong("SELECT MAX(ID) FROM CN_LevelList");
    // The arguments 0 and 1 here are the customer and supplier lists; CBaseUnit(2) below lists for
    // the cash account.
    CBaseUnit customers(0, &Conn()), suppliers(1, &Conn());
    const int a = customers.AddNamed(level, "甲公司"), b = suppliers.AddNamed(level, "乙公司");
    const int c = customers.AddNamed(level, "丙公司");
    ASSERT_GT(a * b * c, 0);
    // Each entry names one unit; the first two are single bank entries and the third is a single
    // cash entry.
    for (const auto& [name, cash] : {std::pair{"甲公司", false}, {"乙公司", false}, {"丙公司", true}}) {
        AcctBookMakeStruct r = cash ? Request(1, 0) : Request(0, 1);
        r.values["OpUnit"] = name;
        ASSERT_EQ(CAcctBookMaker(Ctx()).Make(r).size(), 1) << Said();
    }
    const auto names = [](const QList<BaseItemStruct>& items) {
        QStringList out;
        for (const BaseItemStruct& i : items)
            out << i.name;
        return out;
    };
    // ListItemsOfAccount returns only the units that the account's own entries name, one per list
    // here.
    EXPECT_EQ(names(customers.ListItemsOfAccount(level, m_bank)), QStringList{"甲公司"});
    EXPECT_EQ(names(suppliers.ListItemsOfAccount(level, m_bank)), QStringList{"乙公司"});
    EXPECT_EQ(names(CBaseUnit(2, &Conn()).ListItemsOfAccount(level, m_cash)), QStringList{"丙公司"});
}

} // namespace
