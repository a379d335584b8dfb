/*
 * Tests the journal book's pure pieces without a database: how a balance is shown and given a
 * direction, the carry-forward row for a page break, ORDER BY text built from sort rules and keys,
 * and cashier and voucher number text.
 */
#include "journal/AcctBookBalance.h"
#include "journal/AcctBookCarry.h"
#include "journal/AcctBookList.h"
#include "journal/AcctBookOrder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(AcctBookBalance, ShownBalanceAndDirection) {
    const struct {
        double balance;
        double shown;
        const char* direction;
    } cases[] = {
        {0.000004, 0, "平"},        {-0.000004, 0, "平"},     {0.00001, 0, "平"},
        {-0.00002, -0.00002, "贷"}, {0.00002, 0.00002, "借"}, {0.1 + 0.2 - 0.3, 0, "平"},
        {1234.5, 1234.5, "借"},     {-0.01, -0.01, "贷"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        EXPECT_DOUBLE_EQ(CAcctBookBalance::Shown(c.balance), c.shown);
        // A balance of -0.000004 must show as +0, not a negative zero.
        EXPECT_FALSE(std::signbit(CAcctBookBalance::Shown(c.balance)) && c.shown == 0); // never "-0"
        EXPECT_EQ(CAcctBookBalance::Direction(c.balance), QString::fromUtf8(c.direction));
    }
}

// At(n, text) sums debit, credit and fDebit of the Entry rows among the first n rows since the
// last month total, and takes the balance and direction of the nth row. With n = 6 that is
// February's 7 and 200 with balance -43; n past the end acts as the whole list, and n = 0 gives
// zeros and no direction.
TEST(AcctBookCarry, MonthSumsOfEntriesAndTheLastBalance) {
    // fDebit is ten times debit so the foreign-currency sum is checked apart from the local one.
    auto row = [](int kind, double debit, double credit, double balance, int month) {
        AcctBookRowStruct r;
        r.kind = kind;
        r.debit = debit;
        r.credit = credit;
        r.fDebit = debit * 10;
        r.balance = balance;
        r.direction = balance > 0 ? "借" : "贷";
        r.date = QDate(2026, month, 1);
        return r;
    };
    using R = AcctBookRowStruct;
    const QList<R> rows = {
        row(R::Opening, 0, 0, 100, 1),     row(R::Entry, 50, 0, 150, 1),  row(R::DayTotal, 50, 0, 150, 1),
        row(R::MonthTotal, 50, 0, 150, 1), row(R::Entry, 0, 200, -50, 2), row(R::Entry, 7, 0, -43, 2),
    };
    const struct {
        int printed;
        double debit, credit, balance;
        const char* direction;
    } cases[] = {
        {0, 0, 0, 0, ""},       {1, 0, 0, 100, "借"},
        {3, 50, 0, 150, "借"}, // totals are not counted twice
        {4, 0, 0, 150, "借"},  // the month total closes January's sums
        {6, 7, 200, -43, "贷"}, {99, 7, 200, -43, "贷"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // The carry is typed MonthTotal so it prints with both sums, and it takes the text passed
        // in as its summary.
        const R carry = CAcctBookCarry(rows).At(c.printed, "过次页");
        EXPECT_EQ(carry.summary, "过次页");
        EXPECT_EQ(carry.kind, R::MonthTotal); // shown with both sums, like a total
        EXPECT_DOUBLE_EQ(carry.debit, c.debit);
        EXPECT_DOUBLE_EQ(carry.fDebit, c.debit * 10);
        EXPECT_DOUBLE_EQ(carry.credit, c.credit);
        EXPECT_DOUBLE_EQ(carry.balance, c.balance);
        EXPECT_EQ(carry.direction, QString::fromUtf8(c.direction));
    }
}

// With no entries only the opening row is built; a negative seed balance of -50 gives direction 贷.
TEST(AcctBookBalance, EmptyRangeShowsOnlyTheOpeningRow) {
    AcctBookSeedStruct seed;
    seed.from = QDate(2026, 3, 1);
    seed.balance = -50;
    const QList<AcctBookRowStruct> rows = CAcctBookBalance::Build(seed, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kind, AcctBookRowStruct::Opening);
    EXPECT_EQ(rows[0].summary, "期初余额");
    EXPECT_EQ(rows[0].direction, "贷");
}

// The constructor takes engine, rule, voucher type and cash type. Rule 0 sorts by voucher, rule 1
// by cashier number, and rule 2 by date alone. A type of 1 picks the text column (VoucherStr,
// CashStr) over the number column. Postgres adds COLLATE "C" to text columns. Ascending keys put
// NULLS FIRST and descending ones NULLS LAST, and ID ASC always ends the list. In FromKeys a true
// flag means descending; key 0 and 99 are dropped.
TEST(AcctBookOrder, OrderByForms) {
    using K = CAcctBookOrder;
    const struct {
        DbEngine engine;
        int rule, vouchType, cashType;
        QList<CAcctBookOrder::KeyStruct> keys; // empty: the default form
        const char* expected;
    } cases[] = {
        {DbEngine::Sqlite, 0, 0, 0, {}, "AcctDate ASC NULLS FIRST, VoucherNum ASC NULLS FIRST, ID ASC"},
        {DbEngine::Sqlite, 1, 0, 1, {}, "AcctDate ASC NULLS FIRST, CashStr ASC NULLS FIRST, ID ASC"},
        {DbEngine::Postgres,
         1,
         0,
         1,
         {},
         "AcctDate ASC NULLS FIRST, CashStr COLLATE \"C\" ASC NULLS FIRST, ID ASC"},
        {DbEngine::Sqlite, 2, 0, 0, {}, "AcctDate ASC NULLS FIRST, ID ASC"},
        // The voucher key only under rule 0, the cashier key only under rule 1; unknown keys never.
        {DbEngine::Sqlite,
         1,
         0,
         0,
         {{K::Voucher, false}, {K::CashNumber, true}, {99, false}},
         "CashNum DESC NULLS LAST, ID ASC"},
        {DbEngine::Postgres,
         0,
         1,
         0,
         {{K::Debit, true}, {K::Summary, false}, {K::Voucher, false}},
         "Debit DESC NULLS LAST, Summary COLLATE \"C\" ASC NULLS FIRST, VoucherStr COLLATE \"C\" ASC NULLS "
         "FIRST, ID ASC"},
        {DbEngine::Sqlite, 0, 0, 0, {{0, false}}, "ID ASC"},
    };
    for (const auto& c : cases) {
        const CAcctBookOrder order(c.engine, c.rule, c.vouchType, c.cashType);
        EXPECT_EQ(c.keys.isEmpty() ? order.Default() : order.FromKeys(c.keys), QString::fromUtf8(c.expected));
    }
}

// CashNoText joins word and number as 收-0007 and pads a bare number to four digits. A last
// argument of 1 returns the given text unchanged. With no word, number or text the result is
// empty; VoucherText behaves the same way.
TEST(AcctBookList, NumberTexts) {
    EXPECT_EQ(CAcctBookList::CashNoText("收", 7, "", 0, 0), "收-0007");
    EXPECT_EQ(CAcctBookList::CashNoText("", 0, "", 12, 0), "0012");
    EXPECT_EQ(CAcctBookList::CashNoText("", 0, "A-9", 12, 1), "A-9");
    EXPECT_EQ(CAcctBookList::CashNoText("", 0, "", 0, 0), "");
    EXPECT_EQ(CAcctBookList::VoucherText("记-3", 3, 1), "记-3");
    EXPECT_EQ(CAcctBookList::VoucherText("", 0, 0), "");
}

} // namespace
