#include "ReconcileFixture.h"
#include "account/YearClose.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/BankBillYearClose.h"

namespace {

class BankBillYearCloseDb : public ReconcileFixture {};

// The journals' step has run: the new year starts 2027-01-01 at the book balance and only unreconciled
// bank entries are left. The statement keeps its unreconciled lines and balances against them.
TEST_F(BankBillYearCloseDb, UnreconciledLinesStayAndTheOpeningCheckHolds) {
    for (bool credit : {false, true}) {
        SCOPED_TRACE(credit);
        SetCreditSide(credit);
        const int acct = Acct(QStringLiteral("户%1").arg(credit));
        const QDate day(2026, 5, 1);
        const int matched = Row(1, day, 100, 0, {}, acct);
        const int line = Row(2, day, credit ? 0 : 100, credit ? 100 : 0, {}, acct);
        ASSERT_GT(CAcctBookMatch(&Conn()).Match(acct, {matched}, {line}), 0);
        const int openEntry = Row(1, day, 0, 30, {}, acct);
        const int openLine = Row(2, day, credit ? 0 : 12, credit ? 12 : 0, {}, acct);
        const int canceled = Row(2, day, 5, 0, {}, acct);
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET IsDelete=1 WHERE ID=?", {canceled}));
        ASSERT_TRUE(Conn().Execute("DELETE FROM CN_AcctBook WHERE ID=?", {matched}));
        ASSERT_TRUE(Conn().Execute(
            "UPDATE CN_AcctInfo SET PreBalance=70, CreateDate='2027-01-01 00:00:00' WHERE ID=?", {acct}));

        YearCloseContextStruct ctx;
        ctx.successor = &Conn();
        QString error;
        ASSERT_TRUE(CBankBillYearClose::CarryForward(ctx, error)) << error.toStdString();
        EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE AcctType=2 AND AcctID=?", {acct}),
                  1);
        EXPECT_TRUE(Conn().HasRows("SELECT ID FROM CN_AcctBook WHERE ID=?", {openLine}));
        EXPECT_TRUE(Conn().HasRows("SELECT ID FROM CN_AcctBook WHERE ID=?", {openEntry}));
        EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CBRelate WHERE AcctID=?", {acct}), 0);
        AcctInfoStruct a;
        ASSERT_TRUE(CAcctInfo(&Conn()).Load(acct, a));
        // Book 70 + the bank's 12 not booked = bank balance + the 30 paid that the bank has not seen.
        EXPECT_EQ(a.preBankBalance, 70 + 12 + 30);
        EXPECT_TRUE(CAcctInfo(&Conn()).OpeningBalanced(a, true, credit));
    }
}

} // namespace
