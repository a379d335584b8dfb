/*
 * Exercises user-defined archive classes. A CBaseCustom built with class 0 creates a class and its
 * CN_Custom table, then that same object adds, widens and drops numbered Field columns. A
 * CBaseCustom built with an existing class ID works on that class's records and can delete it. The
 * tests check that field rows, category rows and the table change together, that a failed DDL
 * leaves the rows as they were, and that table or field names from data that would break quoted
 * SQL are refused. Two helpers read a class's field names and a column's declared type on SQLite
 * or PostgreSQL.
 */
#include "BaseFixture.h"

#include "basedata/BaseClass.h"
#include "basedata/BaseCustom.h"
#include "basedata/BaseUnit.h"

namespace {
// Returns the class's field names sorted, so comparisons do not depend on the order ListFields
// returns.
QStringList fieldNames(CAdoConnection* c, int classId) {
    QStringList out;
    for (const BaseFieldStruct& f : CBaseClass(c).ListFields(classId))
        out << f.fieldName;
    out.sort();
    return out;
}

// The declared type of a column as the engine's catalogue holds it.
QString declaredType(CAdoConnection* c, const QString& table, const QString& column) {
    if (c->Engine() == DbEngine::Postgres)
        return "VARCHAR(" +
               c->QueryString("SELECT character_maximum_length FROM information_schema.columns WHERE "
                              "table_name = lower(?) AND column_name = lower(?)",
                              {table, column}) +
               ")";
    return c
        ->QueryString("SELECT type FROM pragma_table_info(?) WHERE lower(name) = lower(?)", {table, column})
        .toUpper();
}
} // namespace

class BaseCustomTest : public BaseDbTest {};

TEST_F(BaseCustomTest, UserClassIsCreatedFilledAndDeletedWithItsTable) {
    CBaseCustom custom(0, conn());
    const int classId = custom.CreateClass("合同档案");
    ASSERT_GT(classId, 60000) << "user classes are numbered after the fixed ones";
    EXPECT_EQ(custom.CreateClass("合同档案"), kBaseDuplicate);
    // The table is named after the class ID.
    const QString table = QString("CN_Custom%1").arg(classId);
    EXPECT_TRUE(conn()->TableExists(table));
    BaseClassStruct info;
    ASSERT_TRUE(CBaseClass(conn()).GetClass(classId, info));
    EXPECT_EQ(info.tableName, table);
    // A new class starts with an MCode field under its default caption.
    EXPECT_EQ(CBaseClass(conn()).FieldCaption(classId, "MCode"), "助记码");
    EXPECT_EQ(CBaseClass(conn()).FindClass("合同档案"), classId);

    // AddColumn returns the column number, 1 to 4 here. It becomes the field name "1" to "4" and
    // the table column Field1 to Field4, as GetItem shows below.
    EXPECT_EQ(custom.AddColumn("合同名称", BaseDataType::Text, 20), 1);
    EXPECT_EQ(custom.AddColumn("份数", BaseDataType::Integer, 0), 2);
    EXPECT_EQ(custom.AddColumn("金额", BaseDataType::Double, 0), 3);
    EXPECT_EQ(custom.AddColumn("签订日期", BaseDataType::DateTime, 0), 4);
    // Captions must be unique within the class, whatever the type.
    EXPECT_EQ(custom.AddColumn("金额", BaseDataType::Text, 10), kBaseDuplicate);
    // With true the list holds only the four added columns, although MCode also has a field row.
    EXPECT_EQ(CBaseClass(conn()).ListVisibleFields(classId, true).size(), 4);

    CBaseCustom archive(classId, conn());
    const int level = archive.AddLevel(0, "采购");
    BaseFieldStruct name;
    for (const BaseFieldStruct& f : CBaseClass(conn()).ListFields(classId))
        if (f.fieldName == "1")
            name = f;
    // The copy of field 1 is flagged before FromField builds the record's name value from it.
    name.isKey = 1;
    const QList<BaseValueStruct> values = {BaseValueStruct::Text("MCode", "HT01"),
                                           BaseValueStruct::FromField(name, "钢材采购合同"),
                                           {1, "2", "3", BaseDataType::Integer, {}, 0},
                                           {3, "3", "12.5", BaseDataType::Double, {}, 0},
                                           {2, "4", "2026-03-01", BaseDataType::DateTime, {}, 0}};
    const int id = archive.AddItem(level, values);
    ASSERT_GT(id, 0);
    // The same values again are refused as a duplicate.
    EXPECT_EQ(archive.AddItem(level, values), kBaseDuplicate);
    BaseItemStruct item;
    ASSERT_TRUE(archive.GetItem(id, item));
    EXPECT_EQ(item.Text("Field1"), "钢材采购合同");
    EXPECT_EQ(item.Value("Field2").toInt(), 3);
    EXPECT_DOUBLE_EQ(item.Value("Field3").toDouble(), 12.5);
    // Dates come back as text that begins with the date stored.
    EXPECT_TRUE(item.Text("Field4").startsWith("2026-03-01"));
    EXPECT_EQ(archive.ListItems(level).size(), 1);

    // Deleting the class drops its table and removes its field, category and class rows.
    ASSERT_TRUE(archive.DeleteClass());
    EXPECT_FALSE(conn()->TableExists(table));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = ?", {classId}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList WHERE ClassID = ?", {classId}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelClass WHERE ClassID = ?", {classId}), 0);
    // The name is free again; fixed classes cannot be deleted.
    EXPECT_GT(CBaseCustom(0, conn()).CreateClass("合同档案"), classId);
    // Class 6 is a fixed class: deleting it fails and CN_Unit stays.
    EXPECT_FALSE(CBaseCustom(6, conn()).DeleteClass());
    EXPECT_TRUE(conn()->TableExists("CN_Unit"));
}

TEST_F(BaseCustomTest, ColumnNumbersContinueAfterTheHighest) {
    CBaseCustom custom(0, conn());
    ASSERT_GT(custom.CreateClass("车辆"), 0);
    EXPECT_EQ(custom.NextColumnNumber(), 1);
    EXPECT_EQ(custom.AddColumn("A", BaseDataType::Text, 10), 1);
    EXPECT_EQ(custom.AddColumn("B", BaseDataType::Text, 10), 2);
    EXPECT_EQ(custom.AddColumn("C", BaseDataType::Text, 10), 3);
    int second = 0;
    for (const BaseFieldStruct& f : CBaseClass(conn()).ListFields(custom.ClassID()))
        if (f.fieldName == "2")
            second = f.id;
    // Dropping field 2 removes both the Field2 column and its field row.
    ASSERT_TRUE(custom.DropColumn(second));
    EXPECT_FALSE(conn()->ColumnExists(custom.TableName(), "Field2"));
    EXPECT_EQ(fieldNames(conn(), custom.ClassID()), QStringList({"1", "3", "MCode"}));
    // The next number continues after the highest, 3, so D gets 4, not the freed 2.
    EXPECT_EQ(custom.AddColumn("D", BaseDataType::Text, 10), 4);
    EXPECT_TRUE(conn()->ColumnExists(custom.TableName(), "Field4"));
}

TEST_F(BaseCustomTest, WidenColumnKeepsRowsAndRefusesUsedCaption) {
    // Other parts of the schema lean on the units table: a view and an index survive the change.
    ASSERT_TRUE(
        conn()->Execute("CREATE VIEW V_UnitNames AS SELECT ID, UnitName FROM CN_Unit WHERE IsCancel = 0"));
    ASSERT_TRUE(conn()->Execute("CREATE INDEX IX_Unit_Name ON CN_Unit (UnitName)"));
    // A fixed class takes user columns too, added to CN_Unit as Field1 and Field2.
    CBaseCustom units(BaseClassID::Unit, conn());
    ASSERT_EQ(units.AddColumn("税号", BaseDataType::Text, 5), 1);
    ASSERT_EQ(units.AddColumn("等级", BaseDataType::Integer, 0), 2);
    // A text width of 5 is declared as VARCHAR(5).
    EXPECT_EQ(declaredType(conn(), "CN_Unit", "Field1"), "VARCHAR(5)");
    CBaseUnit archive(-1, conn());
    const int id = archive.AddItem(0, {BaseValueStruct::Text("UnitName", "甲", true),
                                       BaseValueStruct::Text("1", "12345"), BaseValueStruct::Int("2", 7)});
    ASSERT_GT(id, 0);
    int field = 0;
    for (const BaseFieldStruct& f : CBaseClass(conn()).ListFields(BaseClassID::Unit))
        if (f.fieldName == "1")
            field = f.id;
    // The new caption may not be one the class already uses.
    EXPECT_EQ(units.WidenColumn(field, "地址", 30), kBaseDuplicate);
    // Widening changes the field row's width and caption and the column's declared type; other
    // columns keep their own types.
    ASSERT_EQ(units.WidenColumn(field, "纳税人识别号", 30), 1);
    BaseFieldStruct row;
    ASSERT_TRUE(CBaseClass(conn()).GetField(field, row));
    EXPECT_EQ(row.fieldWidth, 30);
    EXPECT_EQ(declaredType(conn(), "CN_Unit", "Field1"), "VARCHAR(30)");
    EXPECT_EQ(declaredType(conn(), "CN_Unit", "UnitName"), "VARCHAR(200)");
    EXPECT_EQ(row.fieldShowName, "纳税人识别号");
    // The longer value fits now (PostgreSQL enforces the declared length).
    EXPECT_EQ(archive.UpdateItem(id, {BaseValueStruct::Text("1", "123456789012345678901234567890")}), 1);
    BaseItemStruct item;
    ASSERT_TRUE(archive.GetItem(id, item));
    // The 30-character value is stored whole, and the other values of the row survive.
    EXPECT_EQ(item.Text("Field1").size(), 30);
    EXPECT_EQ(item.Value("Field2").toInt(), 7);
    EXPECT_EQ(item.name, "甲");
    // Identities continue after the rebuild.
    const int next = archive.AddNamed(0, "乙");
    EXPECT_GT(next, id);
    // The view and index made at the start still exist after the change and see both units.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_UnitNames"), 2);
    const QString indexSql =
        conn()->Engine() == DbEngine::Postgres
            ? "SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'ix_unit_name'"
            : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_Unit_Name'";
    EXPECT_EQ(count(indexSql), 1);
}

TEST_F(BaseCustomTest, FailedDdlChangesNothingElse) {
    CBaseCustom custom(0, conn());
    const int classId = custom.CreateClass("损坏");
    ASSERT_GT(classId, 0);
    ASSERT_EQ(custom.AddColumn("A", BaseDataType::Text, 10), 1);
    // The table went away behind the program's back: every DDL fails and the field rows stay as they were.
    ASSERT_TRUE(conn()->Execute(QString("DROP TABLE CN_Custom%1").arg(classId)));
    // The field row count is taken after the table is gone, for comparison once each DDL has
    // failed.
    const int rows = count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = ?", {classId});
    EXPECT_EQ(custom.AddColumn("B", BaseDataType::Text, 10), kBaseFailed);
    int field = 0;
    for (const BaseFieldStruct& f : CBaseClass(conn()).ListFields(classId))
        if (f.fieldName == "1")
            field = f.id;
    EXPECT_FALSE(custom.DropColumn(field));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_BaseFieldPro WHERE ClassID = ?", {classId}), rows);
    // DeleteClass fails as well, and the class row is kept.
    EXPECT_FALSE(custom.DeleteClass());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelClass WHERE ClassID = ?", {classId}), 1);
}

TEST_F(BaseCustomTest, IdentifiersThatBreakOutOfQuotingAreRefused) {
    CBaseCustom custom(0, conn());
    const int classId = custom.CreateClass("恶意");
    ASSERT_GT(classId, 0);
    ASSERT_EQ(custom.AddColumn("A", BaseDataType::Text, 10), 1);
    // A table name in the class row that would end the quoted name and run a second statement.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET TableName = ? WHERE ClassID = ?",
                                {"CN_Custom\" (x int); DROP TABLE CN_Unit; --", classId}));
    CBaseCustom evil(classId, conn());
    EXPECT_EQ(evil.AddColumn("B", BaseDataType::Text, 10), kBaseFailed);
    EXPECT_FALSE(evil.DeleteClass());
    EXPECT_TRUE(evil.ListItems(-1).isEmpty());
    EXPECT_EQ(evil.AddNamed(0, "x"), kBaseFailed);
    // Saving by class ID through CBase applies the same check.
    EXPECT_EQ(CBase(conn()).SaveItem(classId, 0, {BaseValueStruct::Text("MCode", "x")}), kBaseFailed);
    // A field name from data is checked the same way.
    EXPECT_EQ(
        CBase(conn()).SaveItem(6, 0, {BaseValueStruct::Text("UnitName\" = 1; DROP TABLE CN_Unit; --", "x")}),
        kBaseFailed);
    // Tables outside the archives' "CN_" names are refused too.
    ASSERT_TRUE(
        conn()->Execute("UPDATE CN_LevelClass SET TableName = 'sqlite_master' WHERE ClassID = ?", {classId}));
    // sqlite_master lacks the CN_ prefix, so deleting the class is refused.
    EXPECT_FALSE(CBaseCustom(classId, conn()).DeleteClass());
    EXPECT_TRUE(conn()->TableExists("CN_Unit"));
    // Only the tables generated for user classes are dropped, not an archive table the class row names.
    for (const char* table : {"CN_Unit", "CN_NoteBase", "CN_Custom", "CN_Custom12x"}) {
        ASSERT_TRUE(
            conn()->Execute("UPDATE CN_LevelClass SET TableName = ? WHERE ClassID = ?", {table, classId}));
        EXPECT_FALSE(CBaseCustom(classId, conn()).DeleteClass()) << table;
    }
    EXPECT_TRUE(conn()->TableExists("CN_Unit"));
    EXPECT_TRUE(conn()->TableExists("CN_NoteBase"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelClass WHERE ClassID = ?", {classId}), 1);
}

TEST_F(BaseCustomTest, UserClassRecordsMoveWithoutNameRule) {
    CBaseCustom custom(0, conn());
    ASSERT_GT(custom.CreateClass("设备"), 0);
    const int from = custom.AddLevel(0, "旧库");
    const int to = custom.AddLevel(0, "新库");
    // The records hold only an empty MCode, yet both are added and the move succeeds, since user
    // classes apply no name rule.
    const int a = custom.AddItem(from, {BaseValueStruct::Text("MCode", "")});
    const int b = custom.AddItem(to, {BaseValueStruct::Text("MCode", "")});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(custom.MoveItems({a}, to), 1);
    EXPECT_EQ(custom.ListItems(to).size(), 2);
}
