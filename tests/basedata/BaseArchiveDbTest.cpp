/*
 * Checks the fixed base-data archives on a fresh account database built by the fixture. It covers
 * the template's classes, field rows, settlement modes and currencies, and the naming rules that
 * answer kBaseDuplicate. It also covers reviving canceled records and categories, unit kinds and
 * accounts, cascading category cancels, and searches that take quotes and wildcards literally.
 * Most tests act through an archive class, then read the tables directly with count or QueryString
 * to see what was really stored. Each test gets its own database in SetUp, so every count starts
 * from the template's seed rows.
 */
#include "BaseFixture.h"

#include "basedata/BaseClass.h"
#include "basedata/BaseCurType.h"
#include "basedata/BaseOrganize.h"
#include "basedata/BaseSettleMode.h"
#include "basedata/BaseSummary.h"
#include "basedata/BaseTicket.h"
#include "basedata/BaseUnit.h"

#include <algorithm>

namespace {
// Adds a unit under category LEVEL with NAME as its flagged UnitName text and TYPE as its kind.
// Returns AddItem's result: a positive new ID, or a code such as kBaseDuplicate.
int addUnit(CBaseUnit& units, int level, const QString& name, int type) {
    return units.AddItem(level,
                         {BaseValueStruct::Text("UnitName", name, true), BaseValueStruct::Int("Type", type)});
}
} // namespace

// Adds nothing to the fixture, so each test runs on its own freshly applied account schema.
class BaseArchiveTest : public BaseDbTest {};

TEST_F(BaseArchiveTest, TemplateHoldsFixedClassesTicketRowAndLocalCurrency) {
    CBaseClass classes(conn());
    BaseClassStruct ticket;
    // Class 60000 is the ticket class; the loop below shows the fixed archive classes numbered 1
    // to 7.
    ASSERT_TRUE(classes.GetClass(60000, ticket));
    EXPECT_EQ(ticket.tableName, "CN_TicketInfo");
    EXPECT_EQ(classes.FieldCaption(60000, "TicketName"), "券别名称");
    const QStringList tables = {"CN_Summary",    "CN_Person", "CN_Project", "CN_Purpose",
                                "CN_SettleMode", "CN_Unit",   "CN_CurType"};
    // Class ids map to tables[id - 1]: id 6 is CN_Unit and id 7 is CN_CurType. The later tests
    // rely on this when they pass 6 or 7.
    for (int id = 1; id <= 7; ++id) {
        BaseClassStruct c;
        ASSERT_TRUE(classes.GetClass(id, c)) << id;
        EXPECT_EQ(c.tableName, tables[id - 1]);
        EXPECT_EQ(c.classFlag, 0);
    }
    // Looking the class up by its caption gives 6, the units class.
    EXPECT_EQ(classes.FindClass("往来单位"), 6);
    CBaseCurType currencies(conn());
    EXPECT_GT(currencies.FindByName("人民币"), 0);
    // A kind of -1 lists units of every kind, as UnitKindsListTypeTwoUnderBoth shows.
    CBaseUnit units(-1, conn());
    EXPECT_FALSE(units.ListProvinces().isEmpty());
    EXPECT_TRUE(units.ListCities("广东省").contains("深圳市"));
    // A new account set offers the usual settlement modes and summaries, and the cheque types their modes.
    for (const char* mode :
         {"现金", "现金支票", "转账支票", "电汇", "信汇", "银行汇票", "银行本票", "商业汇票", "网银"})
        EXPECT_GT(CBaseSettleMode(conn()).FindByName(QString::fromUtf8(mode)), 0) << mode;
    EXPECT_GT(CBaseSummary(conn()).FindByMCode("TQXJ"), 0);
    // The relation table joins the note type and the settlement mode of the same name exactly
    // once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_NSRelate r JOIN CN_NoteType t ON t.ID = r.NoteTypeID JOIN "
                    "CN_SettleMode s ON s.ID = r.SettleID WHERE t.TypeName = ? AND s.SettleModeName = ?",
                    {"现金支票", "现金支票"}),
              1);
}

TEST_F(BaseArchiveTest, DefaultFieldRowsAreRewrittenOnlyWhenTooFew) {
    CBaseClass classes(conn());
    // Eleven unit rows: the twelve defaults replace them.
    ASSERT_TRUE(conn()->Execute("DELETE FROM CN_BaseFieldPro WHERE ClassID = 6 AND Fieldname = 'Fax'"));
    // The changed Phone caption shows that the rewrite replaces every row, not just the missing
    // one: afterwards Phone reads its default caption again.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_BaseFieldPro SET FieldShowName = 'X' WHERE ClassID = 6 AND "
                                "Fieldname = 'Phone'"));
    ASSERT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = 6"), 11);
    ASSERT_TRUE(classes.EnsureDefaultFields(6));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = 6"), 12);
    EXPECT_EQ(classes.FieldCaption(6, "Fax"), "传真");
    EXPECT_EQ(classes.FieldCaption(6, "Phone"), "电话");
    // The twelve rows come back in display order, UnitName first and MCode last.
    const QList<BaseFieldStruct> visible = classes.ListVisibleFields(6);
    ASSERT_EQ(visible.size(), 12);
    EXPECT_EQ(visible.first().fieldName, "UnitName");
    EXPECT_EQ(visible.last().fieldName, "MCode");

    // Twelve or more rows are left alone, whatever they say.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_BaseFieldPro SET FieldShowName = 'Y' WHERE ClassID = 6 AND "
                                "Fieldname = 'Phone'"));
    // At twelve rows the row count alone decides, so the edited caption Y is kept.
    ASSERT_TRUE(classes.EnsureDefaultFields(6));
    EXPECT_EQ(classes.FieldCaption(6, "Phone"), "Y");
    // Classes without defaults and a currency class with none at all.
    ASSERT_TRUE(conn()->Execute("DELETE FROM CN_BaseFieldPro WHERE ClassID = 7"));
    ASSERT_TRUE(classes.EnsureDefaultFields(7));
    // Class 7 had no rows at all and gets six.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = 7"), 6);
}

TEST_F(BaseArchiveTest, FailedRewriteLeavesOldRows) {
    // Deleting MCode leaves class 1 with too few rows, so EnsureDefaultFields attempts a rewrite.
    ASSERT_TRUE(conn()->Execute("DELETE FROM CN_BaseFieldPro WHERE ClassID = 1 AND Fieldname = 'MCode'"));
    // A column the inserts need is gone: the batch fails at its second statement and rolls back.
    ASSERT_TRUE(conn()->Execute("ALTER TABLE CN_BaseFieldPro DROP COLUMN ColWidth"));
    EXPECT_FALSE(CBaseClass(conn()).EnsureDefaultFields(1));
    // After the failure the class still has the single row it had before, not zero.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = 1"), 1);
}

TEST_F(BaseArchiveTest, CanceledSummaryIsRevivedWithItsID) {
    CBaseSummary summaries(conn());
    const int level = summaries.AddLevel(0, "日常");
    ASSERT_GT(level, 0);
    const int id = summaries.AddNamed(level, "会议费", "CLF");
    ASSERT_GT(id, 0);
    // A second live record with the same name in the same category is refused.
    EXPECT_EQ(summaries.AddNamed(level, "会议费"), kBaseDuplicate);
    ASSERT_TRUE(summaries.CancelItem(id));
    // A canceled record is no longer found by name.
    EXPECT_EQ(summaries.FindByName("会议费"), 0);
    // Adding the canceled name again in the same category returns the old ID and stores the new
    // MCode. No row is inserted, so the count below stays at one.
    EXPECT_EQ(summaries.AddNamed(level, "会议费", "CL2"), id);
    BaseItemStruct item;
    ASSERT_TRUE(summaries.GetItem(id, item));
    EXPECT_EQ(item.mCode, "CL2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Summary WHERE SummaryName = ?", {"会议费"}), 1);
    // In another category the canceled name is not revived but added anew.
    ASSERT_TRUE(summaries.CancelItem(id));
    const int other = summaries.AddLevel(0, "其他");
    const int second = summaries.AddNamed(other, "会议费");
    // The record in the other category gets a fresh, larger ID.
    EXPECT_GT(second, id);
    // The canceled record still holds CL2, but FindByMCode skips it.
    EXPECT_EQ(summaries.FindByMCode("CL2"), 0);
}

TEST_F(BaseArchiveTest, CurrencySavedOverCanceledNameOverwritesAndRevives) {
    CBaseCurType currencies(conn());
    CurTypeStruct usd{0, "美元", "美元", "USD", "$", 7.1, "USD"};
    const int id = currencies.SaveCurType(usd);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(currencies.CancelItem(id));
    CurTypeStruct again{0, "美元", "美金", "US$", "＄", 7.25, "MJ"};
    // Saving over the canceled name returns the same ID and overwrites the symbols, rate and
    // mnemonic code with the new values.
    EXPECT_EQ(currencies.SaveCurType(again), id);
    BaseItemStruct item;
    ASSERT_TRUE(currencies.GetItem(id, item));
    const CurTypeStruct stored = CBaseCurType::FromItem(item);
    EXPECT_EQ(stored.cSymbol, "美金");
    EXPECT_EQ(stored.eSymbol, "US$");
    EXPECT_DOUBLE_EQ(stored.exchangeRate, 7.25);
    EXPECT_EQ(stored.mCode, "MJ");
    // Once revived the record is live, so the same save is now a duplicate.
    EXPECT_EQ(currencies.SaveCurType(again), kBaseDuplicate);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_CurType WHERE CurTypeName = ?", {"美元"}), 1);
}

TEST_F(BaseArchiveTest, QuoteInValueIsStoredIntactAndFoundAsDuplicate) {
    CBase base(conn());
    // The name holds single and double quotes, a semicolon and a comment marker. It must be read
    // back exactly and still be matched as a duplicate.
    const QString name = "O'Brien's \"shop\"; --";
    const QList<BaseValueStruct> values = {BaseValueStruct::Text("UnitName", name, true),
                                           BaseValueStruct::Text("Address", "No.1 'A' Rd"),
                                           BaseValueStruct::Int("Type", 1)};
    // Class 6, category 0: a unit at the top level.
    const int id = base.SaveItem(6, 0, values);
    ASSERT_GT(id, 0);
    EXPECT_EQ(base.SaveItem(6, 0, values), kBaseDuplicate);
    EXPECT_EQ(conn()->QueryString("SELECT UnitName FROM CN_Unit WHERE ID = ?", {id}), name);
    EXPECT_EQ(conn()->QueryString("SELECT Address FROM CN_Unit WHERE ID = ?", {id}), "No.1 'A' Rd");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Unit"), 1);
}

TEST_F(BaseArchiveTest, UnitKindsListTypeTwoUnderBoth) {
    CBaseUnit all(-1, conn());
    const int level = all.AddLevel(0, "客户");
    ASSERT_GT(addUnit(all, level, "收款甲", 0), 0);
    ASSERT_GT(addUnit(all, level, "付款乙", 1), 0);
    ASSERT_GT(addUnit(all, level, "两者丙", 2), 0);
    // TypeOf(false, false) gives a kind that neither filter lists; only the -1 archive counts it
    // among its four.
    ASSERT_GT(addUnit(all, level, "皆非丁", CBaseUnit::TypeOf(false, false)), 0);
    // Kind 0 lists types 0 and 2, and kind 1 lists types 1 and 2. names() sorts, so the expected
    // lists are in sort order.
    EXPECT_EQ(names(CBaseUnit(0, conn()).ListItems(level)), QStringList({"两者丙", "收款甲"}));
    EXPECT_EQ(names(CBaseUnit(1, conn()).ListItems(level)), QStringList({"两者丙", "付款乙"}));
    EXPECT_EQ(all.ListItems(level).size(), 4);
    EXPECT_EQ(CBaseUnit::TypeOf(true, true), 2);
    EXPECT_TRUE(CBaseUnit::IsReceive(2) && CBaseUnit::IsPay(2));
    // Categories of one kind are not listed under the other; one made among all units is listed under both.
    CBaseUnit pay(1, conn());
    const int payLevel = pay.AddLevel(0, "供应商");
    ASSERT_GT(payLevel, 0);
    // The receive tree lists only the category made among all units; the pay tree lists that one
    // and its own.
    EXPECT_EQ(CBaseUnit(0, conn()).ListLevels(0).size(), 1);
    EXPECT_EQ(pay.ListLevels(0).size(), 2);
    EXPECT_EQ(all.ListLevels(0).size(), 2);
    EXPECT_EQ(names(pay.ListItems(level)), QStringList({"两者丙", "付款乙"}));
    // The expand mark counts only the units of the kind shown.
    const int onlyPay = all.AddLevel(0, "只有付款");
    ASSERT_GT(addUnit(all, onlyPay, "付款戊", 1), 0);
    BaseLevelStruct info;
    ASSERT_TRUE(CBaseUnit(0, conn()).GetLevel(onlyPay, info));
    // The category holds one pay unit, so kind 0 sees no mark and kind 1 sees one.
    EXPECT_EQ(info.isHavePerson, 0);
    ASSERT_TRUE(CBaseUnit(1, conn()).GetLevel(onlyPay, info));
    EXPECT_EQ(info.isHavePerson, 1);
    // Search by several columns, with and without the kind.
    EXPECT_EQ(all.FindUnits(-1, {{"UnitName", "两者丙"}}).size(), 1);
    // The third argument limits the search to one kind; kind 0 misses the pay unit.
    EXPECT_EQ(all.FindUnits(onlyPay, {{"UnitName", "付款戊"}}, 1).size(), 1);
    EXPECT_TRUE(all.FindUnits(-1, {{"UnitName", "付款戊"}}, 0).isEmpty());
    // A column name that is not a plain column yields no rows instead of matching everything.
    EXPECT_TRUE(all.FindUnits(-1, {{"UnitName = UnitName OR 1", "x"}}).isEmpty());
}

TEST_F(BaseArchiveTest, UnitAccountsAreListedFoundAndReplaced) {
    CBaseUnit units(-1, conn());
    const int unit = addUnit(units, 0, "甲公司", 0);
    // Saving a unit's accounts replaces its whole list; the second save below leaves only 农行.
    ASSERT_TRUE(units.SaveAccounts(unit, {{0, 0, "工行", "6222 01"}, {0, 0, "建行", "6227 02"}}));
    EXPECT_EQ(units.ListAccounts(unit).size(), 2);
    EXPECT_EQ(units.FindUnitByAccount("6227 02"), unit);
    ASSERT_TRUE(units.SaveAccounts(unit, {{0, 0, "农行", "6228 03"}}));
    // The replaced account no longer leads to the unit.
    EXPECT_EQ(units.FindUnitByAccount("6227 02"), 0);
    EXPECT_EQ(units.ListAccounts(unit).first().bankName, "农行");
}

TEST_F(BaseArchiveTest, CancelingCategoryCancelsThreeGenerationsAndNothingElse) {
    CBaseUnit units(-1, conn());
    const int a = units.AddLevel(0, "A");
    const int b = units.AddLevel(a, "B");
    const int c = units.AddLevel(b, "C");
    const int d = units.AddLevel(c, "D");
    const int e = units.AddLevel(0, "E");
    // The tree is A > B > C > D and A > B2, with E at the top. D is three generations below A.
    const int sibling = units.AddLevel(a, "B2");
    QList<int> unitsUnderA;
    for (int level : {a, b, c, d, sibling})
        unitsUnderA << addUnit(units, level, QString("U%1").arg(level), 0);
    const int kept = addUnit(units, e, "Kept", 0);
    ASSERT_TRUE(units.SaveAccounts(unitsUnderA.last(), {{0, 0, "工行", "111"}}));
    ASSERT_TRUE(units.SaveAccounts(kept, {{0, 0, "工行", "222"}}));
    // A category canceled before stays canceled; its own subtree is not reached.
    ASSERT_TRUE(units.CancelLevel(a));
    for (int level : {a, b, c, d, sibling})
        EXPECT_EQ(count("SELECT IsCancel FROM CN_LevelList WHERE ID = ?", {level}), 1) << level;
    for (int unit : unitsUnderA)
        EXPECT_EQ(count("SELECT IsCancel FROM CN_Unit WHERE ID = ?", {unit}), 1) << unit;
    EXPECT_EQ(count("SELECT IsCancel FROM CN_LevelList WHERE ID = ?", {e}), 0);
    EXPECT_EQ(count("SELECT IsCancel FROM CN_Unit WHERE ID = ?", {kept}), 0);
    // The account of a canceled unit no longer finds it; the kept unit's account still does.
    EXPECT_EQ(units.FindUnitByAccount("111"), 0);
    EXPECT_EQ(units.FindUnitByAccount("222"), kept);
    // Only E remains listed at the top.
    EXPECT_EQ(units.ListLevels(0).size(), 1);
    // Entering the name again at the same place revives the category.
    EXPECT_EQ(units.AddLevel(0, "A"), a);
}

TEST_F(BaseArchiveTest, MovingPersonsLeavesSameNamedPersonBehind) {
    CBaseOrganize org(conn());
    const int sales = org.AddLevel(0, "销售部");
    const int finance = org.AddLevel(0, "财务部");
    const int zhang1 = org.AddNamed(sales, "张三");
    const int li = org.AddNamed(sales, "李四");
    const int zhang2 = org.AddNamed(finance, "张三");
    ASSERT_GT(zhang2, 0) << "names are unique per department only";
    EXPECT_EQ(org.AddNamed(finance, "张三"), kBaseDuplicate);
    // The result is 1 while only li moves: zhang1 stays in sales because finance already has a
    // person with that name.
    EXPECT_EQ(org.MoveItems({zhang1, li}, finance), 1);
    BaseItemStruct item;
    ASSERT_TRUE(org.GetItem(zhang1, item));
    EXPECT_EQ(item.levelId, sales);
    ASSERT_TRUE(org.GetItem(li, item));
    EXPECT_EQ(item.levelId, finance);
    EXPECT_EQ(names(org.ListItems(finance)), QStringList({"张三", "李四"}));
    // The department tree shows which categories hold persons.
    const QList<BaseLevelStruct> levels = org.ListLevels(0);
    ASSERT_EQ(levels.size(), 2);
    // Both departments hold persons after the move, so both show an expand mark.
    EXPECT_TRUE(levels[0].HasExpandMark() && levels[1].HasExpandMark());
}

TEST_F(BaseArchiveTest, CategoryNamesAreUniqueAmongSiblingsAndMovesKeepTheTree) {
    CBaseSummary s(conn());
    const int a = s.AddLevel(0, "A");
    const int b = s.AddLevel(a, "B");
    // x is a top-level category named B, the same name as a's child b.
    const int x = s.AddLevel(0, "B");
    EXPECT_EQ(s.AddLevel(0, "A"), kBaseDuplicate);
    // Renaming x to A, or moving it under a, would give two siblings the same name.
    EXPECT_EQ(s.UpdateLevel(x, "A", ""), kBaseDuplicate);
    EXPECT_EQ(s.MoveLevel(x, a), kBaseDuplicate);
    // Moving a under its own child is refused with kBaseFailed rather than kBaseDuplicate.
    EXPECT_EQ(s.MoveLevel(a, b), kBaseFailed) << "a category cannot go below itself";
    // Moving b to the top would clash with x, which is still named B.
    EXPECT_EQ(s.MoveLevel(b, 0), kBaseDuplicate);
    EXPECT_EQ(s.UpdateLevel(x, "C", "c"), 1);
    // Once x is renamed C, b can move under it, and the path reads C then B.
    EXPECT_EQ(s.MoveLevel(b, x), 1);
    EXPECT_EQ(s.LevelPath(b), QStringList({"C", "B"}));
    // Moving to the parent it has already is no clash with itself.
    EXPECT_EQ(s.MoveLevel(b, x), 1);
    EXPECT_EQ(s.LevelPath(b), QStringList({"C", "B"}));
    // The category is found by the text given as UpdateLevel's third argument.
    ASSERT_EQ(s.SearchLevels("c").size(), 1);
}

TEST_F(BaseArchiveTest, SearchAndFindAcrossColumns) {
    CBaseUnit units(-1, conn());
    const int id =
        units.AddItem(0, {BaseValueStruct::Text("UnitName", "深圳华强", true),
                          BaseValueStruct::Text("MCode", "SZHQ"), BaseValueStruct::Int("Type", 0)});
    // LoadID is set directly in the table so that FindByLoadID has a row to find.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_Unit SET LoadID = 'L-1' WHERE ID = ?", {id}));
    EXPECT_EQ(units.SearchItems("UnitName", "华强").size(), 1);
    // The search ignores case: szh finds SZHQ.
    EXPECT_EQ(units.SearchItems("MCode", "szh").size(), 1);
    // A numeric column is searched by its text as well.
    EXPECT_EQ(units.SearchItems("Type", "0").size(), 1);
    // A column name carrying a quote and a second statement gives no rows.
    EXPECT_TRUE(units.SearchItems("UnitName\"; DROP TABLE CN_Unit; --", "x").isEmpty());
    EXPECT_EQ(units.FindByMCode("SZHQ"), id);
    EXPECT_EQ(units.FindByLoadID("L-1"), id);
    EXPECT_EQ(units.UpdateItem(id, {BaseValueStruct::Text("Phone", "0755-1")}), 1);
    BaseItemStruct item;
    ASSERT_TRUE(units.GetItem(id, item));
    EXPECT_EQ(item.Text("Phone"), "0755-1");
    const int other = units.AddNamed(0, "别家");
    // Renaming another unit to a live unit's name is a duplicate.
    EXPECT_EQ(units.UpdateItem(other, {BaseValueStruct::Text("UnitName", "深圳华强", true)}), kBaseDuplicate);
    ASSERT_TRUE(units.CancelItem(id));
    EXPECT_FALSE(units.GetItem(id, item));
    // GetItem skips canceled records unless its third argument is false.
    EXPECT_TRUE(units.GetItem(id, item, false));
}

// The user's text is matched as typed: "%" and "_" are not wildcards.
TEST_F(BaseArchiveTest, SearchTakesWildcardsLiterally) {
    CBaseSummary s(conn());
    for (const char* name : {"100% 付清", "1000 付清", "A_B", "AxB", "a!b"})
        ASSERT_GT(s.AddNamed(0, QString::fromUtf8(name)), 0);
    ASSERT_GT(s.AddLevel(0, "50%"), 0);
    ASSERT_GT(s.AddLevel(0, "500"), 0);
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"100%", {"100% 付清"}}, {"_", {"A_B"}}, {"a_b", {"A_B"}}, {"!", {"a!b"}}, {"%", {"100% 付清"}}};
    for (const auto& c : cases)
        EXPECT_EQ(names(s.SearchItems("SummaryName", QString::fromUtf8(c.text))), c.found) << c.text;
    // 0% finds 50% only, not 500.
    ASSERT_EQ(s.SearchLevels("0%").size(), 1);
    EXPECT_EQ(s.SearchLevels("0%").first().levelName, "50%");
}

TEST_F(BaseArchiveTest, RenamingDenominationKeepsNamesUniquePerCurrency) {
    CBaseTicket tickets(conn());
    const int hundred = tickets.AddTicket(1, "壹佰元", 100);
    const int fifty = tickets.AddTicket(1, "伍拾元", 50);
    const int other = tickets.AddTicket(2, "伍拾元", 50);
    ASSERT_GT(hundred, 0);
    ASSERT_GT(fifty, 0);
    ASSERT_GT(other, 0);
    // Even with surrounding spaces the name clashes with fifty's under currency 1, and the stored
    // name stays as it was.
    EXPECT_EQ(tickets.UpdateTicket(hundred, " 伍拾元 ", 100), kBaseDuplicate);
    EXPECT_EQ(conn()->QueryString("SELECT TicketName FROM CN_TicketInfo WHERE ID = ?", {hundred}), "壹佰元");
    // The same name under currency 2 is allowed, because names are unique per currency; only the
    // value changes here.
    EXPECT_EQ(tickets.UpdateTicket(other, "伍拾元", 55), 1) << "its own name is no clash";
    EXPECT_EQ(tickets.UpdateTicket(hundred, "百元", 100), 1);
    EXPECT_EQ(conn()->QueryString("SELECT TicketName FROM CN_TicketInfo WHERE ID = ?", {hundred}), "百元");
}
