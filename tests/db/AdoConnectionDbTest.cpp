/*
 * Exercises CAdoConnection on a live test database; each test starts from a fresh database holding
 * T_Item, whose column types come from the dialect's schema placeholders. The tests cover the
 * scalar query helpers and their text conversions, batches that run all or nothing, nested
 * BeginTrans/CommitTrans/RollbackTrans levels and how a failed statement dooms a level, and the
 * error text and list a failure leaves. They also cover catalog lookups, the dialect's casts and
 * identifier quoting, reuse of kept statements, the CDbTransaction guard, and exact round trips of
 * bound values. Several checks branch on Engine(), since the embedded engine and PostgreSQL
 * differ.
 */
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/SqlDialect.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class AdoConnectionDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        db = std::make_unique<CTestDatabase>();
        ASSERT_TRUE(Db().IsOpen()) << Db().ErrorText().toStdString();
        // The braced placeholders stand for column types that differ by engine, so the same table
        // text creates T_Item on both engines.
        const QString sql = Db().Dialect().ExpandSchema(
            "CREATE TABLE T_Item (ID {IDENTITY}, Name VARCHAR(50), Amount {DOUBLE}, Qty INTEGER, "
            "Made {DATETIME}, Pic {BLOB})");
        ASSERT_TRUE(Db().Execute(sql)) << Db().ErrorText().toStdString();
    }
    CAdoConnection& Db() { return db->Connection(); }
    // Counts every row of T_Item; the batch and transaction tests use it to see what a failure
    // left behind.
    int Count() { return Db().QueryLong("SELECT COUNT(*) FROM T_Item"); }

    std::unique_ptr<CTestDatabase> db;
};

TEST_F(AdoConnectionDbTest, QueryConversionsToText) {
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Amount, Qty, Made) VALUES (?, ?, ?, ?)",
                             {"a", 12.5, 7, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES (NULL)"));
    // A query that finds no row answers empty text, and so does a NULL value in a row that is
    // found.
    EXPECT_EQ(Db().QueryString("SELECT Name FROM T_Item WHERE Qty = 99"), "");
    EXPECT_EQ(Db().QueryString("SELECT Amount FROM T_Item WHERE Name IS NULL"), "");
    // Double and decimal values come back as text with eight fractional digits, so 12.5 becomes
    // "12.50000000"; integers carry no fraction and date-times read as "yyyy-MM-dd hh:mm:ss".
    EXPECT_EQ(Db().QueryString("SELECT Amount FROM T_Item WHERE Name = ?", {"a"}), "12.50000000");
    EXPECT_EQ(Db().QueryString("SELECT Qty FROM T_Item WHERE Name = 'a'"), "7");
    EXPECT_EQ(Db().QueryString("SELECT Made FROM T_Item WHERE Name = 'a'"), "2024-02-29 13:05:09");
    EXPECT_EQ(Db().QueryString("SELECT Name FROM T_Item WHERE Qty = 7"), "a");
    EXPECT_EQ(Db().QueryString("SELECT COUNT(*) FROM T_Item"), "2");
    EXPECT_EQ(Db().QueryString("SELECT CAST(12.5 AS DECIMAL(10, 2))"), "12.50000000"); // decimals too
    EXPECT_EQ(Db().QueryDouble("SELECT AVG(Qty) FROM T_Item"), 7.0);
    EXPECT_EQ(Db().QueryDate("SELECT Made FROM T_Item WHERE Name = 'a'"),
              QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
    EXPECT_EQ(Db().QueryDouble("SELECT Amount FROM T_Item WHERE Qty = 7"), 12.5);
    // With no row, the numeric helpers answer 0 and the date helper answers AdoZeroDate().
    EXPECT_EQ(Db().QueryLong("SELECT Qty FROM T_Item WHERE Qty = 99"), 0);
    EXPECT_EQ(Db().QueryDate("SELECT Made FROM T_Item WHERE Qty = 99"), AdoZeroDate());
    EXPECT_TRUE(Db().HasRows("SELECT ID FROM T_Item"));
    EXPECT_FALSE(Db().HasRows("SELECT ID FROM T_Item WHERE 1 = 0"));
}

TEST_F(AdoConnectionDbTest, EmptyTextIsWrittenAsNull) {
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Item WHERE 1 = 0"));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("name", QString()));
    ASSERT_TRUE(rs.SetValue("Qty", 3));
    ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Item WHERE Name IS NULL AND Qty = 3"), 1);
    QString name = "x";
    ASSERT_TRUE(rs.GetValue("NAME", name));
    EXPECT_EQ(name, "");
}

TEST_F(AdoConnectionDbTest, BatchWhoseThirdStatementFailsLeavesNothing) {
    const QList<SqlStatement> batch = {
        {"INSERT INTO T_Item (Name) VALUES (?)", {"one"}},
        {"INSERT INTO T_Item (Name) VALUES (?)", {"two"}},
        {"INSERT INTO T_Missing (Name) VALUES (?)", {"three"}},
        {"INSERT INTO T_Item (Name) VALUES (?)", {"four"}},
    };
    // The third statement names a missing table, so the batch fails and the first two inserts are
    // undone as well: the count stays 0.
    EXPECT_FALSE(Db().ExecuteBatch(batch));
    EXPECT_FALSE(Db().ErrorText().isEmpty());
    EXPECT_EQ(Count(), 0);
    // The connection is usable afterwards, and a good batch commits everything.
    EXPECT_TRUE(Db().ExecuteBatch(
        QStringList{"INSERT INTO T_Item (Name) VALUES ('one')", "INSERT INTO T_Item (Name) VALUES ('two')"}));
    // Both statements of the plain-text batch committed, which shows the earlier failure left
    // nothing open on the connection.
    EXPECT_EQ(Count(), 2);
}

TEST_F(AdoConnectionDbTest, BatchInsideTransactionRollsBackOnlyItself) {
    // BeginTrans answers the nesting level it opened, 1 for the outermost.
    ASSERT_EQ(Db().BeginTrans(), 1);
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES ('kept')"));
    // The failing batch undoes only its own insert of 'lost'; the 'kept' row from the enclosing
    // transaction survives, and the commit below still succeeds, unlike the failed plain statement
    // in the next test.
    EXPECT_FALSE(
        Db().ExecuteBatch(QStringList{"INSERT INTO T_Item (Name) VALUES ('lost')", "SELECT * FROM nope"}));
    ASSERT_TRUE(Db().CommitTrans()) << Db().ErrorText().toStdString();
    EXPECT_EQ(Db().QueryString("SELECT Name FROM T_Item"), "kept");
    EXPECT_EQ(Count(), 1);
}

TEST_F(AdoConnectionDbTest, FailedStatementInTransactionPreventsCommitOnBothEngines) {
    ASSERT_EQ(Db().BeginTrans(), 1);
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES ('a')"));
    EXPECT_FALSE(Db().Execute("INSERT INTO T_Missing (Name) VALUES ('b')"));
    // A failed plain statement dooms the whole transaction on both engines: the commit is refused
    // and the earlier insert of 'a' is gone as well.
    EXPECT_FALSE(Db().CommitTrans());
    EXPECT_EQ(Count(), 0);
}

// An inner level rolled back undoes only its own work, a failed statement inside it included; a failure
// the inner level did not undo still dooms the outer transaction.
TEST_F(AdoConnectionDbTest, NestedTransactions) {
    struct Case {
        const char* name;
        bool outerFails;  // a statement of the outer level fails before the inner level starts
        bool innerFails;  // a statement of the inner level fails
        bool innerCommit; // the inner level is committed rather than rolled back
        bool outerCommits;
        // The names left after the outer commit, joined with commas in name order; empty when the
        // outer commit fails.
        const char* kept;
    };
    // In "inner work rolled back", 'a' is inserted at the outer level, 'b' inside the undone inner
    // level and 'c' after it, giving "a,c". In "inner failure committed", the inner commit is
    // refused, the failure stays, and the outer commit fails with nothing kept.
    const Case cases[] = {
        {"inner failure rolled back", false, true, false, true, "a,c"},
        {"inner work rolled back", false, false, false, true, "a,c"},
        {"inner work committed", false, false, true, true, "a,b,c"},
        {"inner failure committed", false, true, true, false, ""},
        {"outer failure survives inner rollback", true, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Db().Execute("DELETE FROM T_Item"));
        ASSERT_EQ(Db().BeginTrans(), 1);
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES ('a')"));
        if (c.outerFails) {
            EXPECT_FALSE(Db().Execute("INSERT INTO T_Missing (Name) VALUES ('x')"));
        }
        // Level 2 means an inner level opened; after an outer failure the engine may refuse it,
        // and the case then runs at the outer level only.
        const bool inner = Db().BeginTrans() == 2;
        EXPECT_TRUE(inner || c.outerFails)
            << Db().ErrorText().toStdString(); // PostgreSQL refuses after a failure
        // The result goes unchecked because, after an outer failure, the engine may refuse this
        // statement too.
        Db().Execute("INSERT INTO T_Item (Name) VALUES ('b')");
        if (c.innerFails) {
            EXPECT_FALSE(Db().Execute("INSERT INTO T_Missing (Name) VALUES ('x')"));
        }
        if (inner) {
            if (c.innerCommit) {
                // Committing an inner level succeeds only when no statement inside it failed.
                EXPECT_EQ(Db().CommitTrans(), !c.innerFails);
            } else {
                EXPECT_TRUE(Db().RollbackTrans()) << Db().ErrorText().toStdString();
            }
        }
        // Unchecked for the same reason; the outer commit below decides whether 'c' is kept.
        Db().Execute("INSERT INTO T_Item (Name) VALUES ('c')");
        EXPECT_EQ(Db().CommitTrans(), c.outerCommits) << Db().ErrorText().toStdString();
        QStringList names;
        CAdoRecordSet rs(&Db());
        ASSERT_TRUE(rs.Open("SELECT Name FROM T_Item ORDER BY Name"));
        // Texts() yields each row as a list of texts; column 0 is the name, taken in the ORDER BY
        // order.
        for (const QStringList& row : rs.Texts())
            names << row.value(0);
        EXPECT_EQ(names.join(','), c.kept);
    }
}

TEST_F(AdoConnectionDbTest, FailedExecuteReportsAndLeavesConnectionUsable) {
    EXPECT_FALSE(Db().Execute("INSERT INTO T_Missing (Name) VALUES ('x')"));
    const QString text = Db().ErrorText();
    // The error text is made of "Description: " and "\r\nState: " parts ending in CRLF, and the
    // engine's own "ERROR:" prefix does not follow "Description: ".
    EXPECT_TRUE(text.startsWith("Description: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nState: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_FALSE(text.startsWith("Description: ERROR:")) << text.toStdString();
    // One failed statement leaves exactly one entry in Errors(), with a nonzero native code, and
    // its description appears in the error text.
    ASSERT_EQ(Db().Errors().size(), 1);
    EXPECT_NE(Db().Errors()[0].native, 0);
    EXPECT_TRUE(text.contains(Db().Errors()[0].description));
    // A later successful statement empties ErrorText, so the text describes only the last
    // statement run.
    EXPECT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES ('x')"));
    EXPECT_TRUE(Db().ErrorText().isEmpty());
    // QueryString on a failing statement answers empty text instead of signalling the failure in
    // its result.
    EXPECT_EQ(Db().QueryString("SELECT Name FROM T_Missing"), "");
}

// Table and column names are matched regardless of letter case, in both arguments of ColumnExists
// and in the schema table list.
TEST_F(AdoConnectionDbTest, CatalogLookupsIgnoreLetterCase) {
    EXPECT_TRUE(Db().TableExists("T_Item"));
    EXPECT_TRUE(Db().TableExists("t_item"));
    EXPECT_FALSE(Db().TableExists("T_Other"));
    EXPECT_TRUE(Db().ColumnExists("T_ITEM", "amount"));
    EXPECT_FALSE(Db().ColumnExists("T_Item", "Nothing"));
    EXPECT_TRUE(Db().OpenSchemaTables().join(',').contains("T_Item", Qt::CaseInsensitive));
}

// A connection created but never given connection text refuses Open, and every helper then answers
// its empty value: false, "", AdoZeroDate() and -1 from ListDatabaseSessions.
TEST_F(AdoConnectionDbTest, OpenWithoutTextFailsAtOnce) {
    CAdoConnection fresh;
    fresh.CreateConnection();
    EXPECT_FALSE(fresh.Open());
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_FALSE(fresh.Execute("SELECT 1"));
    EXPECT_EQ(fresh.QueryString("SELECT 1"), "");
    EXPECT_EQ(fresh.QueryDate("SELECT 1"), AdoZeroDate());
    QList<int> sessions;
    EXPECT_EQ(fresh.ListDatabaseSessions("x", sessions), -1);
}

TEST_F(AdoConnectionDbTest, DialectCastsNeverFailOnEmptyOrBadText) {
    const CSqlDialect& d = Db().Dialect();
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Qty) VALUES ('', 1)"));
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Qty) VALUES ('abc', 2)"));
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Qty) VALUES (' 42x', 3)"));
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Qty) VALUES ('2024-03-01 08:30:00', 4)"));
    struct Case {
        int qty;
        int asInt;
        double asFloat;
        bool isDate;
    };
    // By Qty: empty text and "abc" cast to 0 and to no date; " 42x" casts to its leading number
    // 42; the date text casts to 2024, its leading number, and to itself as a date-time.
    for (const Case& c : {Case{1, 0, 0.0, false}, Case{2, 0, 0.0, false}, Case{3, 42, 42.0, false},
                          Case{4, 2024, 2024.0, true}}) {
        SCOPED_TRACE(c.qty);
        const QString where = QString(" FROM T_Item WHERE Qty = %1").arg(c.qty);
        EXPECT_EQ(Db().QueryLong("SELECT " + d.CastInt("Name") + where), c.asInt)
            << Db().ErrorText().toStdString();
        EXPECT_EQ(Db().QueryDouble("SELECT " + d.CastFloat("Name") + where), c.asFloat);
        // No cast raises an engine error on bad text, which is checked by ErrorText staying empty.
        EXPECT_TRUE(Db().ErrorText().isEmpty()) << Db().ErrorText().toStdString();
        const QString date = Db().QueryString("SELECT " + d.CastDateTime("Name") + where);
        EXPECT_TRUE(Db().ErrorText().isEmpty()) << Db().ErrorText().toStdString();
        EXPECT_EQ(date, c.isDate ? "2024-03-01 08:30:00" : "");
        if (c.isDate) {
            // CastDate keeps the day and sets the time to midnight.
            EXPECT_EQ(Db().QueryString("SELECT " + d.CastDate("Name") + where), "2024-03-01 00:00:00");
        }
    }
    // Bound text goes through the same casts.
    EXPECT_EQ(Db().QueryLong("SELECT " + d.CastInt("?"), {QString("")}), 0);
    // A bound empty text goes through CastInt to 0 without an error, just like an empty column
    // value.
    EXPECT_TRUE(Db().ErrorText().isEmpty()) << Db().ErrorText().toStdString();
}

TEST_F(AdoConnectionDbTest, IdentifiersFromDataAreCheckedAndQuoted) {
    // Valid names are wrapped in double quotes. A name holding a double quote, starting with a
    // digit, holding spaces or a semicolon, or too long yields empty text, which callers must
    // check before using it.
    EXPECT_EQ(CSqlDialect::QuoteIdentifier("收款单位"), "\"收款单位\"");
    EXPECT_EQ(CSqlDialect::QuoteIdentifier("a\"b"), "");
    EXPECT_EQ(CSqlDialect::QuoteIdentifier("1abc"), "");
    EXPECT_EQ(CSqlDialect::QuoteIdentifier("x; DROP TABLE T_Item"), "");
    // 22 characters of three UTF-8 bytes each make 66 bytes and are refused, while the
    // four-character name above, 12 bytes, passes.
    EXPECT_EQ(CSqlDialect::QuoteIdentifier(QString(22, QChar(0x4E2D))), ""); // 66 bytes
    ASSERT_TRUE(Db().Execute("CREATE TABLE T_Work (ID INTEGER, " + CSqlDialect::QuoteIdentifier("收款单位") +
                             " VARCHAR(20))"));
    EXPECT_TRUE(Db().ColumnExists("T_Work", "收款单位"));
}

} // namespace

namespace {

// A statement that failed because its table did not exist yet succeeds once the table is created,
// and again on a second run; the count of 2 shows the first failure left no row.
TEST_F(AdoConnectionDbTest, StatementFailingBeforeItsTableExistsWorksOnceItDoes) {
    const QString insert = "INSERT INTO T_Later (Name) VALUES (?)";
    EXPECT_FALSE(Db().Execute(insert, {"a"}));
    ASSERT_TRUE(Db().Execute("CREATE TABLE T_Later (Name VARCHAR(10))"));
    EXPECT_TRUE(Db().Execute(insert, {"b"})) << Db().ErrorText().toStdString();
    EXPECT_TRUE(Db().Execute(insert, {"c"}));
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Later"), 2);
}

TEST_F(AdoConnectionDbTest, KeptReadsArePreparedOnceAndFollowTableChanges) {
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name, Qty) VALUES (?, ?)", {"a", 7}));
    const QString read = "SELECT Name, Qty FROM T_Item WHERE Name = ?";
    // The same read runs three times; on PostgreSQL the count in pg_prepared_statements below
    // shows it was prepared only once.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Db().QueryString(read, {"a"}), "a");
    // An insert reading back its ID is kept as well: each run still inserts and answers its own row.
    const QString insert = "INSERT INTO T_Item (Name, Qty) VALUES (?, ?) RETURNING ID";
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << Db().QueryLong(insert, {"b", i});
    // Each run of the kept insert answers its own new ID, in rising order; the Qty stored under
    // the third ID is 2, that run's i.
    EXPECT_TRUE(ids[0] > 0 && ids[0] < ids[1] && ids[1] < ids[2]) << ids[0] << ids[1] << ids[2];
    EXPECT_EQ(Db().QueryLong("SELECT Qty FROM T_Item WHERE ID = ?", {ids[2]}), 2);
    const bool pg = Db().Engine() == DbEngine::Postgres;
    if (pg) {
        EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                                 {"%Name, Qty FROM T_Item%"}),
                  1);
        EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                                 {"%RETURNING ID%"}),
                  1);
        // The server refuses to run a prepared read whose result type changed under it.
        ASSERT_TRUE(Db().Execute("ALTER TABLE T_Item ALTER COLUMN Name TYPE VARCHAR(80)"));
    }
    // Adding a column after the read was kept leaves the kept read answering only its two named
    // columns.
    ASSERT_TRUE(Db().Execute("ALTER TABLE T_Item ADD Extra INTEGER"));
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open(read, {"a"})) << Db().ErrorText().toStdString();
    EXPECT_EQ(rs.FieldCount(), 2);
    // A read of every column is never kept, so it sees the new one.
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Item WHERE Name = ?", {"a"})) << Db().ErrorText().toStdString();
    // Seven columns: the six T_Item was created with plus Extra.
    EXPECT_EQ(rs.FieldCount(), 7);
}

TEST_F(AdoConnectionDbTest, TransactionGuardRollsBackUnlessCommitted) {
    {
        // A guard that goes out of scope without Commit rolls its work back, so the 'dropped' row
        // is gone; the committed guard below keeps its row.
        CDbTransaction t(Db());
        ASSERT_TRUE(t.IsActive());
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES (?)", {"dropped"}));
    }
    EXPECT_EQ(Count(), 0);
    {
        CDbTransaction t(Db());
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES (?)", {"kept"}));
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(Count(), 1);
}

} // namespace

namespace {

TEST_F(AdoConnectionDbTest, BoundValuesRoundTripExactly) {
    // Texts with quotes, backslashes, comment and statement marks, characters beyond the Basic
    // Multilingual Plane, and placeholder-like tokens; each is bound, then found again by an
    // equality search on the same text.
    const QStringList texts = {"O'Brien", "back\\slash\\'", "\"dq\" -- ;", "中文 ☺ 😀", "$1 ? :name"};
    for (const QString& t : texts)
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Name) VALUES (?)", {t}))
            << Db().ErrorText().toStdString();
    for (const QString& t : texts)
        EXPECT_TRUE(Db().HasRows("SELECT ID FROM T_Item WHERE Name = ?", {t})) << t.toStdString();
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Item"), texts.size());

    // Doubles that need all 17 significant digits must come back equal: 0.1 + 0.2 is
    // 0.30000000000000004, not 0.3, and 1e15 + 0.5 keeps its half.
    for (double v : {0.1 + 0.2, 1234567.891234567, -0.000123456789012345, 1e15 + 0.5}) {
        ASSERT_TRUE(Db().Execute("DELETE FROM T_Item"));
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Item (Amount) VALUES (?)", {v}));
        EXPECT_EQ(Db().QueryDouble("SELECT Amount FROM T_Item"), v);
    }
    ASSERT_TRUE(Db().Execute("DELETE FROM T_Item"));
    ASSERT_TRUE(
        Db().Execute("INSERT INTO T_Item (Qty, Made) VALUES (?, ?)", {-2147483647, "2024-01-02 00:00:00"}));
    EXPECT_EQ(Db().QueryLong("SELECT Qty FROM T_Item"), -2147483647);
    // Half-open ranges over dates bound as text compare the same on both engines.
    EXPECT_TRUE(
        Db().HasRows("SELECT ID FROM T_Item WHERE Made >= ? AND Made < ?",
                     {QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QDateTime(QDate(2024, 1, 3), QTime(0, 0))}));
}

} // namespace
