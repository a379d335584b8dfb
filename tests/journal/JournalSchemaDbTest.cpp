/*
 * Verifies the account schema on the engine under test. It checks every journal table, two
 * columns, and CN_AcctBookView, which gives journal entries the names of their person, unit,
 * department and project. A second test drops the view to show that ApplyMissing recreates only
 * what is absent and reports it, and that RecreateViews picks up a column added later.
 */
#include "JournalFixture.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctInfo.h"

namespace {

class JournalSchemaDb : public JournalFixture {
protected:
    // The view is looked up by its lowercased name: through sqlite_master on SQLite and through
    // information_schema.views otherwise.
    bool ViewExists() {
        // The view answers a query exactly when it exists; asked through the catalogue of each engine.
        const QString sql =
            Conn().Engine() == DbEngine::Sqlite
                ? "SELECT name FROM sqlite_master WHERE type='view' AND lower(name)='cn_acctbookview'"
                : "SELECT table_name FROM information_schema.views WHERE lower(table_name)="
                  "'cn_acctbookview'";
        return Conn().HasRows(sql);
    }
};

TEST_F(JournalSchemaDb, EveryTableExistsAndTheViewJoinsTheNames) {
    for (const char* table :
         {"CN_AcctInfo", "CN_AcctBookCustomRule", "CN_AcctParam", "CN_AcctPeriod", "CN_AcctBook",
          "CN_AcctBookInnerRelate", "CN_CashSerialNumber", "CN_CashCheck", "CN_AcctReportDisRule",
          "CN_CBRelate", "CN_CARelate", "CN_VARelate", "CN_GLVouch"})
        EXPECT_TRUE(Conn().TableExists(table)) << table;
    EXPECT_TRUE(Conn().ColumnExists("CN_AcctParam", "pubbrxts"));
    EXPECT_TRUE(Conn().ColumnExists("CN_GLVouch", "CheckFlag"));
    EXPECT_TRUE(ViewExists());

    const int person = Conn().QueryLong("INSERT INTO CN_Person (PersonName) VALUES ('王五') RETURNING ID");
    const int unit = Conn().QueryLong("INSERT INTO CN_Unit (UnitName) VALUES ('甲公司') RETURNING ID");
    const int dept =
        Conn().QueryLong("INSERT INTO CN_LevelList (ClassID,ParentID,LevelName) VALUES (2,0,'财务部') "
                         "RETURNING ID");
    const int acct = Acct("工行");
    // The entry refers to all three rows by id. The view resolves them to names, and ProjectName
    // stays null because no project is set.
    const int entry = Conn().QueryLong(
        "INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Period,Debit,PersonID,UnitID,DeptID) "
        "VALUES (?,1,?,1,12.5,?,?,?) RETURNING ID",
        {acct, JournalDayText(QDate(2026, 1, 5)), person, unit, dept});
    ASSERT_GT(entry, 0) << Conn().ErrorText().toStdString();
    CAdoRecordSet rs(&Conn());
    ASSERT_TRUE(rs.Open("SELECT * FROM CN_AcctBookView WHERE ID=?", {entry}));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Value("PersonName").toString(), "王五");
    EXPECT_EQ(rs.Value("UnitName").toString(), "甲公司");
    EXPECT_EQ(rs.Value("DeptName").toString(), "财务部");
    EXPECT_TRUE(rs.Value("ProjectName").isNull());
    EXPECT_DOUBLE_EQ(rs.Value("Debit").toDouble(), 12.5);
}

// An account set made before the view existed gets it from the start-up completion; once there it is left
// alone, and an added column reaches it when the views are recreated.
TEST_F(JournalSchemaDb, MissingViewIsAddedAndRecreatedViewSeesNewColumns) {
    ASSERT_TRUE(Conn().Execute("DROP VIEW CN_AcctBookView"));
    QStringList created;
    QString error;
    // ApplyMissing lists what it created, which here is just the dropped view.
    ASSERT_TRUE(CSchema::ApplyMissing(CSchema::Account, Conn(), &created, &error)) << error.toStdString();
    EXPECT_EQ(created, QStringList{"CN_AcctBookView"});
    EXPECT_TRUE(ViewExists());
    // A second call finds nothing missing, and created comes back empty rather than still holding
    // the view.
    ASSERT_TRUE(CSchema::ApplyMissing(CSchema::Account, Conn(), &created, &error)) << error.toStdString();
    EXPECT_TRUE(created.isEmpty());

    // The new column defaults to 7. After RecreateViews, an entry inserted without Extra reads 7
    // through the view.
    ASSERT_TRUE(Conn().Execute("ALTER TABLE CN_AcctBook ADD Extra INTEGER DEFAULT 7"));
    ASSERT_TRUE(CSchema::RecreateViews(CSchema::Account, Conn(), &error)) << error.toStdString();
    const int acct = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash);
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_AcctBook (AcctID,AcctDate) VALUES (?,?)",
                               {acct, JournalDayText(QDate(2026, 2, 1))}));
    EXPECT_EQ(Conn().QueryLong("SELECT Extra FROM CN_AcctBookView"), 7);
}

} // namespace
