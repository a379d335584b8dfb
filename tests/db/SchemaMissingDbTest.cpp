/*
 * Checks how CSchema patches an existing database. StatementTable finds the table that a CREATE
 * TABLE, CREATE INDEX or INSERT statement acts on. ApplyMissing creates only the tables the
 * database lacks, seeds just those, and reports their names, leaving the rows of kept tables
 * alone.
 */
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

TEST(SchemaStatements, NameTheirTable) {
    const QList<QPair<QString, QString>> cases = {
        {"CREATE TABLE CN_Version (\n ID INTEGER)", "CN_Version"},
        {"create unique index IX_A on CN_A (X)", "CN_A"},
        {"CREATE INDEX IX_B ON CN_B (X, Y)", "CN_B"},
        {"INSERT INTO CN_C (A) VALUES (1)", "CN_C"},
        {"UPDATE CN_D SET A=1", ""},
    };
    for (const auto& [statement, table] : cases)
        EXPECT_EQ(CSchema::StatementTable(statement), table) << statement.toStdString();
}

class SchemaMissingTest : public ::testing::Test {
protected:
    void SetUp() override { PAVLIN_REQUIRE_ENGINE(); }
};

TEST_F(SchemaMissingTest, OlderDatabaseGetsOnlyTheTablesItLacksWithTheirSeedRows) {
    CTestDatabase db;
    CAdoConnection& conn = db.Connection();
    QString error;
    ASSERT_TRUE(CSchema::Apply(CSchema::Account, conn, &error)) << error.toStdString();

    // Nothing is missing in a fresh database.
    QStringList created;
    // Right after Apply, ApplyMissing finds every table present and reports none created.
    ASSERT_TRUE(CSchema::ApplyMissing(CSchema::Account, conn, &created, &error)) << error.toStdString();
    EXPECT_TRUE(created.isEmpty()) << created.join(',').toStdString();

    // A database of an earlier build: two tables absent, a kept table holding the user's rows.
    const int seeded = conn.QueryLong("SELECT COUNT(*) FROM CN_NoteType");
    ASSERT_GT(seeded, 0);
    ASSERT_TRUE(conn.Execute("DROP TABLE CN_NoteType"));
    ASSERT_TRUE(conn.Execute("DROP TABLE CN_PrinterParam"));
    // A user row in a table that is kept must survive ApplyMissing untouched.
    ASSERT_TRUE(conn.Execute("INSERT INTO CN_UserInfo (UserName) VALUES (?)", {"出纳"}));

    ASSERT_TRUE(CSchema::ApplyMissing(CSchema::Account, conn, &created, &error)) << error.toStdString();
    // The list is sorted, so the check does not depend on the order of creation.
    created.sort(Qt::CaseInsensitive);
    EXPECT_EQ(created, QStringList({"CN_NoteType", "CN_PrinterParam"}));
    EXPECT_EQ(conn.QueryLong("SELECT COUNT(*) FROM CN_NoteType"), seeded);
    EXPECT_TRUE(conn.TableExists("CN_PrinterParam"));
    EXPECT_EQ(conn.QueryString("SELECT UserName FROM CN_UserInfo"), "出纳");
    // Seed rows of tables that were kept are not added again.
    EXPECT_EQ(conn.QueryLong("SELECT COUNT(*) FROM CN_Version"), 1);
}
