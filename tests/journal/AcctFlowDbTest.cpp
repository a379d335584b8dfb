/*
 * Tests the account flow against the database: the opening-balance check, enabling and pausing,
 * the order of checks on save, refusals before emptying or deleting, opening items, and the
 * spreadsheet import. The Item helper dates each opening item before the 2026 start, because an
 * item dated on the start itself is refused. Most tests make accounts with the fixture's Acct,
 * change one thing through CAcctFlow or CAcctImport, and then check both LastMessage and the
 * stored rows.
 */
#include "JournalFixture.h"
#include "journal/AcctImport.h"
#include "journal/AcctParam.h"

namespace {

class AcctFlowDb : public JournalFixture {
protected:
    int Item(int acct, int side, double debit, double credit) {
        return CAcctFlow(Ctx()).AddOpeningItem(acct, side, QDate(2025, 12, 20), debit, credit, "期初");
    }
};

// The opening check within 0.001 after rounding the difference, with the opening items on both sides.
TEST_F(AcctFlowDb, OpeningCheck) {
    // journalDebit becomes an opening item on side 1 and statementCredit one on side 2; bankCredit
    // is passed as OpeningBalanced's third argument.
    struct Case {
        const char* what;
        double balance, bankBalance;
        double journalDebit, statementCredit; // one opening item each, 0 for none
        bool bankCredit;
        bool balanced;
    };
    // The first two rows show the bound: 0.0009 apart passes and 0.001 does not. The last two
    // differ only in bankCredit: with balance 1000 and bank balance 1200, a 200 statement item
    // balances when read on the credit side but not on the debit side.
    const Case cases[] = {
        {"0.0009 apart", 100.0009, 100.00, 0, 0, false, true},
        {"0.001 apart", 1200.001, 1200, 0, 0, false, false},
        {"bank paid what the books lack", 1000, 800, 0, 200, false, true},
        {"books took what the bank lacks", 1000, 800, 200, 0, false, true},
        {"statement on the credit side", 1000, 1200, 0, 200, true, true},
        {"the same line read on the debit side", 1000, 1200, 0, 200, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int acct = Acct(QStringLiteral("行%1").arg(++n), QDate(2026, 1, 1), AcctInfoStruct::Bank,
                              c.balance, c.bankBalance);
        if (c.journalDebit != 0) {
            ASSERT_GT(Item(acct, 1, c.journalDebit, 0), 0);
        }
        if (c.statementCredit != 0) {
            ASSERT_GT(Item(acct, 2, 0, c.statementCredit), 0);
        }
        AcctInfoStruct a = Load(acct);
        EXPECT_EQ(CAcctInfo(&Conn()).OpeningBalanced(a, true, c.bankCredit), c.balanced) << c.what;
    }
    // Canceled items do not count.
    const int acct = Acct("行x", QDate(2026, 1, 1), AcctInfoStruct::Bank, 1000, 800);
    const int item = Item(acct, 1, 200, 0);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET IsDelete=1 WHERE ID=?", {item}));
    // With the 200 item canceled, 1000 against 800 is left unmatched.
    EXPECT_FALSE(CAcctInfo(&Conn()).OpeningBalanced(Load(acct), true, false));
}

TEST_F(AcctFlowDb, EnablePauseAndThePeriodOfTheStart) {
    CAcctFlow flow(Ctx());
    const int march = Acct("三月", QDate(2026, 3, 15));
    ASSERT_TRUE(flow.Enable(march));
    EXPECT_EQ(LastMessage(), "启用账户完成。");
    // Enable sets the period to the month of the start date, here 3 for March 15.
    EXPECT_EQ(Load(march).period, 3);
    EXPECT_FALSE(flow.Enable(march));
    EXPECT_EQ(LastMessage(), "账户已经启用。");
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=5 WHERE ID=?", {march}));
    ASSERT_TRUE(flow.Pause(march));
    EXPECT_EQ(LastMessage(), "账户暂停完成。");
    EXPECT_FALSE(flow.Pause(march));
    EXPECT_EQ(LastMessage(), "账户尚未启用。");
    ASSERT_TRUE(flow.Enable(march));
    EXPECT_EQ(Load(march).period, 5); // a paused account keeps its period

    const int outside = Acct("去年", QDate(2025, 6, 1));
    ASSERT_TRUE(flow.Enable(outside));
    EXPECT_EQ(Load(outside).period, 0); // no period contains the start

    const int unbalanced = Acct("不平", QDate(2026, 1, 1), AcctInfoStruct::Bank, 10, 0);
    // A balance of 10 against a bank balance of 0 fails the opening check, so Enable refuses and
    // isUsed stays 0.
    EXPECT_FALSE(flow.Enable(unbalanced));
    EXPECT_EQ(LastMessage(), "账户期初不平衡，请先设置期初余额和未达账项。");
    EXPECT_EQ(Load(unbalanced).isUsed, 0);
}

TEST_F(AcctFlowDb, SaveChecksInOrder) {
    const int other = Acct("已有");
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET BankAcct='111' WHERE ID=?", {other}));
    struct Case {
        const char* what;
        std::function<void(AcctInfoStruct&)> change;
        const char* refusal;
    };
    // Each case starts from an account that passes every check and breaks one field, so the
    // message shows which check caught it. The existing account with number 111 supplies the name
    // and number clashes.
    const Case cases[] = {
        {"empty name", [](AcctInfoStruct& a) { a.acctName = "  "; }, "请输入账户名称。"},
        {"name in use", [](AcctInfoStruct& a) { a.acctName = "已有"; }, "账户名称重复，请先修改账户名称。"},
        {"second level without columns", [](AcctInfoStruct& a) { a.subject2ndClass = "部门"; },
         "选择二级科目必须先进行自定义项目设置。"},
        {"column without field",
         [](AcctInfoStruct& a) {
             // A fieldId of 0, the third value, leaves the custom column without a data field.
             a.customRules = {{1, 3, 0}};
         },
         "如果选择了启用自定义项，则必须选择“关联自定义数据”和“数据字段”"},
        {"number in use", [](AcctInfoStruct& a) { a.bankAcct = "111"; }, "银行账号重复，请先修改银行账号。"},
    };
    for (const Case& c : cases) {
        AcctInfoStruct a;
        a.acctName = "新户";
        a.acctType = AcctInfoStruct::Bank;
        a.createDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        c.change(a);
        m_prompt.Clear();
        EXPECT_FALSE(CAcctFlow(Ctx()).Save(a)) << c.what;
        EXPECT_EQ(LastMessage(), c.refusal) << c.what;
    }
    // Only the existing account is stored, so none of the refused saves wrote a row.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctInfo"), 1);

    // A local-currency account's account-currency figures follow the local ones; the custom columns are kept.
    AcctInfoStruct a = Load(other);
    a.preBalance = 50;
    a.preBankBalance = 50;
    a.customRules = {{1, 3, 9}, {3, 6, 2}};
    // Saving copies the local opening figures into fPreBalance and fPreBankBalance, and keeps both
    // custom rules in order.
    ASSERT_TRUE(CAcctFlow(Ctx()).Save(a));
    const AcctInfoStruct back = Load(other);
    EXPECT_DOUBLE_EQ(back.fPreBalance, 50);
    EXPECT_DOUBLE_EQ(back.fPreBankBalance, 50);
    ASSERT_EQ(back.customRules.size(), 2);
    EXPECT_EQ(back.customRules[1].customColId, 3);
    EXPECT_EQ(back.customRules[1].fieldId, 2);
    // The start date stays once the account has entries; frozen accounts are not edited.
    ASSERT_GT(Conn().QueryLong("INSERT INTO CN_AcctBook (AcctID,AcctDate) VALUES (?,?) RETURNING ID",
                               {other, JournalDayText(QDate(2026, 2, 1))}),
              0);
    a = back;
    a.createDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    EXPECT_FALSE(CAcctFlow(Ctx()).Save(a));
    EXPECT_EQ(LastMessage(), "账户已有日记账，不能修改建账日期。");
    ASSERT_TRUE(CAcctFlow(Ctx()).Freeze(other));
    EXPECT_EQ(LastMessage(), " 账户冻结完成。");
    EXPECT_FALSE(CAcctFlow(Ctx()).Save(a));
    EXPECT_EQ(LastMessage(), "账户已冻结，不能编辑。");
    // With ACCTMANAGE in the context list, Unfreeze refuses for want of the manage right.
    EXPECT_FALSE(CAcctFlow(Ctx({"ACCTMANAGE"})).Unfreeze(other));
    EXPECT_EQ(LastMessage(), "您没有维护账户的权限。");
    ASSERT_TRUE(CAcctFlow(Ctx()).Unfreeze(other));
    EXPECT_FALSE(CAcctFlow(Ctx()).Unfreeze(other));
    EXPECT_EQ(LastMessage(), "账户尚未冻结。");
}

TEST_F(AcctFlowDb, EmptyAndDeleteRefusalsThenRemoval) {
    CAcctFlow flow(Ctx());
    const int acct = Acct("工行");
    ASSERT_TRUE(flow.Enable(acct));
    EXPECT_FALSE(flow.Empty(acct));
    EXPECT_EQ(LastMessage(), "账户已经启用,请暂停后再清空 。");
    EXPECT_FALSE(flow.Delete(acct));
    EXPECT_EQ(LastMessage(), "账户已经启用，不能删除。");
    ASSERT_TRUE(flow.Pause(acct));
    ASSERT_TRUE(flow.Freeze(acct));
    // A paused account that is frozen still cannot be emptied.
    EXPECT_FALSE(flow.Empty(acct));
    EXPECT_EQ(LastMessage(), "账户已经冻结，不能删除。");
    ASSERT_TRUE(flow.Unfreeze(acct));
    // A CN_VARelate row for the account blocks deletion, as does the CN_NoteManageAcct row below;
    // each is removed before the next check.
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_VARelate (AcctID,AcctBookID,VouchID) VALUES (?,1,1)", {acct}));
    EXPECT_FALSE(flow.Delete(acct));
    EXPECT_EQ(LastMessage(), "账户“工行”在总账中存在凭证，请先删除凭证再删除账户。");
    ASSERT_TRUE(Conn().Execute("DELETE FROM CN_VARelate"));
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NoteManageAcct (ManageAcctName,AcctID) VALUES ('支票',?)", {acct}));
    EXPECT_FALSE(flow.Delete(acct));
    EXPECT_EQ(LastMessage(), "账户“工行”已被票据管理账户使用，不能删除。");
    ASSERT_TRUE(Conn().Execute("DELETE FROM CN_NoteManageAcct"));

    // Emptying: asked first; the journal, its matches and the link rows' journal IDs go; vouchers are freed.
    const int entry =
        Conn().QueryLong("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate) VALUES (?,1,?) RETURNING ID",
                         {acct, JournalDayText(QDate(2026, 2, 1))});
    const int vouch = Conn().QueryLong("INSERT INTO CN_GLVouch (CheckFlag) VALUES (1) RETURNING ID");
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_CARelate (AcctID,CashID,AccountID,JobID) VALUES (?,?,?,1)",
                               {acct, entry, vouch}));
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteLinkage (ManageID,AcctBookID) VALUES (5,?)", {entry}));
    EXPECT_FALSE(flow.Empty(acct)); // the question is answered No
    EXPECT_TRUE(Conn().HasRows("SELECT ID FROM CN_AcctBook"));
    // Once Yes is queued, Empty deletes the entry and its CN_CARelate row, resets the voucher's
    // CheckFlag to 0, and zeroes the note link's AcctBookID instead of deleting that row.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(flow.Empty(acct));
    EXPECT_EQ(LastMessage(), "数据已清空");
    EXPECT_FALSE(Conn().HasRows("SELECT ID FROM CN_AcctBook"));
    EXPECT_FALSE(Conn().HasRows("SELECT ID FROM CN_CARelate"));
    EXPECT_EQ(Conn().QueryLong("SELECT CheckFlag FROM CN_GLVouch"), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT AcctBookID FROM CN_NoteLinkage"), 0);

    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Delete asks its own question, so a second Yes is queued; the prompt text is checked
    // afterwards with Saw.
    ASSERT_TRUE(flow.Delete(acct));
    EXPECT_FALSE(Conn().HasRows("SELECT ID FROM CN_AcctInfo"));
    EXPECT_TRUE(m_prompt.Saw("删除此账户时会把当中的日记账全部删除。确定要删除账户【工行】吗？"));
}

TEST_F(AcctFlowDb, OpeningItemsOnlyForBankAccountsNotEnabled) {
    CAcctFlow flow(Ctx());
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash);
    // Cash accounts are refused outright, and bank accounts are refused once enabled.
    EXPECT_FALSE(flow.CanSetOpeningItems(cash));
    EXPECT_EQ(LastMessage(), "现金账户无法设置期初未达账。  ");
    const int bank = Acct("工行");
    EXPECT_EQ(flow.AddOpeningItem(bank, 1, QDate(2026, 1, 1), 5, 0, "x"), 0); // not before the start
    ASSERT_TRUE(flow.Enable(bank));
    EXPECT_FALSE(flow.CanSetOpeningItems(bank));
    EXPECT_EQ(LastMessage(), "账户已经启用，请先停用账户。");
}

TEST_F(AcctFlowDb, ImportMakesBankAccountsAndLeavesDuplicatesOut) {
    Acct("工行"); // its number is 6222-工行
    const QList<QStringList> rows = {
        {"账户名称", "开户银行", "帐号", "单位名称", "Province", "市县"},
        {"建行", "建设银行", "6227", "甲公司", "浙江", "杭州"},
        {"工行", "工商银行", "1", "", "", ""},         // the name is taken
        {"农行", "农业银行", "6222-工行", "", "", ""}, // the number is taken
        {"", "无名", "9", "", "", ""},
    };
    // Of the four data rows, three are left out (a taken name, a taken number and an empty name),
    // so only one account is imported. Without the manage right, Run returns -1 instead.
    EXPECT_EQ(CAcctImport(Ctx({"ACCTMANAGE"})).Run(rows), -1);
    EXPECT_EQ(LastMessage(), "您没有维护账户的权限。");
    ASSERT_EQ(CAcctImport(Ctx()).Run(rows), 1);
    EXPECT_EQ(LastMessage(), "导入完成! 共导入数据 1 条!");
    const AcctInfoStruct a = Load(CAcctInfo(&Conn()).FindByName("建行"));
    // The imported account is a bank account that is not enabled, with bank name, number, unit,
    // province and city taken from the row's columns in order.
    EXPECT_EQ(a.acctType, int(AcctInfoStruct::Bank));
    EXPECT_EQ(a.isUsed, int(AcctInfoStruct::NotEnabled));
    EXPECT_EQ(QStringList({a.bankName, a.bankAcct, a.unitName, a.province, a.city}),
              QStringList({"建设银行", "6227", "甲公司", "浙江", "杭州"}));
}

} // namespace
