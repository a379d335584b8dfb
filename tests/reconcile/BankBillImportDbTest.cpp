/*
 * Tests the row import of bank statements: first the CBankBillRowReader helpers that classify
 * headings and read month-day dates, then CBankBillImport runs on in-memory rows for the fixture's
 * account. Each bad row raises a question in row order: Ok skips that row, and Cancel stops the
 * whole import with -1 and nothing stored.
 */
#include "ReconcileFixture.h"
#include "reconcile/BankBillImport.h"

namespace {

using Cells = QStringList;

TEST(BankBillImportText, HeadingsAndMonthDays) {
    using S = BankBillImportStruct;
    // A unit note in parentheses after a heading does not change the field it names, and
    // surrounding spaces are trimmed.
    EXPECT_EQ(CBankBillRowReader::FieldOf(QStringLiteral("借方(单位:元)")), S::Debit);
    EXPECT_EQ(CBankBillRowReader::FieldOf(CBankBillRowReader::DirectionHeading(QStringLiteral("收"))),
              S::DebitDirect);
    EXPECT_EQ(CBankBillRowReader::FieldOf(QStringLiteral(" 日期--月日:MMDD ")), S::DateMMDD);
    EXPECT_EQ(CBankBillRowReader::FieldOf(QStringLiteral("备注")), S::None);
    // MonthDay takes the year from its argument and accepts a four-digit MMDD or an M-D form;
    // month 13 and an eight-digit date both give an invalid date.
    EXPECT_EQ(CBankBillRowReader::MonthDay(QStringLiteral("0305"), 2026), QDate(2026, 3, 5));
    EXPECT_EQ(CBankBillRowReader::MonthDay(QStringLiteral("3-5"), 2026), QDate(2026, 3, 5));
    EXPECT_FALSE(CBankBillRowReader::MonthDay(QStringLiteral("1305"), 2026).isValid());
    EXPECT_FALSE(CBankBillRowReader::MonthDay(QStringLiteral("20260305"), 2026).isValid());
}

class BankBillImportDb : public ReconcileFixture {
protected:
    BankBillImportStruct Job(const QList<Cells>& rows, int unit = 0) {
        BankBillImportStruct job;
        job.acctId = m_acct;
        job.rows = rows;
        job.unit = unit;
        return job;
    }
    // Only the first line of each question is kept, since a question may continue after a newline.
    QStringList Questions() const {
        QStringList out;
        for (const auto& e : m_prompt.Entries())
            if (e.kind == CScriptedPrompt::Entry::Question)
                out << e.text.section('\n', 0, 0);
        return out;
    }
    int Count() { return Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE AcctType=2"); }
};

// Six data rows: two good ones, and one each for an impossible date, a date before the account's
// start, both sides zero and both sides non-zero.
const QList<Cells> kBad{
    {"日期", "摘要", "借方", "贷方", "结算号"}, {"2026-03-05", "好", "0.07", "", "1"},
    {"2026-02-30", "坏日期", "1", "", ""},      {"2025-12-01", "建账前", "1", "", ""},
    {"2026-03-06", "零", "0", "", ""},          {"2026-03-07", "两边", "1", "2", ""},
    {"2026-03-08", "好", "", "12.5", "2"},
};

TEST_F(BankBillImportDb, BadRowsAreAskedInRowOrderAndSkipped) {
    for (int k = 0; k < 4; ++k)
        m_prompt.QueueAnswer(PromptAnswer::Ok);
    // Unit 3 scales amounts by 10000: 0.07 becomes 700 and 12.5 becomes 125000.
    EXPECT_EQ(CBankBillImport(Ctx()).Run(Job(kBad, 3)), 2); // 万元
    EXPECT_EQ(Questions(), (QStringList{"日期格式错误。", "日期范围错误。", "金额错误，不能全为零。",
                                        "金额错误，不能全不为零。"}));
    EXPECT_EQ(LastMessage(), QStringLiteral("导入完成! 共导入数据 2 条!"));
    EXPECT_EQ(Conn().QueryDouble("SELECT Debit FROM CN_AcctBook WHERE SettleID='1'"), 700);
    EXPECT_EQ(Conn().QueryDouble("SELECT Credit FROM CN_AcctBook WHERE SettleID='2'"), 125000);
}

TEST_F(BankBillImportDb, AStopImportsNothing) {
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // The first bad row is skipped and the second is cancelled, so even the good row read before
    // them is not kept.
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(CBankBillImport(Ctx()).Run(Job(kBad)), -1);
    EXPECT_EQ(Count(), 0);
}

TEST_F(BankBillImportDb, DateKindsMoneyWithDirectionAndCounterParties) {
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_Unit (LevelID, UnitName, IsCancel) VALUES (0, '甲公司', 0)"));
    // A single amount column plus a direction column: the receipt marker makes the amount a debit,
    // and the other marker a credit.
    const QList<Cells> rows{
        {"日期--月日:MMDD", "金额", CBankBillRowReader::DirectionHeading(QStringLiteral("收")), "往来单位"},
        {"0305", "12", "收", "甲公司"},
        {"0306", "5", "付", "乙公司"},
    };
    // Unit 1 divides by ten: 12 becomes 1.2 and 5 becomes 0.5; the MMDD dates take the year 2026.
    EXPECT_EQ(CBankBillImport(Ctx()).Run(Job(rows, 1)), 2); // 角
    const auto lines = CAcctBankBillInfo(&Conn()).List({m_acct});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].line.acctDate, QDate(2026, 3, 5));
    EXPECT_EQ(lines[0].line.debit, 1.2);
    EXPECT_EQ(lines[0].unitName, QStringLiteral("甲公司"));
    EXPECT_EQ(lines[1].line.credit, 0.5);
    // The unit class adds nothing by itself: an unknown name stays empty.
    EXPECT_EQ(lines[1].line.unitId, 0);

    // Under AsYMD only one of the two date spellings is read; the other is asked about and skipped
    // after the Ok.
    BankBillImportStruct ymd = Job({{"日期", "借方"}, {"20260310", "1"}, {"2026-03-10", "1"}});
    ymd.dateKind = BankBillImportStruct::AsYMD;
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(CBankBillImport(Ctx()).Run(ymd), 1);
    EXPECT_EQ(Questions().last(), QStringLiteral("日期格式错误。"));
}

TEST_F(BankBillImportDb, ALineAlreadyStoredIsOfferedToBeSkipped) {
    const QList<Cells> rows{
        {"日期", "借方", "结算号"}, {"2026-03-05", "10", "A1"}, {"2026-03-06", "11", "A2"}};
    // The first run stores both lines; the second run finds each already stored and asks about
    // each.
    ASSERT_EQ(CBankBillImport(Ctx()).Run(Job(rows)), 2);
    m_prompt.Clear();
    m_prompt.QueueAnswer(PromptAnswer::Yes); // skip the first
    m_prompt.QueueAnswer(PromptAnswer::No);  // keep the second
    EXPECT_EQ(CBankBillImport(Ctx()).Run(Job(rows)), 1);
    EXPECT_EQ(Questions().size(), 2);
    EXPECT_EQ(Count(), 3);
}

TEST_F(BankBillImportDb, RefusedWithoutTheRight) {
    EXPECT_EQ(CBankBillImport(Ctx({QStringLiteral("ACCTBANKBILL")})).Run(Job(kBad)), -1);
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有编辑的权限。"));
    EXPECT_EQ(Count(), 0);
}

} // namespace
