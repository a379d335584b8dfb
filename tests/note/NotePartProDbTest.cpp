/*
 * Checks CNotePartProInfo on a real database: the column rows it builds per note, region and user
 * from built-in fields and a template's data parts, how template edits reach every user's rows,
 * the schema upgrade of an older property table, and that an unreadable template writes nothing.
 * Each test calls InitNotePartProps(note, region, user) before reading with UserColumns(note,
 * user, region); the last two arguments come in swapped order. Names turns rows into
 * partName@colOrder strings, so one comparison checks both the order and the shared column
 * numbers.
 */
#include "NoteFixture.h"

#include "note/NoteInstall.h"
#include "note/NotePartProInfo.h"

namespace {
// Fixed bill id of the sample template; AddNote imports it as a new note, and the tests work with
// the NoteID it returns.
const QString kId = "{22222222-2222-3333-4444-555555555555}";

class NotePartProDbTest : public NoteFixture {
protected:
    // Parts in template order: label, 收款人, picture, 金额, rectangle, three rows of one sub-table column,
    // line, 日期.
    QString AddSampleNote() {
        CBillDocument d;
        d.billId = kId;
        d.billName = "测试单";
        d.AddPart(0, {0, 0, 10, 10}, "标签");
        d.AddPart(1, {0, 0, 10, 10}, "收款人");
        d.AddPart(6, {0, 0, 10, 10}, "图");
        // What AddPart returns is handed to Part to reach the new part. 金额 is the only sample part
        // with inputMode set, and the tests read its dataType as 4.
        d.Part(d.AddPart(1, {0, 0, 10, 10}, "金额"))->SetValue("inputMode", 1);
        d.AddPart(7, {0, 0, 10, 10}, "框");
        // Three rows of column 摘要 in sub-table 明细, numbered 1 to 3; in the results they share a
        // single column position.
        for (int row = 1; row <= 3; ++row) {
            CBillPart* p = d.Part(d.AddPart(1, {0, 0, 10, 10}, QString("摘要%1").arg(row)));
            p->SetValue("subTableName", "明细");
            p->SetValue("subTableColName", "摘要");
            p->SetValue("subTableRowNum", row);
        }
        d.AddPart(8, {0, 0, 10, 10}, "线");
        d.AddPart(3, {0, 0, 10, 10}, "日期");
        return AddNote(d);
    }
    QStringList Names(const QList<CNotePartProInfo::StuPartPro>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << QString("%1@%2").arg(r.partName).arg(r.colOrder);
        return out;
    }
};

TEST_F(NotePartProDbTest, PrintRecordColumnsAreBuiltInsThenDataParts) {
    const QString id = AddSampleNote();
    // Print records of the note already stored: they receive the sub-table settings.
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NotePrintInfo (ID, NoteID) VALUES (1, ?), (2, '{other}')", {id}));
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NotePrintList (ID, InfoID, PartName) VALUES (1, 1, '摘要2'), "
                               "(2, 1, '收款人'), (3, 2, '摘要2')"));

    CNotePartProInfo props(&Conn());
    ASSERT_TRUE(props.InitNotePartProps(id, 1, 3));
    const auto rows = props.UserColumns(id, 3, 1);
    // The label, picture, rectangle and line give no column. The three built-ins take orders 0 to
    // 2, the data parts 3 to 5, and all three sub-table rows share order 6.
    EXPECT_EQ(Names(rows), QStringList({"操作员@0", "站点名称@1", "打印时间@2", "收款人@3", "金额@4",
                                        "日期@5", "摘要1@6", "摘要2@6", "摘要3@6"}));
    EXPECT_EQ(rows[4].dataType, 4);
    EXPECT_EQ(rows[5].dataType, 2);
    EXPECT_TRUE(rows[0].isBuiltIn);
    EXPECT_EQ(rows[0].fldName, "UserName");
    EXPECT_FALSE(rows[3].isBuiltIn);
    EXPECT_EQ(rows[3].colWidth, 100);
    // rows[7] is 摘要2, the second sub-table row.
    EXPECT_EQ(rows[7].subTableRowNum, 2);
    EXPECT_EQ(props.SubTables(id, 3), QStringList{"明细"});
    EXPECT_EQ(props.SubTableColNames(id, 3, 1), QStringList{"摘要"});
    EXPECT_EQ(props.SubTableColumnRows(id, 3, 1, "明细", "摘要").size(), 3);
    EXPECT_EQ(props.UserColumns(id, 3, 1, false, true).size(), 6);

    // Print list row 1 belongs to this note's print info 1 and names 摘要2, so it gains that part's
    // sub-table column and row number. Row 2 names a plain part and row 3 belongs to another note,
    // so both stay empty.
    EXPECT_EQ(Conn().QueryString("SELECT SubTableColName FROM CN_NotePrintList WHERE ID=1"), "摘要");
    EXPECT_EQ(Conn().QueryLong("SELECT SubTableRowNum FROM CN_NotePrintList WHERE ID=1"), 2);
    EXPECT_TRUE(Conn().QueryString("SELECT SubTableName FROM CN_NotePrintList WHERE ID=2").isEmpty());
    EXPECT_TRUE(Conn().QueryString("SELECT SubTableName FROM CN_NotePrintList WHERE ID=3").isEmpty());

    // A second call changes nothing; another user gets his own rows.
    ASSERT_TRUE(props.InitNotePartProps(id, 1, 3));
    ASSERT_TRUE(props.InitNotePartProps(id, 1, 4));
    // 18 is nine rows for each of users 3 and 4; repeating the call for user 3 added no
    // duplicates.
    EXPECT_EQ(props.Columns(id, 1).size(), 18);
}

TEST_F(NotePartProDbTest, RegionsWithoutPartsShowTheirBuiltInsOnly) {
    const QString id = AddSampleNote();
    CNotePartProInfo props(&Conn());
    ASSERT_TRUE(props.InitNotePartProps(id, 4, 3));
    const auto rows = props.UserColumns(id, 3, 4);
    // Region 4 holds only built-in fields: 25 of them, two of them hidden.
    ASSERT_EQ(rows.size(), 25);
    QStringList hidden;
    for (const auto& r : rows)
        if (!r.isVisible)
            hidden << r.fldName;
    EXPECT_EQ(hidden, QStringList({"PayeeID", "PayerID"}));
    EXPECT_EQ(rows.first().partName, "打印模板");
    EXPECT_EQ(rows.last().fldName, "Remark");
    // 23 matches the 25 rows less the two hidden ones.
    EXPECT_EQ(props.UserColumns(id, 3, 4, true).size(), 23);

    ASSERT_TRUE(props.InitNotePartProps(id, 2, 3));
    EXPECT_EQ(Names(props.UserColumns(id, 3, 2)),
              QStringList({"操作员@0", "站点名称@1", "打印时间@2", "票据名称@3"}));
    ASSERT_TRUE(props.InitNotePartProps(id, 5, 3));
    // Region 5 puts its own built-in 出票日期 first, yet the template parts still follow the
    // built-ins, starting at order 3.
    EXPECT_EQ(Names(props.UserColumns(id, 3, 5)).mid(0, 4),
              QStringList({"出票日期@0", "操作员@1", "站点名称@2", "收款人@3"}));
}

TEST_F(NotePartProDbTest, TemplateChangesFollowIntoEveryUsersColumns) {
    const QString id = AddSampleNote();
    CNotePartProInfo props(&Conn());
    for (int user : {3, 4})
        ASSERT_TRUE(props.InitNotePartProps(id, 1, user));
    ASSERT_TRUE(props.InitNotePartProps(id, 4, 3));

    // A user's own settings survive a rename.
    CNotePartProInfo::StuPartPro payee = props.UserColumns(id, 3, 1)[3];
    payee.colWidth = 250;
    payee.isSum = true;
    ASSERT_TRUE(props.Write(payee));
    ASSERT_TRUE(props.RenamePartProps(id, "收款人", "收款人全称"));
    CNotePartProInfo::StuPartPro read;
    ASSERT_TRUE(props.Read(payee.id, read));
    EXPECT_EQ(read.partName, "收款人全称");
    EXPECT_EQ(read.colWidth, 250);
    EXPECT_TRUE(read.isSum);

    ASSERT_TRUE(props.AddPartProps(id, "用途", 0));
    for (int user : {3, 4}) {
        const auto rows = props.UserColumns(id, user, 1);
        EXPECT_EQ(rows.last().partName, "用途");
        // The nine region-1 rows use orders 0 to 6, so the appended part takes order 7 for each
        // user.
        EXPECT_EQ(rows.last().colOrder, 7);
    }
    EXPECT_EQ(props.UserColumns(id, 3, 4).size(), 25); // the register shows no template parts
    EXPECT_EQ(props.PartDataType(id, "金额"), 4);

    ASSERT_TRUE(props.DeletePartProps(id, "金额"));
    // After the delete, only region 4's row of that name is left.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePartProperty WHERE PartName='金额'"),
              1); // register
    ASSERT_TRUE(props.Reset(id, 1, 3));
    EXPECT_EQ(props.UserColumns(id, 3, 1).size(), 9);
    // Reset brings back nine rows and drops the width of 250 written earlier, leaving the default
    // of 100.
    EXPECT_EQ(props.UserColumns(id, 3, 1)[3].colWidth, 100);
}
} // namespace

namespace {
TEST_F(NotePartProDbTest, UpgradeAddsTheSubTableColumnsToAnOlderTable) {
    // Rebuild the table without the three sub-table columns and give it one existing row.
    ASSERT_TRUE(Conn().Execute("DROP TABLE CN_NotePartProperty"));
    ASSERT_TRUE(Conn().Execute("CREATE TABLE CN_NotePartProperty (ID INTEGER PRIMARY KEY, UserID INTEGER, "
                               "NoteID VARCHAR(38), PartName VARCHAR(100))"));
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NotePartProperty (ID, UserID, NoteID, PartName) VALUES "
                               "(1, 3, 'n', '金额')"));
    QString message;
    ASSERT_TRUE(UpgradeNotePartProperty(Conn(), message)) << message.toStdString();
    ASSERT_TRUE(UpgradeNotePartProperty(Conn(), message)) << message.toStdString(); // nothing left to add
    for (const char* column : {"SubTableName", "SubTableRowNum", "SubTableColName"})
        EXPECT_TRUE(Conn().ColumnExists("CN_NotePartProperty", column)) << column;
    // The row that predates the upgrade reads 0 and an empty name in the added columns.
    EXPECT_EQ(Conn().QueryLong("SELECT SubTableRowNum FROM CN_NotePartProperty WHERE ID=1"), 0);
    EXPECT_TRUE(Conn().QueryString("SELECT SubTableName FROM CN_NotePartProperty WHERE ID=1").isEmpty());
}
} // namespace

// An unreadable template must not leave the built-in columns alone for good: nothing is written, and a
// later call, once the template reads, makes the full list.
TEST_F(NotePartProDbTest, UnreadablePartListWritesNothingAndALaterCallTriesAgain) {
    const QString id = AddSampleNote();
    // Keep the valid template bytes so they can be restored after the corruption.
    const QByteArray good = Notes().ReadNoteTemplate(id, false);
    ASSERT_FALSE(good.isEmpty());
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_NoteBase SET NoteData=? WHERE NoteID=?", {QByteArray("not a bill"), id}));
    CNotePartProInfo props(&Conn());
    EXPECT_FALSE(props.InitNotePartProps(id, 1, 3));
    // Not even the built-in rows are written for the note when its template fails to read.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePartProperty WHERE NoteID=?", {id}), 0);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteBase SET NoteData=? WHERE NoteID=?", {good, id}));
    ASSERT_TRUE(props.InitNotePartProps(id, 1, 3));
    // Nine rows, the same full list as in the first test, once the bytes are back.
    EXPECT_EQ(props.UserColumns(id, 3, 1).size(), 9);
}
