/*
 * Tests CJournalYearClose::CarryForward. It checks the new opening balances, which entries survive
 * as opening items, the tables it empties and the periods moved one year on. Entry adds a journal
 * entry through CAcctBookInfo, takes its period from the date and can set extra columns
 * afterwards. CarryForward always passes the same arguments, and Rows counts journal entries
 * matching a condition.
 */
#include "JournalFixture.h"
#include "account/YearClose.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookList.h"
#include "journal/CashCheck.h"
#include "journal/JournalYearClose.h"

namespace {

// The journals' year-end step run on a copy of the closed year (here the fixture's own database).
class JournalYearCloseDb : public JournalFixture {
protected:
    int Entry(int acct, const QDate& date, double debit, double credit, const char* more = nullptr) {
        CAcctBookInfo book(&Conn());
        AcctBookStruct e;
        e.acctId = acct;
        // Cash accounts get cash entries; every other type gets bank entries.
        e.acctType = Load(acct).acctType == AcctInfoStruct::Cash ? AcctBookStruct::CashEntry
                                                                 : AcctBookStruct::BankEntry;
        e.acctDate = date;
        e.period = CAcctPeriod(&Conn()).PeriodOf(date);
        // debit and fDebit receive the same amount, as do credit and fCredit.
        e.debit = e.fDebit = debit;
        e.credit = e.fCredit = credit;
        const int id = book.Add(e);
        EXPECT_GT(id, 0) << book.ErrorText().toStdString();
        // more is appended as a SET clause to an update of this entry alone.
        if (more) {
            EXPECT_TRUE(Conn().Execute(QString("UPDATE CN_AcctBook SET ") + more + " WHERE ID=?", {id}));
        }
        return id;
    }
    bool CarryForward(QString& error) {
        return CJournalYearClose::CarryForward({1, 2, &Conn(), nullptr}, error);
    }
    int Rows(const QString& where) {
        return Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE " + where);
    }
};

TEST_F(JournalYearCloseDb, AccountsOpenAtTheYearEndBalanceWithTheUnreconciledItems) {
    const int bank = Acct("工行", QDate(2026, 3, 1), AcctInfoStruct::Bank, 1000, 1000);
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash, 50, 50);
    // An opening item before the start stays one and is not counted twice.
    ASSERT_GT(CAcctFlow(Ctx()).AddOpeningItem(bank, 1, QDate(2026, 2, 20), 30, 0, "期初未达"), 0);
    // The bank side starts at 970, 30 below the book's 1000 for the opening item, and enabling
    // succeeds with that.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET PreBankBalance=970 WHERE ID=?", {bank}));
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(bank)) << m_prompt.Messages().join('|').toStdString();
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(cash));
    // Every account gets PreDebit 5, PreCredit 4 and period 12. The carry-forward must bring the
    // first two back to zero.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET PreDebit=5, PreCredit=4, Period=12"));

    // A live, unmatched bank entry: the one expected to survive.
    const int open = Entry(bank, QDate(2026, 4, 2), 200, 0);
    Entry(bank, QDate(2026, 5, 2), 0, 80, "CBCheckFlag=1");     // reconciled: goes
    Entry(bank, QDate(2026, 6, 2), 0, 999, "IsDelete=1");       // canceled: goes, not counted
    const int reversed = Entry(bank, QDate(2026, 7, 2), 0, 10); // a reversal pair: both go
    ASSERT_GT(CAcctBookInfo(&Conn()).Reverse(reversed, QDate(2026, 7, 3), "错", "出纳"), 0);
    const int c1 = Entry(cash, QDate(2026, 8, 1), 0, 20);
    // Pairing open with the cash entry fills the relation table that the carry-forward must empty.
    ASSERT_GT(CAcctBookInfo(&Conn()).Pair({open, c1}), 0);
    ASSERT_TRUE(CCashCheck(&Conn()).Save(cash, QDate(2026, 8, 1), {{"一百元", 100, 1}}));
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_CARelate (AcctID,CashID,AccountID,JobID) VALUES (?,?,1,1)",
                               {cash, c1}));

    QString error;
    ASSERT_TRUE(CarryForward(error)) << error.toStdString();

    const AcctInfoStruct b = Load(bank), c = Load(cash);
    // 1000 + 200 − 80 = 1120. The canceled 999 and the reversal pair leave it unchanged. Cash is
    // 50 − 20 = 30.
    EXPECT_DOUBLE_EQ(b.preBalance, 1000 + 200 - 80);
    EXPECT_DOUBLE_EQ(c.preBalance, 30);
    EXPECT_EQ(b.preDebit + b.preCredit + c.preDebit + c.preCredit, 0);
    // The start date moves to 1 January 2027, the period back to 1, and the state stays Enabled.
    EXPECT_EQ(b.createDate.date(), QDate(2027, 1, 1));
    EXPECT_EQ(b.period, 1);
    EXPECT_EQ(b.isUsed, int(AcctInfoStruct::Enabled));
    // Only the bank's live unmatched entries stay, as opening items outside every period.
    EXPECT_EQ(Rows("1=1"), 2);
    EXPECT_EQ(Rows("ID=" + QString::number(open) + " AND Period=0"), 1);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBookInnerRelate"), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CashCheck"), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CARelate"), 0);
    // 28 February 2027 falls in period 2, so the periods moved to 2027.
    EXPECT_EQ(CAcctPeriod(&Conn()).PeriodOf(QDate(2027, 2, 28)), 2);

    // The successor passes the opening check: pausing and enabling again works.
    for (int id : {bank, cash}) {
        ASSERT_TRUE(CAcctFlow(Ctx()).Pause(id));
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(id)) << m_prompt.Messages().join('|').toStdString();
        EXPECT_EQ(Load(id).period, 1);
    }
    CAcctBookList list(&Conn());
    // January 2027 lists a single row with balance 1120, so the surviving opening items are not
    // counted again.
    ASSERT_TRUE(list.Load(bank, QDate(2027, 1, 1), QDate(2027, 1, 31)));
    ASSERT_EQ(list.Rows().size(), 1);
    EXPECT_DOUBLE_EQ(list.Rows().first().balance, 1120);
}

TEST_F(JournalYearCloseDb, PeriodsMoveOneYearAndFebruaryFollowsLeapYears) {
    QString error;
    ASSERT_TRUE(CarryForward(error)) << error.toStdString();
    // Two carry-forwards go from 2026 to 2028. 2028 is a leap year, so period 2 ends on 29
    // February.
    ASSERT_TRUE(CarryForward(error)) << error.toStdString();
    CAcctPeriod periods(&Conn());
    EXPECT_EQ(periods.Begin(1), QDate(2028, 1, 1));
    EXPECT_EQ(periods.End(2), QDate(2028, 2, 29));
    EXPECT_EQ(periods.Begin(3), QDate(2028, 3, 1));
    EXPECT_EQ(periods.End(12), QDate(2028, 12, 31));
}

} // namespace
