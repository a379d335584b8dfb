/*
 * Database tests for journal entries through CAcctBookInfo, CRegisterJournal and CAcctBookFlow.
 * They cover cashier numbering, reversals and their cancel, when an entry may change, pairing and
 * removal, entries made from the register, and deletion through the flow with its prompts. Each
 * test starts with an enabled bank account and an empty prompt log.
 */
#include "JournalFixture.h"
#include "journal/AcctBookFlow.h"
#include "journal/AcctBookInfo.h"
#include "journal/RegisterJournal.h"

namespace {

class AcctBookDb : public JournalFixture {
protected:
    // When the base fixture marks the test skipped, no account is made; the prompt log is cleared
    // so messages raised by Enable do not reach LastMessage or Saw.
    void SetUp() override {
        JournalFixture::SetUp();
        if (IsSkipped())
            return;
        m_acct = Acct("工行");
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_acct));
        m_prompt.Clear();
    }
    // The period comes from the entry's date and the cashier number from NextCashNum, so entries
    // are numbered like real ones; local and foreign amounts are set equal.
    int Entry(const QDate& date, double debit, double credit, const QString& summary = "收款") {
        CAcctBookInfo book(&Conn());
        AcctBookStruct e;
        e.acctId = m_acct;
        e.acctDate = date;
        e.period = CAcctPeriod(&Conn()).PeriodOf(date);
        e.cashNum = book.NextCashNum(m_acct, e.period);
        e.debit = e.fDebit = debit;
        e.credit = e.fCredit = credit;
        e.summary = summary;
        const int id = book.Add(e);
        EXPECT_GT(id, 0) << book.ErrorText().toStdString();
        return id;
    }
    // Fails the test, but still returns, when the entry cannot be loaded.
    AcctBookStruct Get(int id) {
        AcctBookStruct e;
        EXPECT_TRUE(CAcctBookInfo(&Conn()).Load(id, e));
        return e;
    }
    int m_acct = 0;
};

// After two entries in period 1 the next number is 3, while period 2 still starts at 1. Word
// numbers count within each word: 收 continues after 4, and 付 starts at 1.
TEST_F(AcctBookDb, CashierNumbersStartAtOneInEveryPeriodAndWord) {
    CAcctBookInfo book(&Conn());
    EXPECT_EQ(book.NextCashNum(m_acct, 1), 1);
    Entry(QDate(2026, 1, 3), 10, 0);
    Entry(QDate(2026, 1, 4), 10, 0);
    EXPECT_EQ(book.NextCashNum(m_acct, 1), 3);
    EXPECT_EQ(book.NextCashNum(m_acct, 2), 1);
    // No WHERE clause: both entries get word 收 and number 4.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET CSNCashSign='收', CSNCashID=4"));
    EXPECT_EQ(book.NextWordNum(m_acct, 1, "收"), 5);
    EXPECT_EQ(book.NextWordNum(m_acct, 1, "付"), 1);
}

// Runs with a bracketed summary, a plain one and an empty one. The reversal books a credit of
// -3000 in period 2 of its own date and wraps both summaries; cancelling must restore the original
// text exactly.
TEST_F(AcctBookDb, ReversalAndItsCancelRestoreTheSummaryExactly) {
    for (const QString& summary : {QStringLiteral("【工资】一月"), QStringLiteral("货款"), QString()}) {
        const int e = Entry(QDate(2026, 1, 5), 0, 3000, summary);
        CAcctBookInfo book(&Conn());
        const int r = book.Reverse(e, QDate(2026, 2, 3), "错账", "出纳");
        ASSERT_GT(r, 0) << book.ErrorText().toStdString();
        const AcctBookStruct reversing = Get(r), reversed = Get(e);
        EXPECT_DOUBLE_EQ(reversing.credit, -3000);
        EXPECT_EQ(reversing.period, 2);
        EXPECT_EQ(reversing.summary, "【冲账2026年01月05日-" + summary + "】错账");
        EXPECT_EQ(reversed.summary, summary + "【被2026年02月03日-错账冲账】");
        EXPECT_EQ(reversing.rectifyType, 1);
        EXPECT_EQ(reversed.rectifyId, r);
        EXPECT_FALSE(book.MayChange(e));
        EXPECT_FALSE(book.MayChange(r));

        ASSERT_TRUE(book.SetAudited(r, true, "主管"));
        // The reversal is audited here, so cancelling it fails; after un-auditing, it is cancelled
        // through its reversing ID, which deletes that entry and clears the mark on e.
        EXPECT_FALSE(book.CancelReversal(e)); // a posted entry keeps the reversal
        ASSERT_TRUE(book.SetAudited(r, false, ""));
        ASSERT_TRUE(book.CancelReversal(r));
        AcctBookStruct back;
        EXPECT_FALSE(book.Load(r, back));
        back = Get(e);
        EXPECT_EQ(back.summary, summary);
        EXPECT_EQ(back.rectifyType, 0);
        EXPECT_TRUE(book.MayChange(e));
    }
}

// Each case alters a fresh entry with one statement; the test requires Reverse to succeed exactly
// when MayChange allows the change.
TEST_F(AcctBookDb, MayChangeAndReversingAPostedEntry) {
    struct Case {
        const char* what;
        const char* sql; // applied to the entry (? its ID)
        bool mayChange;
    };
    const Case cases[] = {
        {"plain", "UPDATE CN_AcctBook SET Summary=Summary WHERE ID=?", true},
        {"posted", "UPDATE CN_AcctBook SET IsAudited=1 WHERE ID=?", false},
        {"reconciled", "UPDATE CN_AcctBook SET CBCheckFlag=1 WHERE ID=?", false},
        {"ledger match", "INSERT INTO CN_CARelate (AcctID,CashID,AccountID,JobID) VALUES (1,?,1,1)", false},
    };
    for (const Case& c : cases) {
        const int e = Entry(QDate(2026, 1, 6), 5, 0);
        ASSERT_TRUE(Conn().Execute(c.sql, {e})) << c.what;
        CAcctBookInfo book(&Conn());
        EXPECT_EQ(book.MayChange(e), c.mayChange) << c.what;
        EXPECT_EQ(book.Reverse(e, QDate(2026, 1, 7), "x", "") > 0, c.mayChange) << c.what;
    }
}

// Pair hands out job numbers 1 then 2. Removing c leaves no note link reading its ID and drops d's
// partner. Sums then skips a, which is marked deleted, and c, which is removed: debit 0 and credit
// 100 + 7.
TEST_F(AcctBookDb, PairsTakeTheNextJobAndRemovalClearsLinks) {
    const int a = Entry(QDate(2026, 1, 8), 100, 0), b = Entry(QDate(2026, 1, 8), 0, 100);
    const int c = Entry(QDate(2026, 1, 9), 7, 0), d = Entry(QDate(2026, 1, 9), 0, 7);
    CAcctBookInfo book(&Conn());
    EXPECT_EQ(book.Pair({a, b}), 1);
    EXPECT_EQ(book.Pair({c, d}), 2);
    EXPECT_EQ(book.Partners(a), QList<int>{b});
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteLinkage (ManageID,AcctBookID) VALUES (3,?)", {c}));
    ASSERT_TRUE(book.Remove(c));
    EXPECT_EQ(Conn().QueryLong("SELECT AcctBookID FROM CN_NoteLinkage"), 0);
    EXPECT_TRUE(book.Partners(d).isEmpty());
    double debit = 0, credit = 0;
    ASSERT_TRUE(book.SetDeleted(a, true));
    ASSERT_TRUE(book.Sums(m_acct, QDate(2026, 1, 1), QDate(2026, 1, 31), debit, credit));
    EXPECT_DOUBLE_EQ(debit, 0);
    EXPECT_DOUBLE_EQ(credit, 107);
}

// One request makes two paired entries: the bank side pays out as a credit and the cash side takes
// it in as a debit in period 3, both marked as Register entries. Cancelling or restoring either
// entry carries its partner along.
TEST_F(AcctBookDb, RegisterSeamMakesCancelsAndRestoresPairs) {
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash);
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(cash));
    CRegisterJournal journal(&Conn());
    JournalAcctStruct seen;
    ASSERT_TRUE(journal.BankAcct(m_acct, seen));
    EXPECT_EQ(seen.name, "工行");
    EXPECT_EQ(journal.CashAccts().size(), 1);

    JournalRequestStruct r;
    r.bankAcctId = m_acct;
    r.cashAcctId = cash;
    r.deposit = 2; // the bank pays out
    r.cash = 1;    // into the cash box
    r.money = 0.07 * 10000;
    // The money is 0.07 * 10000 in doubles, and the entries must still hold exactly 700.0.
    r.date = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    r.summary = "提现";
    const QList<int> ids = journal.MakeEntries(r);
    ASSERT_EQ(ids.size(), 2) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(Get(ids[0]).credit, 700.0);
    EXPECT_EQ(Get(ids[1]).debit, 700.0);
    EXPECT_EQ(Get(ids[1]).period, 3);
    EXPECT_EQ(Get(ids[0]).sourceType, int(AcctBookStruct::Register));
    ASSERT_TRUE(journal.CancelEntry(ids[0]));
    EXPECT_EQ(Get(ids[1]).isDelete, 1); // the partner follows
    ASSERT_TRUE(journal.RestoreEntry(ids[1]));
    EXPECT_EQ(Get(ids[0]).isDelete, 0);

    // Nothing is made on a frozen account or before the start; nothing half made.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsFreeze=1 WHERE ID=?", {cash}));
    EXPECT_TRUE(journal.MakeEntries(r).isEmpty());
    EXPECT_EQ(LastMessage(), "账户已经冻结，不能增加。");
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"), 2);
    r.cash = 0;
    r.date = QDateTime(QDate(2025, 12, 31), QTime(0, 0));
    EXPECT_TRUE(journal.MakeEntries(r).isEmpty());
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"), 2);
}

// Deletion first checks permission, then entries that may not change, then asks for confirmation.
// From a mix it removes what it can and reports the rest. An entry linked to a note management
// record is marked deleted instead of removed, and that record is cancelled.
TEST_F(AcctBookDb, DeletingAMixRemovesOnlyWhatMayChange) {
    const int posted = Entry(QDate(2026, 1, 10), 5, 0), open = Entry(QDate(2026, 1, 10), 6, 0);
    const int noted = Entry(QDate(2026, 1, 11), 0, 8);
    ASSERT_TRUE(CAcctBookInfo(&Conn()).SetAudited(posted, true, "主管"));
    const int manage =
        Conn().QueryLong("INSERT INTO CN_NoteManageList (ManageAcctID,NoteNumber) VALUES (1,'0001') "
                         "RETURNING ID");
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NoteLinkage (ManageID,AcctBookID) VALUES (?,?)", {manage, noted}));

    // With ACCTBOOKDEL passed to Ctx, the flow reports no delete permission and deletes nothing.
    EXPECT_EQ(CAcctBookFlow(Ctx({"ACCTBOOKDEL"})).Delete({open}), 0);
    EXPECT_EQ(LastMessage(), "您没有删除的权限。");
    EXPECT_EQ(CAcctBookFlow(Ctx()).Delete({posted}), 0);
    EXPECT_EQ(LastMessage(), "不能删除已过账、对账或冲账的账目。");
    EXPECT_EQ(CAcctBookFlow(Ctx()).Delete({open}), 0); // "确定删除？" answered No
    EXPECT_TRUE(m_prompt.Saw("确定删除？"));

    EXPECT_EQ(CAcctBookFlow(Ctx()).Delete({posted, open, noted}), 2);
    EXPECT_EQ(LastMessage(), "共删除账目2条，由于已过账、对账、冲账的账目不能被删除，有1条未能删除。");
    EXPECT_TRUE(m_prompt.Saw("删除日记账将自动作废关联的票据管理记录。"));
    EXPECT_FALSE(Conn().HasRows("SELECT ID FROM CN_AcctBook WHERE ID=?", {open}));
    EXPECT_EQ(Get(noted).isDelete, 1); // canceled, so restoring the register entry restores it
    EXPECT_EQ(Conn().QueryLong("SELECT IsCancel FROM CN_NoteManageList WHERE ID=?", {manage}), 1);
    EXPECT_EQ(Get(posted).isDelete, 0);
}

} // namespace
