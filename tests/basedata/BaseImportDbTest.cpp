/*
 * Tests CSV import of base data through CBaseImport::ImportCsv and the CBaseCsv parser. The header
 * names fields by caption, and a 类别 column gives a category path split on / or \, with categories
 * made along it. Each data row is added, skipped as a duplicate, or refused with a numbered
 * message, and the result counts all three. A header that does not fit refuses the whole file
 * before any write, and a refused row leaves no category behind.
 */
#include "BaseFixture.h"

#include "basedata/BaseCsv.h"
#include "basedata/BaseImport.h"
#include "basedata/BaseUnit.h"

class BaseImportTest : public BaseDbTest {};

TEST_F(BaseImportTest, UnitsImportWithCategoryPathsAndSkipDuplicates) {
    // The rows hold a quoted name with a comma, a backslash path, doubled quotes, a repeat of row
    // 3 and a row with no category.
    const QString csv = QString::fromUtf8("\xEF\xBB\xBF"
                                          "类别,单位名称,开户银行,账号,单位类型,助记码\r\n"
                                          "华东/上海,\"上海一号, 有限公司\",工行,6222,0,SH1\r\n"
                                          "华东/上海,上海二号,建行,6227,2,SH2\r\n"
                                          "华东\\江苏,\"苏州 \"\"三号\"\"\",农行,6228,1,SZ3\r\n"
                                          "华东/上海,上海二号,建行,6227,2,SH2\r\n"
                                          ",无类别,,,0,\r\n");
    const BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(6, csv);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.added, 4);
    EXPECT_EQ(r.duplicates, 1);
    EXPECT_EQ(r.failed, 0);
    // Rows are numbered with the header as row 1, so the repeated line is row 5.
    EXPECT_EQ(r.rowMessages, QStringList({"row 5: duplicate, skipped"}));

    CBaseUnit units(-1, conn());
    const QList<BaseLevelStruct> top = units.ListLevels(0);
    // Both paths start at 华东, giving one top category with children 上海 and 江苏. The backslash
    // splits the path like a slash.
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0].levelName, "华东");
    const QList<BaseLevelStruct> second = units.ListLevels(top[0].id);
    ASSERT_EQ(second.size(), 2);
    const int shanghai = units.FindByName("上海一号, 有限公司");
    BaseItemStruct item;
    ASSERT_TRUE(units.GetItem(shanghai, item));
    EXPECT_EQ(units.LevelPath(item.levelId), QStringList({"华东", "上海"}));
    EXPECT_EQ(item.Text("Account"), "6222");
    EXPECT_GT(units.FindByName("苏州 \"三号\""), 0);
    // Only types 1 and 2 are listed for kind 1, which makes two units.
    EXPECT_EQ(CBaseUnit(1, conn()).ListItems(-1).size(), 2);
    // Importing the same file again adds nothing and makes no second category.
    const BaseImportResultStruct again = CBaseImport(conn()).ImportCsv(6, csv);
    EXPECT_EQ(again.added, 0);
    // The second import finds all five rows to be duplicates, and the categories stay at three.
    EXPECT_EQ(again.duplicates, 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList WHERE ClassID = 6"), 3);
}

TEST_F(BaseImportTest, UnknownCaptionOrClassImportsNothing) {
    // An unknown caption fails the whole import and names the caption in the error; class 999
    // fails too, and nothing is written.
    BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(6, "类别,单位名称,不存在\n,甲,x\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("不存在"));
    r = CBaseImport(conn()).ImportCsv(999, "类别,x\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Unit"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList"), 0);
}

TEST(BaseCsvTest, QuotedFieldsAndLineEnds) {
    // Quoted fields may hold commas, doubled quotes and newlines. CRLF ends a row, the blank line
    // yields no row, and a last line without an end still counts.
    const QList<QStringList> rows = CBaseCsv::Parse("a,\"b,c\",\"d\"\"e\"\n\"multi\nline\",,x\r\n\r\nlast");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"a", "b,c", "d\"e"}));
    EXPECT_EQ(rows[1], QStringList({"multi\nline", "", "x"}));
    EXPECT_EQ(rows[2], QStringList({"last"}));
}

TEST_F(BaseImportTest, PersonsImportUnderDepartmentsByTheNameCaption) {
    // For persons the name caption is 姓名; the two paths make 总部 and its two departments.
    const BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(
        BaseClassID::Organize, "类别,姓名,助记码\n总部/财务部,王五,WW\n总部/销售部,赵六,ZL\n");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList WHERE ClassID = 2"), 3);
    EXPECT_EQ(conn()->QueryString("SELECT MCode FROM CN_Person WHERE PersonName = ?", {"王五"}), "WW");
}

// A file that does not fit is refused before anything is written: a garbage file made a category and a unit
// without a name.
TEST_F(BaseImportTest, HeaderThatDoesNotFitImportsNothing) {
    // The three cases are a file with no category column, one with no name column, and one with a
    // caption used twice.
    const struct {
        const char* csv;
        const char* reason;
    } cases[] = {
        {"foo\nbar\n", "类别"},
        {"类别,开户银行\n华东,工行\n", "单位名称"},
        {"类别,单位名称,单位名称\n华东,甲,乙\n", "twice"},
    };
    for (const auto& c : cases) {
        const BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(6, QString::fromUtf8(c.csv));
        EXPECT_FALSE(r.ok) << c.csv;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << r.error.toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Unit"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList"), 0);
}

TEST_F(BaseImportTest, RowsThatDoNotFitAreRefusedWithTheReason) {
    const QString csv = QString::fromUtf8("类别,单位名称,单位类型,账号\n"
                                          "华东,好单位,1,6222\n"
                                          "西北,短行\n"
                                          "华南,,0,1\n"
                                          "华中,坏类型,收款,1\n"
                                          "华北,越界类型,7,1\n"
                                          "东北,多一列,0,1,x\n");
    const BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(6, csv);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.failed, 5);
    ASSERT_EQ(r.rowMessages.size(), 5);
    // The refusals are: a value count that differs from the header, an empty name, a type that is
    // not an integer, a type outside 0 to 3, and one column too many.
    const QStringList expected = {"row 3: refused, 2 values, the header has 4",
                                  "row 4: refused, the name \"单位名称\" is empty",
                                  "row 5: refused, \"单位类型\": “收款”不是整数。",
                                  "row 6: refused, \"单位类型\" must be 0 to 3, not \"7\"",
                                  "row 7: refused, 5 values, the header has 4"};
    EXPECT_EQ(r.rowMessages, expected);
    // A refused row leaves no category behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Unit"), 1);
}

// Units without a kind column belong to both kinds, in categories that both kinds' trees list.
TEST_F(BaseImportTest, UnitsWithoutKindAreFoundUnderBothKinds) {
    const BaseImportResultStruct r =
        CBaseImport(conn()).ImportCsv(6, QString::fromUtf8("类别,单位名称\n客户/华东,甲公司\n"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.added, 1);
    // Kinds 0 and 1 each see the top category, its child and the unit.
    for (const int kind : {0, 1}) {
        CBaseUnit units(kind, conn());
        const QList<BaseLevelStruct> top = units.ListLevels(0);
        ASSERT_EQ(top.size(), 1) << kind;
        const QList<BaseLevelStruct> below = units.ListLevels(top[0].id);
        ASSERT_EQ(below.size(), 1) << kind;
        EXPECT_EQ(names(units.ListItems(below[0].id)), QStringList({"甲公司"})) << kind;
    }
}

// The import and the editor follow one rule: a person's name is unique within a department only.
TEST_F(BaseImportTest, PersonOfTheSameNameInAnotherDepartmentIsImported) {
    const BaseImportResultStruct r = CBaseImport(conn()).ImportCsv(
        BaseClassID::Organize,
        QString::fromUtf8("类别,姓名\n总部/财务部,王五\n总部/销售部,王五\n总部/销售部,王五\n"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The name is added once per department; the third row repeats the 销售部 person and counts as a
    // duplicate.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.duplicates, 1);
}
