/*
 * Tests CFormex, the control that holds a CBillDocument and exposes its parts by integer id. The
 * fixture loads a fresh transfer-cheque sample before each test. Ids come from FindPartByName,
 * which gives a positive id when found and zero or less otherwise. Unknown ids make getters return
 * -1 or setters return false. Setters that refuse a value keep the old one and put the reason in
 * LastError. BeginPartEnum and NextPart walk the parts with state kept in the control, while
 * PartIds gives the same order without that state. Rects and sizes take a unit argument: 0 is
 * tenths of a millimetre, and 1 is screen pixels at the current zoom.
 */
#include "billform/Formex.h"
#include "QtPrinters.h"
#include "SampleBills.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

class FormexTest : public ::testing::Test {
protected:
    void SetUp() override { formex.SetDocument(SampleBills::TransferCheque()); }
    // Gives zero or less when no part has this name.
    int Id(const char* name) const { return formex.FindPartByName(QString::fromUtf8(name)); }
    BillRect Rect(int id) const {
        BillRect r;
        // A failed lookup fails the test through EXPECT but still returns a default BillRect.
        EXPECT_TRUE(formex.GetPartRect(id, 0, &r.left, &r.top, &r.right, &r.bottom));
        return r;
    }
    CFormex formex;
};

TEST_F(FormexTest, EnumerationVisitsEveryPartOnceInOrder) {
    QList<int> ids;
    ASSERT_TRUE(formex.BeginPartEnum());
    int id = 0;
    bool more = true;
    // NextPart tells whether more parts follow the one it returns, so the loop also stores the id
    // from its final false call. That makes 20 ids for 20 parts.
    while (more) {
        more = formex.NextPart(&id);
        ids << id;
    }
    ASSERT_EQ(ids.size(), 20);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], formex.Document().Parts()[i].Id());
    // Once the walk has ended, further calls keep returning false.
    EXPECT_FALSE(formex.NextPart(&id));

    ASSERT_TRUE(formex.BeginPartEnumOfType(PartLabel));
    QStringList labels;
    // Begin returns true only when at least one part of the type exists, so do-while reads at
    // least one.
    do {
        more = formex.NextPart(&id);
        EXPECT_EQ(formex.GetPartType(id), PartLabel);
        labels << formex.GetPartName(id);
    } while (more);
    EXPECT_EQ(labels.size(), 8);
    EXPECT_FALSE(formex.BeginPartEnumOfType(PartSpacedBox));

    // PartIds walks the same order, without NextPart's state.
    EXPECT_EQ(formex.PartIds(), ids);
    EXPECT_EQ(formex.PartIds(PartLabel).size(), 8);
    EXPECT_TRUE(formex.PartIds(PartSpacedBox).isEmpty());
    // An empty document has nothing to walk, and Begin reports that with false.
    formex.SetDocument(CBillDocument());
    EXPECT_FALSE(formex.BeginPartEnum());
    EXPECT_TRUE(formex.PartIds().isEmpty());
}

TEST_F(FormexTest, PartsByNameRectsAndValues) {
    EXPECT_LE(formex.FindPartByName(QStringLiteral("没有这个部件")), 0);
    const int payee = Id("收款人");
    ASSERT_GT(payee, 0);
    EXPECT_EQ(formex.GetPartType(payee), PartEdit);
    // An unknown id gives type -1 instead of failing.
    EXPECT_EQ(formex.GetPartType(9999), -1);
    EXPECT_EQ(Rect(payee), (BillRect{300, 220, 1200, 300}));
    EXPECT_TRUE(formex.SetPartRect(payee, 0, 310, 230, 1210, 320));
    EXPECT_EQ(Rect(payee), (BillRect{310, 230, 1210, 320}));
    EXPECT_FALSE(formex.SetPartRect(9999, 0, 0, 0, 1, 1));

    QSignalSpy changed(&formex, &CFormex::PartValueChanged);
    // The words take the amount through their formula: both parts report the change.
    EXPECT_TRUE(formex.SetPartText(Id("金额"), "1409.5"));
    EXPECT_EQ(changed.count(), 2);
    // The words part stores the raw amount. Its display text is the capital form chosen by its
    // amount-convert setting, 1.
    EXPECT_EQ(formex.GetPartText(Id("金额大写")), "1409.5");
    EXPECT_EQ(formex.GetPartDisplayText(Id("金额大写")), QStringLiteral("壹仟肆佰零玖元伍角"));
    EXPECT_EQ(formex.GetAmountConvert(Id("金额大写")), 1);
    EXPECT_FALSE(formex.SetPartText(Id("外框"), "x")); // rectangles carry no value
    // The currency sign and grouping comma are stripped when parsing, and GetPartValue gives the
    // number.
    EXPECT_TRUE(formex.SetPartText(Id("金额"), QStringLiteral("¥1,234.50")));
    EXPECT_DOUBLE_EQ(formex.GetPartValue(Id("金额")), 1234.5);

    EXPECT_EQ(formex.GetEditInputMode(Id("出票人账号")), 2);
    // -1 is returned where the part has no input mode to report.
    EXPECT_EQ(formex.GetEditInputMode(Id("用途")), -1);
    EXPECT_TRUE(formex.GetPartRequired(payee));
    EXPECT_TRUE(formex.GetPartCompareDb(Id("出票人账号")));
    EXPECT_TRUE(formex.GetPartAutoNumber(Id("票据号码")));
    EXPECT_TRUE(formex.SetPartReadOnly(payee, true));
    EXPECT_TRUE(formex.GetPartReadOnly(payee));
    EXPECT_TRUE(formex.SetPartProperty(payee, "systemValue", 13));
    EXPECT_EQ(formex.GetPartSystemValue(payee), 13);
    // systemValue takes only the kinds in its choice list, so 13 is accepted and 4 is refused.
    EXPECT_FALSE(formex.SetPartProperty(payee, "systemValue", 4)); // only the listed kinds
    EXPECT_TRUE(formex.SetPartProperty(payee, "defaultText", QStringLiteral("某公司")));
    EXPECT_EQ(formex.GetPartDefaultText(payee), QStringLiteral("某公司"));

    const int use = Id("用途");
    EXPECT_EQ(formex.GetPartGroupName(use), QStringLiteral("用途"));
    EXPECT_EQ(formex.GetPartBaseField(use), QStringLiteral("名称"));
    EXPECT_TRUE(formex.ClearPartItems(use));
    EXPECT_TRUE(formex.AddPartItem(use, "A"));
    EXPECT_TRUE(formex.AddPartItem(use, "B"));
    EXPECT_EQ(formex.GetPartItems(use), QStringList({"A", "B"}));
    // The payee part takes no item list, so AddPartItem refuses it.
    EXPECT_FALSE(formex.AddPartItem(payee, "A"));

    EXPECT_TRUE(formex.SetPartProperty(payee, "subTableName", "明细"));
    EXPECT_TRUE(formex.SetPartProperty(payee, "subTableRowNum", 2));
    EXPECT_TRUE(formex.SetPartProperty(payee, "subTableColName", "户名"));
    EXPECT_EQ(formex.GetSubTableName(payee), QStringLiteral("明细"));
    EXPECT_EQ(formex.GetSubTableRowNum(payee), 2);
    EXPECT_EQ(formex.GetSubTableColName(payee), QStringLiteral("户名"));
    EXPECT_FALSE(formex.SetPartProperty(Id("标题"), "subTableName", "x")); // labels carry no data
}

TEST_F(FormexTest, BillHeaderUnitsAndMoves) {
    formex.SetBillID("{X}");
    formex.SetBillName(QStringLiteral("新名"));
    EXPECT_EQ(formex.GetBillID(), "{X}");
    EXPECT_EQ(formex.BillName(), QStringLiteral("新名"));
    // Unit 0 is tenths of a millimetre, so 2250 is 225 mm.
    formex.SetBillWidth(2250, 0);
    EXPECT_EQ(formex.GetBillWidth(0), 2250);
    formex.SetZoom(2.0);
    const int px = formex.GetBillWidth(1);
    // Unit 1 is screen pixels: 2250 / 254 inches x logical dpi x zoom, rounded. At 96 dpi and zoom
    // 2 that is 1700.8, giving 1701.
    EXPECT_EQ(px, std::lround(2250 / 254.0 * QGuiApplication::primaryScreen()->logicalDotsPerInch() * 2.0));
    formex.SetBillHeight(px, 1); // screen pixels back to 0.1 mm at the same zoom
    // Converting pixels back loses up to about one pixel to rounding, so a difference of 2 is
    // allowed.
    EXPECT_NEAR(formex.GetBillHeight(0), 2250, 2);
    formex.SetBillWidth(0, 0); // refused
    EXPECT_EQ(formex.GetBillWidth(0), 2250);

    const int payee = Id("收款人");
    // Positive moves go left and up. 40 and 80 take 100 and 200 off the payee's coordinates, from
    // 300,220 to 200,20.
    formex.MoveBill(40, 80); // 1 cm left, 2 cm up
    EXPECT_EQ(Rect(payee), (BillRect{200, 20, 1100, 100}));

    formex.SetToolMode(4);
    EXPECT_EQ(formex.GetToolMode(), 4);
    formex.SetInsertType(PartDate);
    EXPECT_EQ(formex.GetInsertType(), PartDate);
    // Insert type -1 clears the pending insertion.
    formex.SetInsertType(-1);
    EXPECT_EQ(formex.GetInsertType(), -1);
    QSignalSpy ending(&formex, &CFormex::EditEnding);
    formex.EndEdit();
    EXPECT_EQ(ending.count(), 1);
}

TEST_F(FormexTest, ArrangeAgainstTheFirstSelectedPart) {
    formex.SetDocument(CBillDocument());
    // Three parts of different sizes. The first one selected, a, is the reference that every mode
    // arranges against.
    const int a = formex.AddPart(PartEdit, 100, 100, 300, 150);
    const int b = formex.AddPart(PartEdit, 420, 180, 500, 260);
    const int c = formex.AddPart(PartEdit, 900, 130, 1000, 170);
    formex.SetSelection({a});
    // Arranging needs at least two selected parts.
    EXPECT_FALSE(formex.Arrange(1)); // needs two parts
    formex.SetSelection({a, b, c});
    struct Case {
        int mode;
        BillRect a, b, c;
    } cases[] = {
        {1, {100, 100, 300, 150}, {100, 180, 180, 260}, {100, 130, 200, 170}},
        {2, {100, 100, 300, 150}, {220, 180, 300, 260}, {200, 130, 300, 170}},
        {3, {100, 100, 300, 150}, {420, 100, 500, 180}, {900, 100, 1000, 140}},
        {4, {100, 100, 300, 150}, {420, 70, 500, 150}, {900, 110, 1000, 150}},
        {9, {100, 100, 300, 150}, {420, 180, 620, 260}, {900, 130, 1100, 170}},
        {10, {100, 100, 300, 150}, {420, 180, 500, 230}, {900, 130, 1000, 180}},
        {11, {100, 100, 300, 150}, {420, 180, 620, 230}, {900, 130, 1100, 180}},
        // Equal gaps between neighbours, outermost kept: used 380 of 900, gaps of 260.
        {7, {100, 100, 300, 150}, {560, 180, 640, 260}, {900, 130, 1000, 170}},
        // Overlapping in height (170 used of 160): the gaps become -5.
        {8, {100, 100, 300, 150}, {420, 180, 500, 260}, {900, 145, 1000, 185}},
    };
    // Each case starts again from this snapshot, so the modes do not build on one another.
    const CBillDocument start = formex.Document();
    for (const Case& k : cases) {
        formex.SetDocument(start);
        formex.SetSelection({a, b, c});
        ASSERT_TRUE(formex.Arrange(k.mode)) << k.mode;
        EXPECT_EQ(Rect(a), k.a) << k.mode;
        EXPECT_EQ(Rect(b), k.b) << k.mode;
        EXPECT_EQ(Rect(c), k.c) << k.mode;
    }
    formex.SetSelection({a, b, c});
    // Mode 5 is refused even with three parts selected.
    EXPECT_FALSE(formex.Arrange(5));
}

TEST_F(FormexTest, DesignerEditsAndFileRoundTrip) {
    // Corners in either order are sorted, so the stored rect always has left at most right and top
    // at most bottom.
    const int id = formex.AddPart(PartSpacedBox, 500, 500, 100, 400); // corners in any order
    EXPECT_EQ(Rect(id), (BillRect{100, 400, 500, 500}));
    EXPECT_EQ(formex.GetSpacedBoxFlag(id), 0);
    EXPECT_TRUE(formex.SetPartProperty(id, "boxType", 1));
    EXPECT_EQ(formex.GetSpacedBoxFlag(id), 1);
    // A name already used by another part or a blank name is refused, and the part keeps its old
    // name.
    EXPECT_FALSE(formex.SetPartName(id, QStringLiteral("收款人"))); // taken
    EXPECT_FALSE(formex.SetPartName(id, " "));
    EXPECT_TRUE(formex.SetPartName(id, QStringLiteral("间隔")));
    EXPECT_TRUE(formex.SetPartLocked(id, true));
    // Document() gives a value the control can take back, so SetDocument with a snapshot restores
    // the deleted part.
    const CBillDocument snapshot = formex.Document();
    EXPECT_TRUE(formex.DeletePart(Id("收款人")));
    EXPECT_LE(Id("收款人"), 0);
    formex.SetDocument(snapshot); // undo by snapshot
    EXPECT_GT(Id("收款人"), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("t.che");
    ASSERT_TRUE(formex.SaveToFile(path, false));
    CFormex other;
    ASSERT_TRUE(other.LoadFromFile(path)) << other.LastError().toStdString();
    // The saved file loads into a document equal to the one in memory, including the locked flag.
    EXPECT_TRUE(other.Document() == formex.Document());
    EXPECT_TRUE(other.GetPartLocked(other.FindPartByName(QStringLiteral("间隔"))));
    // Saving into a directory that does not exist fails and leaves a reason in LastError.
    EXPECT_FALSE(formex.SaveToFile(dir.filePath("missing/t.che")));
    EXPECT_FALSE(formex.LastError().isEmpty());
}

// The rename rules hold for every caller of the control, not only the designer's grid.
TEST_F(FormexTest, PartNamesFollowTheRenameRules) {
    const int id = Id("用途");
    // Gives the payee a sub-table column name, so a part name that clashes with that column can be
    // tested.
    ASSERT_TRUE(formex.SetPartProperty(Id("收款人"), "subTableColName", QStringLiteral("列甲")));
    const struct {
        const char* name;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"", "必须键入部件名。"},
        {"收款人", "指定部件与现有部件重名，请指定另一部件名。"},
        {"列甲", "指定部件与现有部件的子表列名重名，请指定另一部件名。"},
        {"2026", "部件名称不能全为数字，请指定另一部件名。"},
        {"２０２６", "部件名称不能全为数字，请指定另一部件名。"},
        {"单价+运费", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"金额(元)", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"金额（元）", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"a-b", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"x*y", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"1/2", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"用途_2", ""},
        {"第2行", ""},
    };
    // The cases run in order on the same part. Accepted names rename it, and each refusal must
    // leave the name from the step before.
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // An empty refusal string marks a name that must be accepted.
        const bool accepted = *c.refusal == '\0';
        EXPECT_EQ(formex.SetPartName(id, name), accepted) << c.name;
        if (!accepted) {
            EXPECT_EQ(formex.LastError(), QString::fromUtf8(c.refusal)) << c.name;
            EXPECT_NE(formex.GetPartName(id), name) << c.name;
        } else {
            EXPECT_EQ(formex.GetPartName(id), name) << c.name;
        }
    }
}

// Inserting and moving keep the bounds the loader checks, so a saved template always loads again.
TEST_F(FormexTest, AddPartAndMoveBillKeepTheLoadersBounds) {
    // The loader's bound is 100000 tenths of a millimetre, that is 10 m, in either direction.
    constexpr int kMax = 100000;
    // A part past the bound on either side is refused with id 0.
    EXPECT_EQ(formex.AddPart(PartEdit, 0, 0, kMax + 1, 100), 0);
    EXPECT_EQ(formex.AddPart(PartEdit, -kMax - 1, 0, 0, 100), 0);
    // A part ending exactly on the bound is accepted.
    const int edge = formex.AddPart(PartEdit, kMax - 100, 0, kMax, 100);
    EXPECT_GT(edge, 0);
    const CBillDocument before = formex.Document();
    // Moving right by 1 cm would carry the edge part to 100100, so the whole move is refused and
    // no part shifts.
    EXPECT_FALSE(formex.MoveBill(-40, 0)); // 1 cm right would carry the edge part past 10 m
    EXPECT_TRUE(formex.Document() == before);
    // A move of INT_MAX is refused instead of overflowing the coordinates.
    EXPECT_FALSE(formex.MoveBill(INT_MAX, 0));
    EXPECT_TRUE(formex.MoveBill(40, 0)); // 1 cm left is fine
    QTemporaryDir dir;
    ASSERT_TRUE(formex.SaveToFile(dir.filePath("edge.che")));
    CFormex other;
    // After the permitted move every part is still within bounds, so the saved file loads.
    EXPECT_TRUE(other.LoadFromFile(dir.filePath("edge.che"))) << other.LastError().toStdString();
}

// A check box inserted in the designer shows its "默认状态" until it is ticked or cleared.
TEST_F(FormexTest, InsertedCheckBoxFollowsItsDefaultState) {
    const int box = formex.AddPart(PartCheckBox, 100, 600, 200, 700);
    // A new check box holds "0" until its checked property or a text value changes it.
    EXPECT_EQ(formex.GetPartText(box), "0");
    ASSERT_TRUE(formex.SetPartProperty(box, "checked", true));
    EXPECT_EQ(formex.GetPartText(box), "1");
    ASSERT_TRUE(formex.SetPartText(box, "0"));
    EXPECT_EQ(formex.GetPartText(box), "0");
    // A check box takes only "0" or "1", so "yes" is refused.
    EXPECT_FALSE(formex.SetPartText(box, "yes"));
}

// Values are parsed as the part reads them; what it cannot hold is refused with its reason, never changed.
TEST_F(FormexTest, ValuesAreParsedNotFiltered) {
    const int amount = Id("金额"), date = Id("出票日期"), payee = Id("收款人");
    // An edit part with inputMode 1 and 2 decimals: unlike the amount it accepts negatives, but it
    // keeps the limit on decimals.
    const int edit = formex.AddPart(PartEdit, 100, 600, 900, 700);
    ASSERT_TRUE(formex.SetPartProperty(edit, "inputMode", 1));
    ASSERT_TRUE(formex.SetPartProperty(edit, "decimals", 2));
    const struct {
        int part;
        const char* given;
        const char* stored;  // when accepted
        const char* refusal; // part of the reason when refused
    } cases[] = {
        {amount, "1409.50", "1409.50", nullptr},
        {amount, "¥1,409.5", "1409.5", nullptr},
        {amount, " ￥ 12 345.60 ", "12345.60", nullptr},
        {amount, "１２３。４", "123.4", nullptr},
        {amount, "1234.500", "1234.500", nullptr},
        {amount, "abc", nullptr, "不是有效的金额"},
        {amount, "1e5", nullptr, "不是有效的金额"},
        {amount, "1,2", nullptr, "不是有效的金额"},
        {amount, "1.2.3", nullptr, "不是有效的金额"},
        {amount, "-5", nullptr, "金额不能为负数"},
        {amount, "1234.567", nullptr, "小数位数不能超过2位"},
        {edit, "-5", "-5", nullptr},
        {edit, "0.125", nullptr, "小数位数不能超过2位"},
        {date, "2026-10-20", "2026-10-20", nullptr},
        {date, "20261020", "2026-10-20", nullptr},
        {date, "2026年1月5日", "2026-01-05", nullptr},
        {date, "2026-13-45", nullptr, "不是有效的日期"},
        {date, "20260231", nullptr, "不是有效的日期"},
        {date, "明天", nullptr, "不是有效的日期"},
        {date, "", "", nullptr}, // clearing a date
        {payee, "1e5 公司", "1e5 公司", nullptr},
    };
    for (const auto& c : cases) {
        // The text is recorded first, so a refusal can be checked to leave the stored value
        // untouched.
        const QString before = formex.GetPartText(c.part);
        const bool accepted = c.refusal == nullptr;
        EXPECT_EQ(formex.SetPartText(c.part, QString::fromUtf8(c.given)), accepted) << c.given;
        if (accepted) {
            EXPECT_EQ(formex.GetPartText(c.part), QString::fromUtf8(c.stored)) << c.given;
        } else {
            EXPECT_EQ(formex.GetPartText(c.part), before) << c.given;
            EXPECT_TRUE(formex.LastError().contains(QString::fromUtf8(c.refusal))) << c.given;
        }
    }
}

// Two parts never share a sub-table cell, and a column is never named like a part: the control refuses
// such a property and keeps the old value.
TEST_F(FormexTest, SubTableCellsStayUnique) {
    // first is placed at row 1 of column 品名 in table 明细. The steps then try to give second the
    // same cell.
    const int first = Id("付款行名称"), second = Id("出票人账号");
    ASSERT_TRUE(formex.SetPartProperty(first, "subTableName", QStringLiteral("明细")));
    ASSERT_TRUE(formex.SetPartProperty(first, "subTableColName", QStringLiteral("品名")));
    ASSERT_TRUE(formex.SetPartProperty(first, "subTableRowNum", 1));
    const struct {
        const char* key;
        QVariant value;
        const char* refusal; // nullptr: accepted
    } steps[] = {
        {"subTableName", QStringLiteral("明细"), nullptr},
        {"subTableColName", QStringLiteral("品名"), nullptr},
        {"subTableRowNum", 1, "两个控件不能重复"},
        {"subTableRowNum", 2, nullptr},
        {"subTableColName", QStringLiteral("收款人"), "列号与现有部件名重复！"},
        {"subTableRowNum", 1, "两个控件不能重复"},
    };
    for (const auto& step : steps) {
        // The value before each step is kept, so a refused step can be checked to leave it
        // unchanged.
        const QVariant before = formex.GetPartProperty(second, step.key);
        EXPECT_EQ(formex.SetPartProperty(second, step.key, step.value), !step.refusal)
            << step.key << "=" << step.value.toString().toStdString();
        if (step.refusal) {
            EXPECT_EQ(formex.LastError(), QString::fromUtf8(step.refusal));
            EXPECT_EQ(formex.GetPartProperty(second, step.key), before) << step.key;
        }
    }
    // Rows 1 and 2 of 明细/品名 are taken by first and second, so the next free row is 3.
    EXPECT_EQ(formex.FreeSubTableRow(QStringLiteral("明细"), QStringLiteral("品名")), 3);
}

} // namespace
