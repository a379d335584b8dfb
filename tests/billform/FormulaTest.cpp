/*
 * Tests the formula parser and evaluator on their own, then through CFormex, where a part's
 * "formula" property makes that part computed. CFormula::Parse returns an empty optional and fills
 * an error string on bad syntax. Evaluate takes a lookup from name to text and returns a status
 * with an exact decimal result. The fixture builds one document of named parts, and the tests set
 * formulas, type into the source parts and read the computed parts back. CheckFormulas and
 * SaveToFile must both refuse a formula that cannot be computed, with the same message.
 */
#include "billform/Formula.h"
#include "billform/Formex.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// QHash::value gives an empty string for any name missing from this table, so an unknown name
// reads like "空". The table also holds a name with a blank, a name with a digit, and a price
// written with ¥ and a thousands separator.
const QHash<QString, QString> kValues = {{"金额", "1409.50"}, {"数量", "3"},  {"单价", "¥1,234.56"},
                                         {"零", "0"},         {"空", ""},     {"摘要", "货款"},
                                         {"收款 单位", "7"},  {"票号2", "12"}};

// value is empty whenever status is not Ok.
struct EvalCase {
    const char* formula;
    CFormula::Status status;
    const char* value;
};

TEST(Formula, EvaluatesExactly) {
    // A bare reference keeps the text as it stands ("1409.50"), while any arithmetic writes the
    // number in short form ("1409.5"). Thirds are written to 20 decimals with the last digit
    // rounded, so 2/3 ends in 7. Unary minus binds before addition: -1409.50+1 gives -1408.5.
    const EvalCase cases[] = {
        {"金额", CFormula::Ok, "1409.50"}, // a reference copies the value as it stands
        {"摘要", CFormula::Ok, "货款"},
        {" 金额 ", CFormula::Ok, "1409.50"},
        {"金额*1", CFormula::Ok, "1409.5"},
        {"0.1+0.2", CFormula::Ok, "0.3"}, // no binary fractions
        {"1.10-1.1", CFormula::Ok, "0"},
        {"单价*数量", CFormula::Ok, "3703.68"}, // ¥ and thousands separators read as a cashier types them
        {"1+2*3", CFormula::Ok, "7"},
        {"(1+2)*3", CFormula::Ok, "9"},
        {"10-4-3", CFormula::Ok, "3"}, // left to right
        {"100/8/5", CFormula::Ok, "2.5"},
        {"-金额+1", CFormula::Ok, "-1408.5"},
        {"--2", CFormula::Ok, "2"},
        {"1/3", CFormula::Ok, "0.33333333333333333333"},
        {"2/3", CFormula::Ok, "0.66666666666666666667"},
        {"1/3*3", CFormula::Ok, "1"}, // exact until written out
        {"99999999999999999999*99999999999999999999", CFormula::Ok,
         "9999999999999999999800000000000000000001"},
        {"收款 单位+票号2", CFormula::Ok, "19"}, // blanks inside a name, digits in a name
        {".5+1.", CFormula::Ok, "1.5"},
        {"金额/零", CFormula::DivisionByZero, ""},
        {"金额+空", CFormula::Empty, ""},
        {"金额+摘要", CFormula::NotANumber, ""},
        {"", CFormula::Empty, ""},
    };
    for (const EvalCase& c : cases) {
        QString error;
        // Every case here must parse, and a failure prints the parser's own message.
        const std::optional<CFormula> f = CFormula::Parse(QString::fromUtf8(c.formula), &error);
        ASSERT_TRUE(f) << c.formula << ": " << error.toStdString();
        const CFormula::Result r = f->Evaluate([](const QString& name) { return kValues.value(name); });
        EXPECT_EQ(r.status, c.status) << c.formula;
        EXPECT_EQ(r.value, QString::fromUtf8(c.value)) << c.formula;
    }
}

TEST(Formula, SyntaxErrorsAndNames) {
    // A name followed directly by a parenthesis, with no operator between them, is rejected like
    // the other malformed forms.
    for (const char* bad : {"金额+", "*2", "(1+2", "1+2)", "()", "金额 (2)", "1+*2"}) {
        QString error;
        EXPECT_FALSE(CFormula::Parse(QString::fromUtf8(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    // Nesting deeper than kMaxDepth is refused, both for parentheses and for a chain of unary
    // minus signs; Parse is called here without an error string.
    EXPECT_FALSE(
        CFormula::Parse(QString(CFormula::kMaxDepth + 5, '(') + "1" + QString(CFormula::kMaxDepth + 5, ')')));
    EXPECT_FALSE(CFormula::Parse(QString(CFormula::kMaxDepth + 5, '-') + "1"));

    const auto f = CFormula::Parse(QStringLiteral("(金额 + 运费) * 数量 - 金额 / 2"));
    ASSERT_TRUE(f);
    // Names lists each name once, in order of first use, so the second 金额 adds nothing.
    EXPECT_EQ(f->Names(), QStringList({"金额", "运费", "数量"}));
    EXPECT_FALSE(f->IsReference());
    EXPECT_TRUE(CFormula::Parse(QStringLiteral("金额"))->IsReference());
    // Only a divisor that folds to zero from constants alone counts, such as (2-2). Dividing by a
    // name, or a zero numerator, is not flagged.
    for (const char* zero : {"金额/0", "金额/(2-2)", "(1/0)+金额"})
        EXPECT_TRUE(CFormula::Parse(QString::fromUtf8(zero))->DividesByConstantZero()) << zero;
    for (const char* fine : {"金额/数量", "金额/(2-1)", "0/2"})
        EXPECT_FALSE(CFormula::Parse(QString::fromUtf8(fine))->DividesByConstantZero()) << fine;
}

class FormexFormulaTest : public ::testing::Test {
protected:
    // Parts are numbered from 1 in the order they are added, which is why Part(1) is 单价, Part(4)
    // is 大写 and Part(6) is 日期大写.
    void SetUp() override {
        CBillDocument d;
        d.AddPart(PartEdit, {0, 0, 500, 100}, QStringLiteral("单价"));
        d.Part(1)->SetValue("inputMode", 1);
        d.Part(1)->SetValue("decimals", 3); // a unit price to the tenth of a fen
        d.AddPart(PartEdit, {0, 100, 500, 200}, QStringLiteral("数量"));
        d.AddPart(PartAmountDetail, {0, 200, 500, 300}, QStringLiteral("金额"));
        d.AddPart(PartEdit, {0, 300, 500, 400}, QStringLiteral("大写"));
        d.Part(4)->SetValue("amountConvert", 1);
        d.AddPart(PartDate, {0, 400, 500, 500}, QStringLiteral("日期"));
        d.AddPart(PartDate, {0, 500, 500, 600}, QStringLiteral("日期大写"));
        d.Part(6)->SetValue("dateFormat", 12);
        d.AddPart(PartLabel, {0, 600, 500, 700}, QStringLiteral("标题"));
        formex.SetDocument(d);
    }
    int Id(const char* name) const { return formex.FindPartByName(QString::fromUtf8(name)); }
    void SetFormula(const char* part, const char* formula) {
        // An ASSERT failure here returns only from this helper, so the calling test carries on.
        ASSERT_TRUE(formex.SetPartProperty(Id(part), "formula", QString::fromUtf8(formula))) << part;
    }
    // Expects the check to fail and returns its message, which the save test compares with
    // LastError.
    QString SaveError() {
        QString error;
        EXPECT_FALSE(formex.CheckFormulas(&error));
        return error;
    }
    CFormex formex;
};

TEST_F(FormexFormulaTest, ComputedPartsFollowWhatTheyRead) {
    SetFormula("金额", "单价*数量");
    SetFormula("大写", "金额");
    SetFormula("日期大写", "日期");
    EXPECT_TRUE(formex.IsPartComputed(Id("金额")));
    EXPECT_FALSE(formex.IsPartComputed(Id("单价")));

    // 1409.505 × 2 = 2819.010, stored to the fen as 2819.01, and 大写, which reads 金额, writes
    // exactly that amount in words.
    formex.SetPartText(Id("单价"), QStringLiteral("1409.505"));
    formex.SetPartText(Id("数量"), QStringLiteral("2"));
    // 2819.01 rounded to the fen for the amount cells, then the words of exactly that amount.
    EXPECT_EQ(formex.GetPartText(Id("金额")), "2819.01");
    EXPECT_EQ(formex.GetPartDisplayText(Id("大写")), "贰仟捌佰壹拾玖元零壹分");
    // An empty source makes both computed parts empty, not zero.
    formex.SetPartText(Id("数量"), QString());
    EXPECT_EQ(formex.GetPartText(Id("金额")), "");
    EXPECT_EQ(formex.GetPartText(Id("大写")), "");

    formex.SetPartText(Id("日期"), QStringLiteral("2026-10-20"));
    EXPECT_EQ(formex.GetPartDisplayText(Id("日期大写")), "贰零贰陆年零壹拾月零贰拾日");
    // A value set by program on a computed part does not stick: the formula holds.
    formex.SetPartText(Id("日期大写"), QStringLiteral("2000-01-01"));
    // The stored text follows its source 日期 as an ISO date, while the display text above is the
    // formatted form.
    EXPECT_EQ(formex.GetPartText(Id("日期大写")), "2026-10-20");
    EXPECT_TRUE(formex.CheckFormulas(nullptr));
}

TEST_F(FormexFormulaTest, SavingRefusesFormulasThatCannotBeComputed) {
    const struct {
        const char* part;
        const char* formula;
        const char* message;
    } cases[] = {
        {"金额", "单价*件数", "部件“金额”的公式引用了不存在的部件“件数”。"},
        {"金额", "单价/(2-2)", "部件“金额”的公式除数为零。"},
        {"金额", "单价/0", "部件“金额”的公式除数为零。"},
        {"金额", "单价+标题", "部件“金额”的公式引用的部件“标题”没有值。"},
        {"金额", "单价*(数量", "部件“金额”的公式有误：括号不配对。"},
        {"金额", "金额+1", "部件“金额”的公式循环引用。"},
    };
    for (const auto& c : cases) {
        // SetUp is called again so that each case starts from a fresh document without earlier
        // formulas.
        SetUp();
        SetFormula(c.part, c.formula);
        EXPECT_EQ(SaveError(), QString::fromUtf8(c.message)) << c.formula;
        EXPECT_FALSE(formex.SaveToFile(QStringLiteral("/nonexistent/never-written.che")));
        EXPECT_EQ(formex.LastError(), QString::fromUtf8(c.message));
    }
    SetUp();
    // A two-part cycle, 金额 ↔ 大写, is refused at save time. The test expects 金额 not to be reported
    // as computed once the cycle closes.
    SetFormula("金额", "大写");
    SetFormula("大写", "金额");
    EXPECT_TRUE(SaveError().contains("循环引用"));
    EXPECT_FALSE(formex.IsPartComputed(Id("金额")));
}
} // namespace
