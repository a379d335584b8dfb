/*
 * Tests the journal import: first the static parsers for amounts and column headings, then Run
 * over rows of text whose first row holds the headings. Each bad row raises a question, asked in
 * row order. An Ok answer skips that row, while a Cancel stops the run, returns -1 and stores
 * nothing. Otherwise Run returns the number of rows imported. The fixture enables one bank
 * account, Job packs rows and a money unit, and Questions collects the first line of each question
 * asked.
 */
#include "JournalFixture.h"
#include "journal/AcctBookImport.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctParam.h"
#include "journal/CashWordInfo.h"

namespace {

using Row = QStringList;

// Amount scales the text by the unit and removes thousands commas. For example, 0.07 in WanYuan
// gives 700, 5 in Jiao gives 0.5 and 0.5 in Fen gives 0.005. Empty text gives 0, and text that is
// not a number gives nullopt.
TEST(AcctBookImportText, AmountsMoveTheDecimalPoint) {
    using S = AcctBookImportStruct;
    const struct {
        const char* text;
        int unit;
        std::optional<double> expected;
    } cases[] = {
        {"0.07", S::WanYuan, 700.0},  {"-12.3", S::WanYuan, -123000.0},
        {"1,234.5", S::Yuan, 1234.5}, {"5", S::Jiao, 0.5},
        {"5", S::Fen, 0.05},          {"0.5", S::Fen, 0.005},
        {"", S::Yuan, 0.0},           {"12a", S::Yuan, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact comparison: each result must equal its double literal with no tolerance.
        EXPECT_EQ(CAcctBookImport::Amount(QString::fromUtf8(c.text), c.unit),
                  c.expected); // exact, no tolerance
    }
    // FieldOf trims the heading, accepts full-width parentheses and ignores a unit suffix. A
    // heading it does not know maps to None.
    EXPECT_EQ(CAcctBookImport::FieldOf("借方(单位:元)"), S::Debit);
    EXPECT_EQ(CAcctBookImport::FieldOf("借方(原币)"), S::FDebit);
    EXPECT_EQ(CAcctBookImport::FieldOf(" 贷方（本币） "), S::LCredit);
    EXPECT_EQ(CAcctBookImport::FieldOf("借贷方向:“收”为借其它为贷"), S::Direction);
    EXPECT_EQ(CAcctBookImport::FieldOf("日期--年月日:YYYYMMDD"), S::DateYmd);
    EXPECT_EQ(CAcctBookImport::FieldOf("备注"), S::None);
}

class AcctBookImportDb : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        if (IsSkipped())
            return;
        m_acct = Acct("工行");
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_acct));
        m_prompt.Clear();
    }
    AcctBookImportStruct Job(const QList<Row>& rows, int unit = AcctBookImportStruct::Yuan) {
        AcctBookImportStruct job;
        job.acctId = m_acct;
        job.rows = rows;
        job.unit = unit;
        return job;
    }
    // Only the first line of each question is kept, so the tests compare just the headline of a
    // message that has more lines.
    QStringList Questions() const {
        QStringList out;
        for (const auto& e : m_prompt.Entries())
            if (e.kind == CScriptedPrompt::Entry::Question)
                out << e.text.section('\n', 0, 0);
        return out;
    }
    int Count() { return Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"); }
    int m_acct = 0;
};

// The direction column makes 借 a debit and anything else a credit. Below the headings come a good
// row, an impossible date, a date before the 2026-01-01 setup date, an empty row, a slash date
// with cashier number 7, and a zero amount.
const QList<Row> kMixed{
    {"日期", "摘要", "借贷方向:“借”为借其它为贷", "金额", "结算方式", "出纳编号"},
    {"2026-03-05", "收款", "借", "0.07", "转账支票", ""},
    {"2026-13-45", "坏日期", "借", "1", "", ""},
    {"2025-12-01", "建账前", "借", "1", "", ""},
    {"", "", "", "", "", ""},
    {"2026/3/6", "付款", "贷", "0.0123", "", "7"},
    {"20260307", "零", "借", "0", "", ""},
};

// Three bad rows are answered Ok. The empty row raises no question and is not imported, so 2 rows
// are stored.
TEST_F(AcctBookImportDb, BadRowsAreAskedInRowOrderAndSkipped) {
    for (int k = 0; k < 3; ++k)
        m_prompt.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(CAcctBookImport(Ctx()).Run(Job(kMixed, AcctBookImportStruct::WanYuan)), 2);
    EXPECT_EQ(Questions(), (QStringList{"日期格式错误。",
                                        "日期范围错误，此日期[2025-12-01]应该大于等于建账日期[2026-01-01]。",
                                        "金额错误，不能全为零。"}));
    EXPECT_EQ(LastMessage(), "导入完成! 共导入数据 2 条!");
    AcctBookStruct first, second;
    CAcctBookInfo book(&Conn());
    const int id1 = Conn().QueryLong("SELECT MIN(ID) FROM CN_AcctBook"),
              id2 = Conn().QueryLong("SELECT MAX(ID) FROM CN_AcctBook");
    ASSERT_TRUE(book.Load(id1, first));
    ASSERT_TRUE(book.Load(id2, second));
    // In WanYuan, 0.07 becomes a debit of 700 and 0.0123 a credit of 123. The first row, with no
    // cashier number, is numbered 1, and the second keeps its 7.
    EXPECT_EQ(first.debit, 700.0);
    EXPECT_EQ(first.cashNum, 1);
    EXPECT_EQ(first.period, 3);
    EXPECT_EQ(first.sourceType, AcctBookStruct::Import);
    EXPECT_EQ(first.settleTypeId,
              Conn().QueryLong("SELECT ID FROM CN_SettleMode WHERE SettleModeName='转账支票'"));
    EXPECT_EQ(second.credit, 123.0);
    EXPECT_EQ(second.cashNum, 7);
}

TEST_F(AcctBookImportDb, AStopImportsNothing) {
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // The first bad row is skipped and the second stops the run, so even the good row read before
    // it is not kept.
    m_prompt.QueueAnswer(PromptAnswer::Cancel); // stop at the second bad row
    EXPECT_EQ(CAcctBookImport(Ctx()).Run(Job(kMixed)), -1);
    EXPECT_EQ(Questions().size(), 2);
    EXPECT_EQ(Count(), 0);
}

// The year comes from nowhere in these rows; month and day arrive in separate columns. 收-0005 sets
// word 收 with number 5, while a bare 收 gets number 1. Month 13, the unknown word 付 and a row with
// both debit and credit are each refused.
TEST_F(AcctBookImportDb, MonthAndDayColumnsSidesAndCategoryWords) {
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("IsUseCashWord", 1));
    CashWordStruct w{0, "收", "收款", {}};
    ASSERT_TRUE(CCashWordInfo(&Conn()).Save(w));
    const QList<Row> rows{
        {"日期-月", "日期-日", "出纳编号", "借方", "贷方"},
        {"2", "3", "收-0005", "10", ""},
        {"2", "4", "收", "", "5"},
        {"13", "1", "收", "1", ""},
        {"2", "5", "付", "1", ""},
        {"2", "6", "收", "3", "4"},
    };
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(CAcctBookImport(Ctx()).Run(Job(rows)), 2);
    EXPECT_EQ(Questions(),
              (QStringList{"月份错误，月份必须在1到12之间。", "出纳类别字错误，[付]不是有效的出纳类别字。",
                           "金额错误，不能全不为零。"}));
    EXPECT_EQ(Conn().QueryLong("SELECT CSNCashID FROM CN_AcctBook WHERE Credit=5"), 1);
    EXPECT_EQ(Conn().QueryLong("SELECT CSNCashID FROM CN_AcctBook WHERE Debit=10"), 5);
}

} // namespace
