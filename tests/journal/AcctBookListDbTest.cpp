/*
 * Tests the journal list of one account over a date range. The list holds an opening row, then
 * each entry followed by day, month and year totals, each carrying a running balance. The tests
 * also cover the order within a day chosen by the sort parameters, a number of statements that
 * does not grow with the rows, and column settings kept per account and user. The fixture makes a
 * bank account with opening debit and credit totals. Entry adds rows through CAcctBookInfo::Add,
 * taking the period from the date and numbering summaries 第1笔, 第2笔 and so on in call order.
 */
#include "JournalFixture.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookList.h"
#include "journal/AcctParam.h"
#include "journal/AcctReportRuleInfo.h"

namespace {

class AcctBookListDb : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        if (IsSkipped())
            return;
        m_acct = Acct("工行", QDate(2026, 1, 1), AcctInfoStruct::Bank, 100, 100);
        // PreDebit 1000 and PreCredit 500 are the starting points of the year totals: 1000 + 50 +
        // 5 + 30 = 1085 and 500 + 20 = 520.
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET PreDebit=1000, PreCredit=500, FPreBalance=100, "
                                   "FPreDebit=1000, FPreCredit=500 WHERE ID=?",
                                   {m_acct}));
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_acct));
        m_prompt.Clear();
    }
    // Debit and foreign debit, and credit and foreign credit, are set equal, so fBalance follows
    // balance in every row.
    int Entry(const QDate& date, double debit, double credit, int kind = AcctBookStruct::BankEntry) {
        AcctBookStruct e;
        e.acctId = m_acct;
        e.acctType = kind;
        e.acctDate = date;
        e.period = CAcctPeriod(&Conn()).PeriodOf(date);
        e.debit = e.fDebit = debit;
        e.credit = e.fCredit = credit;
        e.summary = QStringLiteral("第%1笔").arg(++m_count);
        CAcctBookInfo book(&Conn());
        const int id = book.Add(e);
        EXPECT_GT(id, 0) << book.ErrorText().toStdString();
        return id;
    }
    int m_acct = 0;
    int m_count = 0;
};

TEST_F(AcctBookListDb, RangeStartingInMarchCarriesOpeningMonthAndYearToDate) {
    // Dated before the 2026-01-01 setup date, so this item does not move the balances below.
    Entry(QDate(2025, 12, 20), 999, 0); // an opening item: inside PreBalance
    Entry(QDate(2026, 2, 10), 50, 0);
    Entry(QDate(2026, 3, 3), 0, 20);
    Entry(QDate(2026, 3, 3), 5, 0);
    // The opening balance on 10 March is 100 + 50 + 5 − 20 = 135; this 30 then makes 165.
    const int march = Entry(QDate(2026, 3, 15), 30, 0);
    const int canceled = Entry(QDate(2026, 3, 15), 1000, 0);
    // The deleted entry, and the statement line below, are left out of the list and all its
    // totals.
    ASSERT_TRUE(CAcctBookInfo(&Conn()).SetDeleted(canceled, true));
    Entry(QDate(2026, 3, 16), 777, 0, AcctBookStruct::StatementLine);
    // The April credit of 10 brings the balance from 165 to 155 and the year's credit to 530.
    Entry(QDate(2026, 4, 2), 0, 10);

    CAcctBookList list(&Conn());
    ASSERT_TRUE(list.Load(m_acct, QDate(2026, 3, 10), QDate(2026, 4, 30))) << list.ErrorText().toStdString();
    // Only 第5笔 and 第8笔 fall inside the range as entries; everything else is folded into opening or
    // totals.
    EXPECT_EQ(list.EntryCount(), 2);
    const struct {
        int kind;
        const char* summary;
        double debit, credit, balance;
    } expected[] = {
        {AcctBookRowStruct::Opening, "期初余额", 0, 0, 135},
        {AcctBookRowStruct::Entry, "第5笔", 30, 0, 165},
        {AcctBookRowStruct::DayTotal, "日合计", 30, 0, 165},
        {AcctBookRowStruct::MonthTotal, "月合计", 35, 20, 165}, // March 3 is before the range, still March
        {AcctBookRowStruct::YearTotal, "年累计", 1085, 520, 165},
        {AcctBookRowStruct::Entry, "第8笔", 0, 10, 155},
        {AcctBookRowStruct::DayTotal, "日合计", 0, 10, 155},
        {AcctBookRowStruct::MonthTotal, "月合计", 0, 10, 155},
        {AcctBookRowStruct::YearTotal, "年累计", 1085, 530, 155}, // year to date, never restarted
    };
    const QList<AcctBookRowStruct>& rows = list.Rows();
    ASSERT_EQ(rows.size(), int(std::size(expected)));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].summary, QString::fromUtf8(expected[i].summary));
        EXPECT_DOUBLE_EQ(rows[i].debit, expected[i].debit);
        EXPECT_DOUBLE_EQ(rows[i].credit, expected[i].credit);
        EXPECT_DOUBLE_EQ(rows[i].balance, expected[i].balance);
        EXPECT_DOUBLE_EQ(rows[i].fBalance, expected[i].balance);
        EXPECT_EQ(rows[i].direction, "借");
    }
    EXPECT_EQ(rows[1].id, march);
    // A bank account's list has the bank journal title, and the heading's first line gives name
    // and account number.
    EXPECT_EQ(list.Title(), "银行日记账");
    EXPECT_EQ(list.Heading(2026).first(), "账户名称：工行  账号：6222-工行");
    // An account without a currency of its own keeps its books in the local one, and says so.
    EXPECT_TRUE(list.Heading(2026).last().contains("币种：人民币"))
        << list.Heading(2026).last().toStdString();
}

TEST_F(AcctBookListDb, OrderWithinADayFollowsTheSortRule) {
    // Same day: A voucher 2 / cashier 1, B voucher 1 / cashier 3, C voucher 1 / cashier 2.
    const QDate day(2026, 2, 2);
    const int a = Entry(day, 1, 0), b = Entry(day, 2, 0), c = Entry(day, 3, 0);
    ASSERT_TRUE(Conn().Execute(
        "UPDATE CN_AcctBook SET VoucherNum=2, CashNum=1, VoucherStr='b', CashStr='x' WHERE ID=?", {a}));
    ASSERT_TRUE(Conn().Execute(
        "UPDATE CN_AcctBook SET VoucherNum=1, CashNum=3, VoucherStr=NULL, CashStr='X' WHERE ID=?", {b}));
    ASSERT_TRUE(Conn().Execute(
        "UPDATE CN_AcctBook SET VoucherNum=1, CashNum=2, VoucherStr='B', CashStr='中' WHERE ID=?", {c}));
    // Rule 0 sorts by voucher number and rule 1 by cashier number, while rule 2 keeps the order of
    // entry. A type of 1 compares the string column instead of the number.
    const struct {
        int rule, vouchType, cashType;
        QList<int> order;
    } cases[] = {
        {0, 0, 0, {b, c, a}}, // equal voucher numbers keep the order of entry
        {1, 0, 0, {a, c, b}}, {2, 0, 0, {a, b, c}},
        {0, 1, 0, {b, c, a}}, // NULL first, then by code point: "B" < "b"
        {1, 0, 1, {b, a, c}}, // "X" < "x" < "中"
    };
    for (const auto& k : cases) {
        // Packs the three settings into one number; for example 101 is rule 1 with cash type 1.
        SCOPED_TRACE(k.rule * 100 + k.vouchType * 10 + k.cashType);
        CAcctParam p(&Conn());
        ASSERT_TRUE(p.SetValue("AcctSortRule", k.rule));
        ASSERT_TRUE(p.SetValue("VouchNumType", k.vouchType));
        ASSERT_TRUE(p.SetValue("CashNumType", k.cashType));
        CAcctBookList list(&Conn());
        ASSERT_TRUE(list.Load(m_acct, day, day));
        QList<int> ids;
        for (const AcctBookRowStruct& r : list.Rows())
            if (r.kind == AcctBookRowStruct::Entry)
                ids << r.id;
        EXPECT_EQ(ids, k.order);
    }
}

// One load is measured with 1 entry and again with 61. Equal statement counts show that no query
// runs per row.
TEST_F(AcctBookListDb, QueriesDoNotGrowWithTheRows) {
    Entry(QDate(2026, 1, 5), 10, 0);
    CAcctBookList list(&Conn());
    qint64 before = Conn().StatementCount();
    ASSERT_TRUE(list.Load(m_acct, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    const qint64 few = Conn().StatementCount() - before;
    for (int d = 0; d < 60; ++d)
        Entry(QDate(2026, 1, 1).addDays(d * 5), d, 0);
    before = Conn().StatementCount();
    ASSERT_TRUE(list.Load(m_acct, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(Conn().StatementCount() - before, few);
    EXPECT_EQ(list.EntryCount(), 61);
}

// With nothing saved, Load gives back the three default columns.
TEST_F(AcctBookListDb, ColumnSettingsPerAccountAndUser) {
    ListColumns defaults;
    for (const char* key : {"AcctDate", "Summary", "Balance"}) {
        ListColumnStruct c;
        c.key = QString::fromLatin1(key);
        c.caption = c.key;
        c.order = int(defaults.size());
        defaults << c;
    }
    CAcctReportRuleInfo user3(&Conn(), CAcctReportRuleInfo::Journal, m_acct, 3);
    EXPECT_EQ(user3.Load(defaults).size(), 3);
    ListColumns mine = defaults;
    mine[0].order = 2;
    mine[2].order = 0;
    mine[1].visible = false;
    mine[1].width = 240;
    mine[1].caption = "摘要说明";
    ASSERT_TRUE(user3.Save(mine));
    // Saving twice leaves three rows, so a second Save replaces the first. Read(true) returns 2,
    // one fewer, matching the one hidden column.
    ASSERT_TRUE(user3.Save(mine)); // replaced, not added
    EXPECT_EQ(user3.Read().size(), 3);
    EXPECT_EQ(user3.Read(true).size(), 2);

    // A user without settings sees those of the lowest user that has some; another account has none.
    CAcctReportRuleInfo user7(&Conn(), CAcctReportRuleInfo::Journal, m_acct, 7);
    // User 7 has no settings of its own and is shown user 3's. The next account has none, so the
    // default caption Summary stays.
    const ListColumns seen = user7.Load(defaults);
    EXPECT_EQ(seen[1].caption, "摘要说明");
    EXPECT_FALSE(seen[1].visible);
    EXPECT_EQ(seen[1].width, 240);
    EXPECT_EQ(seen[2].order, 0);
    EXPECT_EQ(
        CAcctReportRuleInfo(&Conn(), CAcctReportRuleInfo::Journal, m_acct + 1, 3).Load(defaults)[1].caption,
        "Summary");
    // After user 3's settings are reset, user 7 reads nothing.
    ASSERT_TRUE(user3.Reset());
    EXPECT_TRUE(user7.Read().isEmpty());
}

} // namespace
