/*
 * Checks the cash count of one account on one day: the denominations saved, their total, the book
 * balance on that day and the difference between the two. Save writes one row per denomination
 * plus a total row without TicketName. Saving the same day again replaces both kinds.
 */
#include "JournalFixture.h"
#include "journal/CashCheck.h"

namespace {

using CashCheckDb = JournalFixture;

// Denomination rows and the total row live side by side: counting again updates both kinds, each on its own.
TEST_F(CashCheckDb, CountsKeepDenominationsAndTotalApart) {
    // The opening balance is 500. The 230.5 debit of 3 January counts for 5 January; the 99 credit
    // of 9 January does not.
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash, 500, 0);
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Debit) VALUES (?,0,?,230.5)",
                       {cash, JournalDayText(QDate(2026, 1, 3))}));
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Credit) VALUES (?,0,?,99)",
                               {cash, JournalDayText(QDate(2026, 1, 9))}));
    CCashCheck check(&Conn());
    const QDate day(2026, 1, 5);
    ASSERT_TRUE(check.Save(cash, day, {{"壹佰元", 100, 7}, {"伍角", 0.5, 1}}))
        << check.ErrorText().toStdString();
    // 7 × 100 + 1 × 0.5 = 700.5 against a balance of 500 + 230.5 = 730.5, so the difference is
    // −30.
    EXPECT_DOUBLE_EQ(check.Total(cash, day), 700.5);
    EXPECT_DOUBLE_EQ(check.Balance(cash, day), 730.5);
    EXPECT_DOUBLE_EQ(check.Difference(cash, day), -30);

    // Adding three tens raises the total to 730.5 and the difference to 0.
    ASSERT_TRUE(check.Save(cash, day, {{"壹佰元", 100, 7}, {"伍角", 0.5, 1}, {"拾元", 10, 3}}));
    EXPECT_DOUBLE_EQ(check.Total(cash, day), 730.5);
    EXPECT_DOUBLE_EQ(check.Difference(cash, day), 0);
    const QList<CashCountStruct> back = check.Load(cash, day);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0].ticketName, "壹佰元");
    EXPECT_EQ(back[0].ticketNum, 7);
    // The 0.5 row, saved second, is read back third, so Load's order is not the save order.
    EXPECT_DOUBLE_EQ(back[2].ticketVal, 0.5);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CashCheck WHERE TicketName IS NULL"), 1);
    // Three denomination rows plus one total row: nothing from the first save is left over.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CashCheck"), 4);
}

} // namespace
