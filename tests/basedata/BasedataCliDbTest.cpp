/*
 * Runs the pavlin-cli tool as a child process against a real database server and checks its
 * basedata import and list commands. SetUp points PAVLIN_HOME and PAVLIN_DATA at temporary
 * directories and drops leftover databases. It then runs init with the password on standard input,
 * adds a CN_Account row to the system database and creates the matching account database with the
 * account schema. Run starts the tool with arguments and optional input, and returns its exit code
 * and output. TearDown drops the databases again, on Postgres only.
 */
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The command-line tool beside the tests in the build tree.
QString cliPath() {
    // The tool is found relative to the test binary's directory, two levels up and then in src.
    return QCoreApplication::applicationDirPath() + "/../../src/pavlin-cli";
}

// The result of one tool run. exitCode stays -1 and both texts stay empty when the process does
// not finish in time.
struct RunStruct {
    int exitCode = -1;
    QString out;
    QString err;
};
} // namespace

// pavlin-cli basedata import/list against an account set made the way start-up finds one: a row of
// CN_Account in the system database and the database "Pavlin_<ID>_<year>" with the account schema.
class BasedataCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        ASSERT_TRUE(QFileInfo(cliPath()).isExecutable()) << cliPath().toStdString();
        // Set before any Run, so each child process, which inherits this process's environment,
        // uses the temporary directories.
        qputenv("PAVLIN_HOME", m_home.path().toUtf8());
        qputenv("PAVLIN_DATA", m_data.path().toUtf8());
        const TestServer s = TestServer::Current();
        m_server = std::make_unique<CDbServer>(s.server, s.user, s.password);
        // Dropped before init so that databases left by an earlier run do not remain.
        DropDatabases();
        const RunStruct init = Run({"init", "--server", s.server, "--user", s.user, "--password-stdin"},
                                   s.password.isNull() ? QStringLiteral("") : s.password);
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

        CAdoConnection system;
        system.CreateConnection();
        ASSERT_TRUE(m_server->OpenDatabase(system, "PavlinSys")) << system.ErrorText().toStdString();
        m_accountId = system.QueryLong(
            "INSERT INTO CN_Account (AcctName, AcctYear) VALUES (?, ?) RETURNING ID", {"测试账套", 2026});
        ASSERT_GT(m_accountId, 0);
        // The id is padded to three digits: id 7 gives "Pavlin_007_2026".
        m_accountDb = QString::asprintf("Pavlin_%.3d_%d", m_accountId, 2026);
        ASSERT_TRUE(m_server->CreateEmptyDatabase(m_accountDb)) << m_server->LastError().toStdString();
        CAdoConnection account;
        account.CreateConnection();
        ASSERT_TRUE(m_server->OpenDatabase(account, m_accountDb));
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, account));
    }
    void TearDown() override {
        // m_server is null when SetUp stopped before creating it.
        if (m_server)
            DropDatabases();
    }
    void DropDatabases() {
        // Databases are dropped only on Postgres; on any other engine nothing is dropped.
        if (TestServer::Current().engine != DbEngine::Postgres)
            return;
        for (const QString& db : {QStringLiteral("PavlinSys"), m_accountDb}) {
            // m_accountDb is empty when SetUp stopped before naming it, and only databases that
            // exist are dropped.
            if (!db.isEmpty() && m_server->DatabaseExists(db))
                m_server->DropDatabase(db);
        }
    }
    RunStruct Run(const QStringList& args, const QString& input = QString()) {
        QProcess p;
        p.start(cliPath(), args);
        // With null input, nothing is written and standard input stays open. An empty string still
        // sends a single newline and closes it.
        if (!input.isNull()) {
            p.write((input + "\n").toUtf8());
            p.closeWriteChannel();
        }
        RunStruct r;
        // After 60 seconds without finishing, the default result is returned, with exit code -1.
        if (!p.waitForFinished(60000))
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    std::unique_ptr<CDbServer> m_server;
    int m_accountId = 0;
    QString m_accountDb;
};

TEST_F(BasedataCliTest, ImportsUnitsWithCategoryPathsAndListsThem) {
    const QString csv = m_home.filePath("units.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Counting the header as row 1, row 4 repeats row 2, so two units are added and one duplicate
    // is skipped.
    f.write("类别,单位名称,开户银行,账号,单位类型,助记码\n"
            "华东/上海,上海一号,工商银行,6222001,0,SHYH\n"
            "华南/广东/深圳,深圳二号,农业银行,6228002,2,SZEH\n"
            "华东/上海,上海一号,工商银行,6222001,0,SHYH\n");
    f.close();
    const QString account = QString::number(m_accountId);
    const RunStruct import = Run({"basedata", "import", "--account", account, "--class", "6", csv});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(import.out, "row 4: duplicate, skipped\nadded: 2\nduplicates: 1\n");

    const RunStruct list = Run({"basedata", "list", "--account", account, "--class", "6"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // The list has a header line followed by one line per unit, with fields separated by tabs and
    // the category given as its slash path.
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("类别\t单位名称\t"));
    EXPECT_TRUE(lines[1].startsWith("华东/上海\t上海一号\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("华南/广东/深圳\t深圳二号\t")) << lines[2].toStdString();

    // Unknown account sets, unknown captions and bad arguments fail without importing.
    EXPECT_EQ(Run({"basedata", "list", "--account", "99", "--class", "6"}).exitCode, 1);
    QFile bad(m_home.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A header with an unknown caption also gives 1.
    bad.write("类别,没有这列\n,x\n");
    bad.close();
    EXPECT_EQ(Run({"basedata", "import", "--account", account, "--class", "6", bad.fileName()}).exitCode, 1);
    // Leaving out --class gives exit code 2.
    EXPECT_EQ(Run({"basedata", "import", "--account", account, csv}).exitCode, 2);
}
