/*
 * Runs CAdoConnection and CDbServer against the configured test server and checks how failures
 * reach the caller. A failed OpenSqlServer must return false with a non-empty ErrorText that
 * carries the expected native number and never contains the password that was sent. The cases that
 * need a real server skip on the embedded engine. Other tests cover building and parsing
 * ConnectionTextStruct, refusing database names that are not plain names, and listing, naming and
 * ending sessions.
 */
#include "db/DbServer.h"
#include "platform/HostName.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

// How failed connections and lost sessions reach the caller: the start-up tells an unreachable server from a
// refused login by the native numbers in ErrorText.
namespace {

// SetUp calls PAVLIN_REQUIRE_ENGINE before each test body, and server holds the engine, address
// and login of the current test server.
class ConnectionErrorDbTest : public ::testing::Test {
protected:
    void SetUp() override { PAVLIN_REQUIRE_ENGINE(); }
    TestServer server = TestServer::Current();
};

TEST_F(ConnectionErrorDbTest, UnreachableServerIsNative6) {
    if (server.engine != DbEngine::Postgres)
        GTEST_SKIP() << "the embedded engine has no server to reach";
    const int port = 1; // nothing listens on this privileged port
    CAdoConnection c;
    c.CreateConnection();
    // A short timeout bounds how long the attempt on the closed port can hold the test.
    c.SetConnectionTimeout(3);
    EXPECT_FALSE(c.OpenSqlServer(QString("127.0.0.1:%1").arg(port), "master", server.user, server.password));
    EXPECT_TRUE(c.ErrorText().contains("Native: 6,")) << c.ErrorText().toStdString();
    EXPECT_FALSE(c.ErrorText().contains(server.password));
}

TEST_F(ConnectionErrorDbTest, RefusedLoginIsNative18456) {
    if (server.engine != DbEngine::Postgres)
        GTEST_SKIP() << "the embedded engine has no login";
    // Two kinds of refusal are tried: a wrong password for the real user, and an unknown role with
    // the right password. Both must report the same native number, and neither may echo its
    // password.
    for (const auto& [user, password] : {std::pair<QString, QString>{server.user, "wrong-password"},
                                         std::pair<QString, QString>{"no_such_role", server.password}}) {
        CAdoConnection c;
        c.CreateConnection();
        EXPECT_FALSE(c.OpenSqlServer(server.server, "master", user, password));
        EXPECT_TRUE(c.ErrorText().contains("Native: 18456,")) << c.ErrorText().toStdString();
        EXPECT_FALSE(c.ErrorText().contains(password));
    }
}

TEST_F(ConnectionErrorDbTest, MasterOpensAndMissingDatabaseFails) {
    CAdoConnection c;
    c.CreateConnection();
    ASSERT_TRUE(c.OpenSqlServer(server.server, "Master", server.user, server.password))
        << c.ErrorText().toStdString();
    EXPECT_EQ(c.QueryLong("SELECT 1 + 1"), 2);
    // Reopening the same connection on a database that does not exist fails and leaves the
    // connection closed. Its error carries neither native number, so it stays distinct from an
    // unreachable server and from a refused login.
    EXPECT_FALSE(c.OpenSqlServer(server.server, "pavlin_missing_db", server.user, server.password));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.ErrorText().isEmpty());
    EXPECT_FALSE(c.ErrorText().contains("Native: 6,"));
    EXPECT_FALSE(c.ErrorText().contains("Native: 18456,"));
}

TEST_F(ConnectionErrorDbTest, ConnectionTextKeepsItsPartsAndMasksThePassword) {
    ConnectionTextStruct info;
    info.server = "db.example:5433";
    info.database = "PavlinSys";
    info.user = "sa";
    info.password = "p;a\"ss";
    // Build writes its parts in a fixed order with PWD last, and the password with a semicolon and
    // a quote must survive the round trip through Parse.
    const QString text = info.Build();
    EXPECT_TRUE(
        text.startsWith("Provider=SQLOLEDB.1; Data Source=db.example:5433; Initial Catalog=PavlinSys; "
                        "User ID=sa; PWD="));
    const ConnectionTextStruct back = ConnectionTextStruct::Parse(text);
    EXPECT_EQ(back.password, info.password);
    EXPECT_EQ(back.database, "PavlinSys");
    // Parse splits the Data Source at the colon into Host and Port.
    EXPECT_EQ(back.Host(), "db.example");
    EXPECT_EQ(back.Port(), 5433);
    // A comma also separates the port, and with no port given, Port returns 5432.
    EXPECT_EQ(ConnectionTextStruct::Parse("Data Source=h,6000").Port(), 6000);
    EXPECT_EQ(ConnectionTextStruct::Parse("Data Source=h").Port(), 5432);
    // Masked shows the password as six asterisks and never shows the real one.
    EXPECT_FALSE(info.Masked().contains("p;a"));
    EXPECT_TRUE(info.Masked().contains("PWD=******"));
    // With integrated set, Build ends with the integrated-security entries, and Parse reads the
    // flag back.
    info.integrated = true;
    EXPECT_TRUE(info.Build().endsWith(";Integrated Security=SSPI;Persist Security Info=False"));
    EXPECT_TRUE(ConnectionTextStruct::Parse(info.Build()).integrated);
    // A Data Source of (LOCAL), even with spaces around it, selects the embedded engine; a named
    // host, localhost included, selects PostgreSQL.
    EXPECT_EQ(ConnectionTextStruct::Parse("Data Source= (LOCAL) ").Engine(), DbEngine::Sqlite);
    EXPECT_EQ(ConnectionTextStruct::Parse("Data Source=localhost").Engine(), DbEngine::Postgres);
}

// Names with path separators or a quote are refused by OpenSqlServer, CreateEmptyDatabase and
// DropDatabase alike. An empty name is refused for creation but accepted for opening.
TEST_F(ConnectionErrorDbTest, DatabaseNamesThatAreNotNamesAreRefused) {
    CAdoConnection c;
    c.CreateConnection();
    CDbServer s(server.server, server.user, server.password);
    for (const QString& name : {QString("../x"), QString("a/b"), QString("x\" OR 1")}) {
        // SCOPED_TRACE tags any failure with the name being tried.
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(c.OpenSqlServer(server.server, name, server.user, server.password));
        EXPECT_FALSE(s.CreateEmptyDatabase(name));
        EXPECT_FALSE(s.DropDatabase(name));
    }
    EXPECT_FALSE(s.CreateEmptyDatabase(QString()));
    // No database named: the login's default, the maintenance database.
    EXPECT_TRUE(c.OpenSqlServer(server.server, QString(), server.user, server.password));
}

// On the embedded engine the session calls give fixed answers. On the server, a second connection
// is listed, named by host, ended, and then seen gone.
TEST_F(ConnectionErrorDbTest, SessionsAreListedNamedAndKilled) {
    CTestDatabase db;
    CAdoConnection admin;
    admin.CreateConnection();
    ASSERT_TRUE(admin.OpenSqlServer(server.server, "master", server.user, server.password));
    QList<int> sessions;
    if (server.engine == DbEngine::Sqlite) {
        // The embedded engine: this process is the only session, nothing to list or end.
        EXPECT_EQ(admin.ListDatabaseSessions(db.Name(), sessions), 0);
        EXPECT_TRUE(sessions.isEmpty());
        EXPECT_EQ(admin.KillSession(12345), -1);
        QString host;
        EXPECT_EQ(admin.SessionHostName(QCoreApplication::applicationPid(), host), 0);
        EXPECT_FALSE(host.isEmpty());
        return;
    }
    std::unique_ptr<CAdoConnection> other = db.Connect();
    ASSERT_TRUE(other->IsOpen());
    ASSERT_EQ(admin.ListDatabaseSessions(db.Name(), sessions), 0);
    // pg_backend_pid gives the server's id for the other session, the same kind of id that
    // ListDatabaseSessions fills in.
    const int otherPid = other->QueryLong("SELECT pg_backend_pid()");
    EXPECT_TRUE(sessions.contains(otherPid));
    QString host;
    ASSERT_EQ(admin.SessionHostName(otherPid, host), 0);
    EXPECT_EQ(host, PavlinHostName()); // each connection names its workstation
    EXPECT_EQ(admin.KillSession(otherPid), 0);
    // The ended session fails from now on, reported as a lost connection.
    EXPECT_FALSE(other->Execute("SELECT 1"));
    EXPECT_FALSE(other->ErrorText().isEmpty());
    // The ended session can stay listed for a moment, so the list is polled up to 50 times, 20 ms
    // apart, until the id drops out.
    for (int i = 0; i < 50; ++i) {
        admin.ListDatabaseSessions(db.Name(), sessions);
        if (!sessions.contains(otherPid))
            break;
        QThread::msleep(20);
    }
    EXPECT_FALSE(sessions.contains(otherPid));
    // Once the session is gone, SessionHostName returns -1 for its id.
    EXPECT_EQ(admin.SessionHostName(otherPid, host), -1);
}

} // namespace
