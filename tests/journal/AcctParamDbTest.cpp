/*
 * Tests the parameter store on the fixture's fresh account set. It covers defaults for absent
 * keys, per-user versus account-set-wide rows, the stamp that writes raise, saving and loading
 * every field, refusing an outdated table, and the initial-setting run. Each test builds its own
 * CAcctParam on the fixture connection. The user id given to the constructor chooses whose
 * per-user rows are read or made.
 */
#include "JournalFixture.h"
#include "journal/AcctInitialSetting.h"
#include "journal/AcctParam.h"

namespace {

using AcctParamDb = JournalFixture;

TEST_F(AcctParamDb, MissingRowsReadAsDefaultsAndPerUserRowsAreMadeOnFirstRead) {
    struct Case {
        const char* key;
        const char* value;
        bool rowMade;
    };
    // The first three keys read their default without a row appearing for user 7. Each of the last
    // three gets a user-7 row on its first read.
    const Case cases[] = {
        {"BankBillConverse", "0", false}, {"WhoCashSign", "SC", false}, {"AcctSortRule", "0", false},
        {"RegAcctBookIsShow", "1", true}, {"CashNumAtuo", "0", true},   {"NeedSummary", "0", true},
    };
    // Rows are looked up with UserID=7, so a row made for any other user would not satisfy the
    // check.
    CAcctParam param(&Conn(), 7);
    for (const Case& c : cases) {
        EXPECT_EQ(param.Value(c.key), c.value) << c.key;
        EXPECT_EQ(Conn().HasRows("SELECT ID FROM CN_AcctParam WHERE ParaName=? AND UserID=7", {c.key}),
                  c.rowMade)
            << c.key;
    }
    // Default answers even for a key missing from the cases; only its non-emptiness is checked.
    EXPECT_FALSE(CAcctParam::Default("NoteBegin").isEmpty());
}

TEST_F(AcctParamDb, WritesUpsertPerScopeAndStampEveryWrite) {
    CAcctParam user7(&Conn(), 7), user8(&Conn(), 8);
    // The stamp is read as text and compared as an integer, so each later stamp must be
    // numerically larger.
    const int before = user7.Stamp().toInt();
    ASSERT_TRUE(user7.SetValue("AcctSynClose", 1)); // no row yet: inserted, not lost
    const int first = user7.Stamp().toInt();
    EXPECT_GT(first, before);
    ASSERT_TRUE(user7.SetValue("AcctSynClose", 0));
    EXPECT_GT(user7.Stamp().toInt(), first);
    // One insert and one update of AcctSynClose leave a single row over all users, so the second
    // write updated the row rather than adding one.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctParam WHERE ParaName='AcctSynClose'"), 1);
    EXPECT_EQ(user8.Value("AcctSynClose"), "0"); // account-set wide: the same for every user

    ASSERT_TRUE(user7.SetValue("NeedVoucher", 1));
    EXPECT_EQ(user7.Value("NeedVoucher"), "1");
    // NeedVoucher written by user 7 still reads its default "0" for user 8.
    EXPECT_EQ(user8.Value("NeedVoucher"), "0"); // per user

    // The local currency does not count for the stamp.
    const QString stamp = user7.Stamp();
    // NaturalCur is written successfully, yet the stamp text stays the same.
    ASSERT_TRUE(user7.SetValue("NaturalCur", 3));
    EXPECT_EQ(user7.Stamp(), stamp);
}

TEST_F(AcctParamDb, SaveAndLoadCarryEveryField) {
    CAcctParam out(&Conn(), 3);
    // Fields are set on the object directly, and one Save writes them all.
    out.acctSortRule = 2;
    out.bankBillConverse = 1;
    out.whoCashSign = "GL";
    out.regAcctBookIsShow = 0;
    out.needProject = 1;
    out.noteBegin = "2026-01-02 08:00:00";
    ASSERT_TRUE(out.Save()) << out.ErrorText().toStdString();
    // The third argument true loads on construction, as the field checks right after show.
    CAcctParam in(&Conn(), 3, true);
    EXPECT_EQ(in.acctSortRule, 2);
    EXPECT_EQ(in.bankBillConverse, 1);
    EXPECT_EQ(in.whoCashSign, "GL");
    EXPECT_EQ(in.regAcctBookIsShow, 0);
    EXPECT_EQ(in.needProject, 1);
    EXPECT_EQ(in.noteBegin, "2026-01-02 08:00:00");
    // User 4 never saved. Its per-user regAcctBookIsShow reads the default 1, while the
    // account-set-wide acctSortRule shows user 3's 2.
    CAcctParam other(&Conn(), 4, true);
    EXPECT_EQ(other.regAcctBookIsShow, 1);
    EXPECT_EQ(other.acctSortRule, 2);
}

TEST_F(AcctParamDb, TableWithoutStampIsRefused) {
    ASSERT_TRUE(Conn().Execute("DROP TABLE CN_AcctParam"));
    // Recreates the table with just these five columns, so Load must fail with the
    // database-structure message.
    ASSERT_TRUE(
        Conn().Execute("CREATE TABLE CN_AcctParam (ID INTEGER, ParaName VARCHAR(50), ParaValue VARCHAR(50), "
                       "PF VARCHAR(50), UserID INTEGER)"));
    CAcctParam param(&Conn(), 0);
    EXPECT_FALSE(param.Load());
    EXPECT_EQ(param.ErrorText(), "当前数据库结构不是最新的。");
}

// The initial setting walks its three steps in order and is done only when none was stopped.
TEST_F(AcctParamDb, InitialSettingIsAskedUntilEveryStepWentThrough) {
    CAcctInitialSetting setting(Ctx());
    ASSERT_TRUE(setting.Needed());
    QStringList walked;
    // step returns a callable that records its name and returns goOn. Both levels capture walked
    // by reference, so every call appends to the same list.
    const auto step = [&walked](const QString& name, bool goOn) {
        return [&walked, name, goOn] {
            walked << name;
            return goOn;
        };
    };
    // The second step returns false, so the third never runs, Run returns false and Needed stays
    // true.
    EXPECT_FALSE(setting.Run({step("params", true), step("periods", false), step("accounts", true)}));
    EXPECT_EQ(walked, QStringList({"params", "periods"}));
    EXPECT_TRUE(setting.Needed());
    walked.clear();
    EXPECT_TRUE(setting.Run({step("params", true), step("periods", true), step("accounts", true)}));
    EXPECT_EQ(walked, QStringList({"params", "periods", "accounts"}));
    EXPECT_FALSE(setting.Needed());
    // After a complete run, InitSetup reads "1" through the default-user constructor.
    EXPECT_EQ(CAcctParam(&Conn()).Value("InitSetup"), "1");
}

} // namespace
