/*
 * Runs CAdoCommand against a live test database. A text command has its placeholders bound from
 * created parameters, is run again after one value changes, and is read back both as a single
 * value and as a recordset. A stored-procedure call must fail on the embedded engine, while on the
 * server engine it answers the joined texts and refuses command text that carries a second
 * statement.
 */
#include "db/AdoCommand.h"
#include "db/AdoRecordSet.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class AdoCommandDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        db = std::make_unique<CTestDatabase>();
        ASSERT_TRUE(db->Connection().IsOpen());
    }
    std::unique_ptr<CTestDatabase> db;
};

TEST_F(AdoCommandDbTest, TextCommandBindsItsParameters) {
    CAdoConnection& c = db->Connection();
    ASSERT_TRUE(c.Execute("CREATE TABLE T_P (ID INTEGER, Name VARCHAR(40))"));
    CAdoCommand cmd(&c);
    cmd.SetCommandText("INSERT INTO T_P (ID, Name) VALUES (?, ?)");
    cmd.CreateParameter("id", 3, 1, 4, 7);
    cmd.CreateParameter("name", 200, 1, 20, "x'; DROP TABLE T_P; --");
    ASSERT_TRUE(cmd.Execute()) << c.ErrorText().toStdString();
    // The parameter was created as "id" and is found here as "ID", so the lookup ignores letter
    // case; only the value changes, so the second run adds a second row with the same name.
    cmd.Parameter("ID")->SetValue(8);
    ASSERT_TRUE(cmd.Execute());
    // A count of 2 shows the text with a quote and a trailing statement was stored as plain data
    // both times, and the table still exists.
    EXPECT_EQ(c.QueryLong("SELECT COUNT(*) FROM T_P WHERE Name = ?", {"x'; DROP TABLE T_P; --"}), 2);

    CAdoCommand query(&c);
    query.SetCommandText("SELECT Name FROM T_P WHERE ID = ?");
    query.CreateParameter("id", 3, 1, 4, 8);
    QVariant first;
    ASSERT_TRUE(query.Execute(&first));
    EXPECT_EQ(first.toString(), "x'; DROP TABLE T_P; --");
    CAdoRecordSet rows;
    ASSERT_TRUE(query.Execute(rows));
    EXPECT_EQ(rows.RecordCount(), 1);
}

TEST_F(AdoCommandDbTest, StoredProcedureCall) {
    CAdoConnection& c = db->Connection();
    CAdoCommand cmd(&c);
    cmd.SetCommandText("pavlin_test_proc");
    cmd.SetCommandType(adCmdStoredProc);
    cmd.CreateParameter("a", 200, 1, 20, "ab");
    cmd.CreateParameter("b", 200, 1, 20, "cd");
    QVariant result;
    if (c.Engine() == DbEngine::Sqlite) {
        EXPECT_FALSE(cmd.Execute(&result)); // the embedded engine has no stored procedures
        EXPECT_FALSE(c.ErrorText().isEmpty());
        return;
    }
    ASSERT_TRUE(c.Execute("CREATE FUNCTION pavlin_test_proc(a TEXT, b TEXT) RETURNS TEXT LANGUAGE sql AS "
                          "'SELECT a || b'"));
    ASSERT_TRUE(cmd.Execute(&result)) << c.ErrorText().toStdString();
    EXPECT_EQ(result.toString(), "abcd");
    // Command text holding a second statement after the procedure name makes the call fail rather
    // than run either part.
    cmd.SetCommandText("pavlin_test_proc(1); DROP TABLE x");
    EXPECT_FALSE(cmd.Execute(&result));
}

} // namespace
