/*
 * Tests the journal entry flow against a database fixture: the order of the refusals Check gives,
 * how Save numbers and prices entries, paired entries between two accounts, the rights and states
 * behind posting, reversing and signing, the rules for category words, and the checks made before
 * a voucher is made. The fixture makes and enables one bank account before each test. Its helpers
 * draft an entry with a debit of 100, reload stored rows by id and set parameters. Parameters and
 * account states set inside a test stay in force for the rest of that test, so later steps build
 * on earlier ones.
 */
#include "JournalFixture.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookFlow.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctParam.h"
#include "journal/CashWordInfo.h"

namespace {

class AcctBookEntryDb : public JournalFixture {
protected:
    // A skipped fixture returns before any database work. The prompt is cleared after the account
    // is enabled, so setup messages are not read back as a test's last message.
    void SetUp() override {
        JournalFixture::SetUp();
        if (IsSkipped())
            return;
        m_bank = Acct("工行");
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_bank));
        m_prompt.Clear();
    }
    // Takes the flow's new entry for the bank account on the given date, 5 March 2026 by default.
    // The debit of 100 lets an unchanged draft pass the amount check, as the last case of
    // ChecksOnOkInOrder shows.
    AcctBookStruct Draft(const QDate& date = QDate(2026, 3, 5)) {
        AcctBookStruct e = CAcctBookEntryFlow(Ctx()).NewEntry(m_bank, date);
        e.debit = 100;
        return e;
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function. A failed load
    // therefore gives back a default-built struct, and the test goes on.
    AcctBookStruct Get(int id) {
        AcctBookStruct e;
        EXPECT_TRUE(CAcctBookInfo(&Conn()).Load(id, e));
        return e;
    }
    // An ASSERT failure here returns only from this helper, not from the calling test.
    void Param(const char* key, int value) { ASSERT_TRUE(CAcctParam(&Conn(), 0).SetValue(key, value)); }
    int m_bank = 0;
};

TEST_F(AcctBookEntryDb, ChecksOnOkInOrder) {
    const QStringList needs{"NeedVoucher", "NeedTleType", "NeedTleID",   "NeedSummary",  "NeedDept",
                            "NeedPerson",  "NeedOpUnit",  "NeedProject", "NeedUnitType", "IsUseCashWord"};
    const struct {
        QStringList on; // parameters switched on
        std::function<void(AcctBookStruct&)> change;
        QString expected;
    } cases[] = {
        {{}, [](AcctBookStruct& e) { e.debit = 0; }, "借贷金额不能全为零或全不为零。"},
        {{}, [](AcctBookStruct& e) { e.credit = 5; }, "借贷金额不能全为零或全不为零。"},
        {{}, [](AcctBookStruct& e) { e.debit = 0.0000004; }, "借贷金额不能全为零或全不为零。"},
        // The amount check comes before every required field, and the fields keep their order.
        {needs, [](AcctBookStruct& e) { e.debit = 0; }, "借贷金额不能全为零或全不为零。"},
        {needs, [](AcctBookStruct&) {}, "凭证号不能为空。"},
        {{"NeedTleType", "NeedTleID"}, [](AcctBookStruct&) {}, "结算方式不能为空。"},
        {{"NeedTleID", "NeedSummary"}, [](AcctBookStruct&) {}, "结算号不能为空。"},
        {{"NeedSummary"}, [](AcctBookStruct& e) { e.summary = "  "; }, "摘要不能为空。"},
        {{"NeedDept", "NeedPerson"}, [](AcctBookStruct&) {}, "部门不能为空。"},
        {{"NeedPerson"}, [](AcctBookStruct&) {}, "报销/付款人不能为空。"},
        {{"NeedOpUnit", "NeedProject"}, [](AcctBookStruct&) {}, "往来单位不能为空。"},
        {{"NeedProject"}, [](AcctBookStruct&) {}, "核算项目不能为空。"},
        {{"NeedVoucher"},
         [](AcctBookStruct& e) {
             e.voucherNum = 8;
             e.exchangeRate = 0;
         },
         "汇率不能小于等于零。"},
        {{"NeedUnitType"}, [](AcctBookStruct& e) { e.unitType = 2; }, "往来单位类型不能为空。"},
        {{"NeedUnitType"}, [](AcctBookStruct& e) { e.unitType = 1; }, ""},
        {{"IsUseCashWord"}, [](AcctBookStruct& e) { e.csnCashSign = "无"; }, "选择的出纳类别字无效。"},
        {{},
         [](AcctBookStruct& e) { e.acctDate = QDate(2025, 12, 31); },
         "日记账日期不能早于账户“工行”的建账日期。"},
        {{},
         [](AcctBookStruct& e) { e.acctDate = QDate(2027, 1, 2); },
         "日记账日期不在账户“工行”未结账的会计期间内。"},
        {{}, [](AcctBookStruct&) {}, ""},
    };
    for (const auto& c : cases) {
        // Names the expected message and the keys switched on, so a failure shows which case
        // broke.
        SCOPED_TRACE(c.expected.toStdString() + " " + c.on.join(',').toStdString());
        for (const QString& key : needs)
            Param(key.toLatin1().constData(), c.on.contains(key) ? 1 : 0);
        AcctBookStruct e = Draft();
        c.change(e);
        // With false as the second argument the rate is checked; passing true skips the rate
        // check, as the steps below the loop show.
        EXPECT_EQ(CAcctBookEntryFlow(Ctx()).Check(e, false), c.expected);
    }
    // An exchange gain or loss entry has no rate; a closed period, a frozen or paused account refuse.
    AcctBookStruct e = Draft();
    e.exchangeRate = 0;
    EXPECT_EQ(CAcctBookEntryFlow(Ctx()).Check(e, true), "");
    // March entries fall in period 3 (an April date gives period 4 below), so with the account's
    // Period set to 4 the default 5 March draft is before the open period.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=4 WHERE ID=?", {m_bank}));
    EXPECT_EQ(CAcctBookEntryFlow(Ctx()).Check(Draft(), false),
              "日记账日期不在账户“工行”未结账的会计期间内。");
    // The draft moves to 5 May so that it passes the period check, leaving the paused state as the
    // fault.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsUsed=2 WHERE ID=?", {m_bank}));
    EXPECT_EQ(CAcctBookEntryFlow(Ctx()).Check(Draft(QDate(2026, 5, 5)), false),
              "账户“工行”尚未启用或已暂停，不能记账。");
    // IsUsed is still 2, yet the frozen message is the one given, so the frozen state is checked
    // before the paused one.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsFreeze=1 WHERE ID=?", {m_bank}));
    EXPECT_EQ(CAcctBookEntryFlow(Ctx()).Check(Draft(QDate(2026, 5, 5)), false), "账户已经冻结，不能增加。");
}

// With automatic cashier numbers on, Save stores the next number within the entry's period. a and
// b in March get 1 and 2, and c in April starts again at 1.
TEST_F(AcctBookEntryDb, SaveNumbersAndPricesTheEntry) {
    Param("CashNumAtuo", 1);
    CAcctBookEntryFlow flow(Ctx());
    AcctBookStruct a = Draft(), b = Draft(), c = Draft(QDate(2026, 4, 1));
    EXPECT_EQ(a.cashNum, 1);
    // On failure the refusal text is printed with the assertion.
    ASSERT_TRUE(flow.Save(a)) << LastMessage().toStdString();
    ASSERT_TRUE(flow.Save(b));
    ASSERT_TRUE(flow.Save(c));
    EXPECT_EQ(Get(b.id).cashNum, 2);
    EXPECT_EQ(Get(c.id).cashNum, 1); // numbers restart in every period
    EXPECT_EQ(Get(c.id).period, 4);
    // The default context saves entries under the name 出纳, which is also the auditor's name when
    // posting below.
    EXPECT_EQ(Get(a.id).cashier, "出纳");

    // Category words: one sequence per word.
    Param("IsUseCashWord", 1);
    CCashWordInfo words(&Conn());
    for (const char* w : {"收", "付"}) {
        // Fields are id (0 for a new row), word, name, and a last member left empty.
        CashWordStruct word{0, QString::fromUtf8(w), QString::fromUtf8(w) + "款", {}};
        ASSERT_TRUE(words.Save(word));
    }
    QList<int> ids;
    // Each word keeps its own sequence: the two 收 entries take 1 and 2, and the 付 entry starts at
    // 1.
    for (const char* w : {"收", "收", "付"}) {
        AcctBookStruct e = Draft();
        e.csnCashSign = QString::fromUtf8(w);
        ASSERT_TRUE(flow.Save(e)) << LastMessage().toStdString();
        ids << e.id;
    }
    EXPECT_EQ(Get(ids[1]).csnCashId, 2);
    EXPECT_EQ(Get(ids[2]).csnCashId, 1);

    // A foreign account takes the account-currency amount and the rate; the local amount is their product to
    // the fen.
    Param("NaturalCur", 1);
    // With the local-currency parameter at 1 and the account's currency at 2, the account counts
    // as foreign.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET CurrencyID=2 WHERE ID=?", {m_bank}));
    // Word checking goes off again, because the draft below carries no category word.
    Param("IsUseCashWord", 0);
    AcctBookStruct f = Draft();
    f.debit = 0;
    f.fDebit = 123.45;
    // 123.45 × 6.8912 = 850.71864, stored as 850.72 once rounded to the fen.
    f.exchangeRate = 6.8912;
    ASSERT_TRUE(flow.Save(f)) << LastMessage().toStdString();
    EXPECT_DOUBLE_EQ(Get(f.id).debit, 850.72);
    EXPECT_DOUBLE_EQ(Get(f.id).fDebit, 123.45);

    // A posted entry is not changed.
    ASSERT_TRUE(CAcctBookInfo(&Conn()).SetAudited(a.id, true, "主管"));
    AcctBookStruct posted = Get(a.id);
    posted.summary = "改";
    EXPECT_FALSE(flow.Save(posted));
    EXPECT_EQ(LastMessage(), "不能修改已过账、对账或冲账的账目。");
    // Draft never sets a summary, so an empty summary shows the refused save wrote nothing.
    EXPECT_TRUE(Get(a.id).summary.isEmpty());
}

// PairTargets with false lists the enabled cash account; with true it finds none and asks for a
// transfer account to be set first.
TEST_F(AcctBookEntryDb, DepositMakesBothSidesAsOnePair) {
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash);
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(cash));
    CAcctBookFlow flow(Ctx());
    EXPECT_EQ(flow.PairTargets(m_bank, false), QList<int>{cash});
    EXPECT_TRUE(flow.PairTargets(m_bank, true).isEmpty());
    EXPECT_EQ(LastMessage(), "请先设置转账账户。");
    // Ctx takes a list of denied rights; denying edit on the cash account makes MayPair refuse.
    EXPECT_FALSE(CAcctBookFlow(Ctx({"ACCTBOOKEDIT:" + QString::number(cash)})).MayPair(m_bank, cash));
    EXPECT_EQ(LastMessage(), "您没有编辑所选择账户的权限。");
    EXPECT_TRUE(flow.MayPair(m_bank, cash));

    // A credit of 500 on the bank comes out as a debit of 500 on the cash partner, with the same
    // summary and date. The two are linked through Partners.
    AcctBookStruct e = Draft();
    e.debit = 0;
    e.credit = 500;
    e.summary = "提现";
    int partner = 0;
    ASSERT_TRUE(CAcctBookEntryFlow(Ctx()).SavePair(e, cash, &partner)) << LastMessage().toStdString();
    const AcctBookStruct p = Get(partner);
    EXPECT_EQ(p.acctId, cash);
    EXPECT_EQ(p.acctType, AcctBookStruct::CashEntry);
    EXPECT_DOUBLE_EQ(p.debit, 500);
    EXPECT_DOUBLE_EQ(p.credit, 0);
    EXPECT_EQ(p.summary, "提现");
    EXPECT_EQ(p.acctDate, e.acctDate);
    EXPECT_EQ(CAcctBookInfo(&Conn()).Partners(e.id), QList<int>{partner});

    // The other side refused: nothing of either side is kept.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsUsed=2 WHERE ID=?", {cash}));
    // The row count is taken first, to show that the refusal on the cash side leaves no bank row
    // behind either.
    const int before = Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook");
    AcctBookStruct again = Draft();
    EXPECT_FALSE(CAcctBookEntryFlow(Ctx()).SavePair(again, cash));
    EXPECT_EQ(LastMessage(), "账户“现金”尚未启用或已暂停，不能记账。");
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"), before);
}

TEST_F(AcctBookEntryDb, PostingSigningAndTimesTakeTheirRights) {
    CAcctBookEntryFlow entries(Ctx());
    AcctBookStruct a = Draft(), b = Draft();
    ASSERT_TRUE(entries.Save(a));
    ASSERT_TRUE(entries.Save(b));

    // Post returns -1 when the right is denied and otherwise the count of entries it changed: 2
    // for posting both, 1 for unposting one.
    EXPECT_EQ(CAcctBookFlow(Ctx({"ACCTAUDIT"})).Post({a.id}, true), -1);
    EXPECT_EQ(LastMessage(), "您没有过账的权限。");
    EXPECT_EQ(Get(a.id).isAudited, 0);
    EXPECT_EQ(CAcctBookFlow(Ctx()).Post({a.id, b.id}, true), 2);
    EXPECT_EQ(Get(b.id).auditor, "出纳");
    EXPECT_EQ(CAcctBookFlow(Ctx({"ACCTUNAUDIT"})).Post({a.id}, false), -1);
    EXPECT_EQ(LastMessage(), "您没有取消过账的权限。");
    // Unposting clears the auditor and resets isAudited to 0.
    EXPECT_EQ(CAcctBookFlow(Ctx()).Post({a.id}, false), 1);
    EXPECT_EQ(Get(a.id).isAudited, 0);
    EXPECT_TRUE(Get(a.id).auditor.isEmpty());

    // Reversing the posted entry is refused; reversing into a closed period too.
    EXPECT_EQ(CAcctBookFlow(Ctx()).Reverse(b.id, QDate(2026, 3, 9), "错"), 0);
    EXPECT_EQ(LastMessage(), "不能冲销已过账、对账或冲账的账目。");
    // With Period 3, a reversal dated in February is refused, while one dated 9 March gives the id
    // of the new reversing entry.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=3 WHERE ID=?", {m_bank}));
    EXPECT_EQ(CAcctBookFlow(Ctx()).Reverse(a.id, QDate(2026, 2, 9), "错"), 0);
    EXPECT_EQ(LastMessage(), "冲账日期不在账户“工行”未结账的会计期间内。");
    const int r = CAcctBookFlow(Ctx()).Reverse(a.id, QDate(2026, 3, 9), "错");
    ASSERT_GT(r, 0);
    // Cancelling the reversal returns rectifyType of the original entry to 0.
    EXPECT_TRUE(CAcctBookFlow(Ctx()).CancelReversal(r));
    EXPECT_EQ(Get(a.id).rectifyType, 0);

    // With WhoCashSign set to GL, Sign returns -1 and says signing is done in the general ledger;
    // SC lets it sign.
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("WhoCashSign", "GL"));
    EXPECT_EQ(CAcctBookFlow(Ctx()).Sign({a.id}), -1);
    EXPECT_EQ(LastMessage(), "当前选择了“出纳签字”功能在总账中进行，所以不能在出纳管理中进行此操作了。");
    EXPECT_EQ(Get(a.id).isCashSign, 0);
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("WhoCashSign", "SC"));
    EXPECT_EQ(CAcctBookFlow(Ctx()).Sign({a.id}), 1);
    EXPECT_EQ(Get(a.id).isCashSign, 1);

    const QDateTime when(QDate(2026, 3, 6), QTime(9, 30));
    // Sets the same time on both entries and reports success through the prompt.
    ASSERT_TRUE(CAcctBookFlow(Ctx()).SetInOut({a.id, b.id}, when));
    EXPECT_EQ(LastMessage(), "设置出入账时间成功");
    EXPECT_EQ(Get(b.id).inOutDate, when);
}

// Saves one word first; Save fills in first.id, which the cases below use.
TEST_F(AcctBookEntryDb, CashWordRules) {
    CCashWordInfo words(&Conn());
    CashWordStruct first{0, "收", "收款", "收"};
    ASSERT_TRUE(words.Save(first));
    const struct {
        int id;
        const char* word;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, " ", "x", "出纳类别字不能为空。"},
        {0, "123456789", "x", "出纳类别字数据过长。"},
        {0, "付", "", "出纳类别名称不能为空。"},
        {0, "付", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", "出纳类别名称数据过长。"},
        {0, "收", "另一个", "类别字不能重复"},
        {0, "付", "收款", "类别名称不能重复"},
        {-1, "收", "收款", ""}, // the row itself (ID below) is not a duplicate
        {0, "12345678", "八个字符", ""},
    };
    // A blank word counts as empty. Eight characters are allowed and nine are too long, and a name
    // of 31 characters is too long. A word or name already in use is refused unless the id is that
    // row's own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        CashWordStruct w{
            c.id < 0 ? first.id : c.id, QString::fromUtf8(c.word), QString::fromUtf8(c.text), {}};
        EXPECT_EQ(words.Check(w), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(words.Exists("收"));
    EXPECT_FALSE(words.Exists("付"));
    EXPECT_EQ(words.WordOfLedger("收"), "收");
    // After the only word is removed, List returns nothing.
    ASSERT_TRUE(words.Remove(first.id));
    EXPECT_TRUE(words.List().isEmpty());
}

// Five entries are saved with a counter subject; the fifth one has none, which makes it the case
// with no subject.
TEST_F(AcctBookEntryDb, VoucherMakingChecksInOrder) {
    CAcctBookEntryFlow entries(Ctx());
    QList<int> ids;
    for (int k = 0; k < 5; ++k) {
        AcctBookStruct e = Draft();
        e.glSubjectCode = k == 4 ? QString() : QStringLiteral("6001");
        ASSERT_TRUE(entries.Save(e));
        ids << e.id;
    }
    const int typed = ids[0], paid = ids[1], made1 = ids[2], made2 = ids[3], bare = ids[4];
    // With SourceType 3, MayMakeVoucher reports the entry as paid from a payment order.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET SourceType=3 WHERE ID=?", {paid}));
    // made1 and made2 are each marked as made into a voucher, with different voucher numbers.
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_AcctBook SET IsRegGLVouch=1, VouchOutSignNum='记-1' WHERE ID=?", {made1}));
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_AcctBook SET IsRegGLVouch=1, VouchOutSignNum='记-2' WHERE ID=?", {made2}));
    bool modify = false;
    // Until the account itself has a subject, any selection is refused.
    EXPECT_FALSE(CAcctBookFlow(Ctx()).MayMakeVoucher({typed}, modify));
    EXPECT_EQ(LastMessage(), "“工行”账户没有指定科目，不能进行制单。");
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET SubjectCode='1002' WHERE ID=?", {m_bank}));

    const struct {
        QList<int> ids;
        QStringList denied;
        QString expected; // empty: allowed
    } cases[] = {
        {{typed}, {"ACCTREGVOUCH:" + QString::number(m_bank)}, "您没有该账户“工行”制单的权限，所以不能制单"},
        {{typed, paid}, {}, "选中的日记账为从“付款单”支付的日记账，不能进行制单。"},
        {{typed, made1}, {}, "您所选的账目中有的已经制过单，无法再次制单！"},
        {{made1, made2}, {}, "您所选的账目已经制过单且凭证号不同，无法再次制单！"},
        {{typed, bare}, {}, "对方科目必须选择!"},
        {{typed}, {}, ""},
    };
    // The prompt is cleared per case. MayMakeVoucher returns true only when no message is
    // expected, and then leaves no last message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        m_prompt.Clear();
        EXPECT_EQ(CAcctBookFlow(Ctx(c.denied)).MayMakeVoucher(c.ids, modify), c.expected.isEmpty());
        EXPECT_EQ(LastMessage(), c.expected);
    }
    // Made into one voucher already: asked whether to modify it.
    m_prompt.Clear();
    // A selection already made into one voucher raises a question. With no answer queued it is
    // refused; a queued Yes allows it and sets modify.
    EXPECT_FALSE(CAcctBookFlow(Ctx()).MayMakeVoucher({made1}, modify));
    EXPECT_EQ(LastMessage(), "您所选的账目已经制过单，是否要修改？");
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(CAcctBookFlow(Ctx()).MayMakeVoucher({made1}, modify));
    EXPECT_TRUE(modify);
}

} // namespace
