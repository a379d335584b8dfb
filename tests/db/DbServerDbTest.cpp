/*
 * Exercises CDbServer's database life cycle on the test engine: creating an empty database,
 * installing it as a named template with a signature, creating databases from that template,
 * listing and dropping them, and backing up and restoring. The fixture helpers create a small
 * T_Note table and read its names back in ID order, so each test can see which rows survived.
 * Unique adds the process id to each name, so concurrent runs on one server do not collide. A last
 * test checks how schema scripts split into statements.
 */
#include "db/AdoRecordSet.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DbServerDbTest : public ::testing::Test {
protected:
    void SetUp() override { PAVLIN_REQUIRE_ENGINE(); }
    // Builds a new CDbServer on each call from the current test server's address and login.
    CDbServer Server() const {
        const TestServer s = TestServer::Current();
        return CDbServer(s.server, s.user, s.password);
    }
    static QString Unique(const QString& stem) {
        return QString("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
    }
    static bool Fill(CAdoConnection& c, const QStringList& names) {
        // ExpandSchema replaces the {IDENTITY} placeholder through the connection's dialect before
        // the statement runs. Any failed statement makes Fill return false at once.
        if (!c.Execute(c.Dialect().ExpandSchema("CREATE TABLE T_Note (ID {IDENTITY}, Name VARCHAR(40))")))
            return false;
        for (const QString& n : names) {
            // Each name is passed as a bound parameter, so non-ASCII text needs no quoting in the
            // SQL.
            if (!c.Execute("INSERT INTO T_Note (Name) VALUES (?)", {n}))
                return false;
        }
        return true;
    }
    // Returns the names joined by commas, or "<error>" when the select fails. A failure therefore
    // shows up in the compared string instead of passing as an empty result.
    static QString Names(CAdoConnection& c) {
        CAdoRecordSet rs(&c);
        QStringList names;
        if (!rs.Open("SELECT Name FROM T_Note ORDER BY ID"))
            return "<error>";
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString n;
            rs.GetValue("Name", n);
            names.append(n);
        }
        return names.join(',');
    }
};

TEST_F(DbServerDbTest, CreateFromTemplateListAndDrop) {
    CDbServer server = Server();
    const QString tmpl = Unique("TmplTest");
    const QString db = Unique("FromTmpl");
    // The template is first built and filled under a _build name, then installed under its final
    // name with its signature. After that the _build database no longer exists.
    ASSERT_TRUE(server.CreateEmptyDatabase(tmpl + "_build")) << server.LastError().toStdString();
    {
        // The connection is scoped to this block, so it is destroyed before InstallTemplate works
        // on the database.
        CAdoConnection c;
        c.CreateConnection();
        ASSERT_TRUE(server.OpenDatabase(c, tmpl + "_build"));
        ASSERT_TRUE(Fill(c, {"seed"}));
    }
    ASSERT_TRUE(server.InstallTemplate(tmpl + "_build", tmpl, "abc123")) << server.LastError().toStdString();
    EXPECT_EQ(server.TemplateSignature(tmpl), "abc123");
    EXPECT_FALSE(server.DatabaseExists(tmpl + "_build"));

    ASSERT_TRUE(server.CreateDatabase(db, tmpl)) << server.LastError().toStdString();
    EXPECT_FALSE(server.CreateDatabase(db, tmpl)); // exists already
    EXPECT_TRUE(server.DatabaseExists(db));
    EXPECT_TRUE(server.ListDatabases().contains(db));
    {
        CAdoConnection c;
        c.CreateConnection();
        ASSERT_TRUE(server.OpenDatabase(c, db));
        EXPECT_EQ(Names(c), "seed");
    }
    EXPECT_TRUE(server.DropDatabase(db)) << server.LastError().toStdString();
    EXPECT_FALSE(server.DatabaseExists(db));
    // Dropping a database that is already gone fails.
    EXPECT_FALSE(server.DropDatabase(db));
    // Dropping the template is only required to succeed when the engine is not the embedded one.
    EXPECT_TRUE(server.DropDatabase(tmpl) || server.Engine() == DbEngine::Sqlite);
}

TEST_F(DbServerDbTest, BackupThenRestoreGivesTheDataBack) {
    CDbServer server = Server();
    CTestDatabase db;
    ASSERT_TRUE(Fill(db.Connection(), {"one", "二"}));
    QTemporaryDir dir;
    const QString file = dir.filePath("backup.bak");
    // The name given to BackupDatabase is the one that ListBackups returns unchanged at the end.
    ASSERT_TRUE(server.BackupDatabase(db.Name(), file, "#@Ne@#first")) << server.LastError().toStdString();
    // The rows are changed after the backup, so a later restore can be seen to bring back "one,二".
    ASSERT_TRUE(db.Connection().Execute("DELETE FROM T_Note"));
    ASSERT_TRUE(db.Connection().Execute("INSERT INTO T_Note (Name) VALUES ('later')"));

    // Over the existing database: no session may stay on it (PostgreSQL refuses, as the server would).
    db.Connection().Close();
    ASSERT_TRUE(server.RestoreDatabase(file, db.Name())) << server.LastError().toStdString();
    std::unique_ptr<CAdoConnection> again = db.Connect();
    ASSERT_TRUE(again->IsOpen());
    EXPECT_EQ(Names(*again), "one,二");
    again.reset();

    // As a new database.
    const QString copy = Unique("RestoredCopy");
    // Restoring under a name that does not exist yet creates that database with the backed-up
    // rows.
    ASSERT_TRUE(server.RestoreDatabase(file, copy)) << server.LastError().toStdString();
    {
        CAdoConnection c;
        c.CreateConnection();
        ASSERT_TRUE(server.OpenDatabase(c, copy));
        EXPECT_EQ(Names(c), "one,二");
    }
    EXPECT_TRUE(server.DropDatabase(copy));

    // Exactly one backup was taken of this database. Its entry gives the name, the absolute path
    // of the file and a valid time.
    const QList<DbBackupStruct> backups = server.ListBackups(db.Name());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].name, "#@Ne@#first");
    EXPECT_EQ(backups[0].file, QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(backups[0].time.isValid());
}

TEST_F(DbServerDbTest, BadBackupFileLeavesTheDatabaseAsItWas) {
    CDbServer server = Server();
    CTestDatabase db;
    ASSERT_TRUE(Fill(db.Connection(), {"kept"}));
    db.Connection().Close();
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.bak");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but holds no backup.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(server.RestoreDatabase(bad, db.Name()));
    EXPECT_FALSE(server.LastError().isEmpty());
    // A file that does not exist also fails, and after both failures the original row "kept" is
    // still there.
    EXPECT_FALSE(server.RestoreDatabase(dir.filePath("missing.bak"), db.Name()));
    std::unique_ptr<CAdoConnection> again = db.Connect();
    EXPECT_EQ(Names(*again), "kept");
    // A backup of a database that does not exist fails without leaving a file behind.
    EXPECT_FALSE(server.BackupDatabase("pavlin_no_such_db", dir.filePath("x.bak")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bak")));
}

// EnsureTemplate builds the PavlinTmp template from the Account scripts and stamps it with their
// signature. A second call must also succeed, and a database can then be created from the
// template.
TEST_F(DbServerDbTest, EnsureTemplateBuildsOnceFromTheScripts) {
    CDbServer server = Server();
    QString error;
    ASSERT_TRUE(CSchema::EnsureTemplate(CSchema::Account, server, &error)) << error.toStdString();
    EXPECT_EQ(server.TemplateSignature("PavlinTmp"), CSchema::Signature(CSchema::Account));
    ASSERT_TRUE(CSchema::EnsureTemplate(CSchema::Account, server, &error)) << error.toStdString();
    const QString db = Unique("AcctFromTmpl");
    ASSERT_TRUE(server.CreateDatabase(db, "PavlinTmp")) << server.LastError().toStdString();
    CAdoConnection c;
    c.CreateConnection();
    ASSERT_TRUE(server.OpenDatabase(c, db));
    for (const QString& script : CSchema::Scripts(CSchema::Account))
        EXPECT_TRUE(script.startsWith("acct_"));
    c.Close();
    EXPECT_TRUE(server.DropDatabase(db));
}

// Split drops the comment line and ends a statement at each semicolon, even one on a line of its
// own. It returns each statement without its semicolon or surrounding whitespace, and the blank
// lines add no statement.
TEST(SchemaTest, ScriptsSplitIntoStatements) {
    const QStringList st =
        CSchema::Split("-- comment\nCREATE TABLE A (\n  ID INTEGER\n);\nINSERT INTO A VALUES (1)\n"
                       ";\n\nINSERT INTO A VALUES (2);\n");
    ASSERT_EQ(st.size(), 3);
    EXPECT_TRUE(st[0].startsWith("CREATE TABLE A ("));
    EXPECT_EQ(st[1], "INSERT INTO A VALUES (1)");
    EXPECT_EQ(st[2], "INSERT INTO A VALUES (2)");
}

} // namespace
