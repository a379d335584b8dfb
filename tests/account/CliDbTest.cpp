/*
 * Tests the command-line account and user commands in two ways. They run in process through
 * RunAccountCommandWith and RunUserCommandWith on string streams, while the built tool runs as a
 * separate process for scheduled backups and initialization. The fixture's helpers capture printed
 * output and reopen the system connection, which each command closes when it finishes, so later
 * checks and commands can use it. The main test follows one set through create, list, user add,
 * backup, restore, export, import, delete, year close and reset.
 */
#include "support/SystemFixture.h"

#include "account/BackupTrailer.h"
#include "account/BakPlanInfo.h"
#include "account/DataBaseInfo.h"
#include "cli/AccountCommands.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class CliDbTest : public SystemFixture {
protected:
    // Runs a command as the tool does; the command closes the system connection on its way out.
    int Account(const QStringList& args, QString* printed = nullptr) {
        QString text;
        QTextStream out(&text);
        const int code = RunAccountCommandWith(args, out);
        out.flush();
        if (printed)
            *printed = text.trimmed();
        Reconnect();
        return code;
    }
    // Works like Account, but feeds the given text as standard input, which the
    // password-from-stdin option reads.
    int User(const QStringList& args, const QString& input, QString* printed = nullptr) {
        QString inText = input, text;
        QTextStream in(&inText), out(&text);
        const int code = RunUserCommandWith(args, in, out);
        out.flush();
        if (printed)
            *printed = text.trimmed();
        Reconnect();
        return code;
    }
    // Opens the system database again only when the last command left it closed; a failure to
    // connect is recorded as a fatal test failure.
    void Reconnect() {
        if (!SystemConnection().IsOpen()) {
            CStartup startup;
            ASSERT_TRUE(startup.ConnectSystemDatabase());
        }
    }
};

TEST_F(CliDbTest, AccountAndUserCommands) {
    QString out;
    ASSERT_EQ(Account({"create", "--name", "命令", "--year", "2010", "--company", "公司"}, &out), 0)
        << m_prompt.Messages().join('|').toStdString();
    // create prints the new account id, which becomes the set used by the rest of the test.
    const int id = out.toInt();
    ASSERT_GT(id, 0);
    // A duplicate name and empty fields both exit with 1 and add one message each, in that order.
    EXPECT_EQ(Account({"create", "--name", "命令", "--year", "2011"}), 1);
    EXPECT_EQ(Account({"create", "--name", "", "--year", ""}), 1);
    EXPECT_EQ(m_prompt.Messages(), QStringList({"账套名称不能重复。", "账套名称和帐套年度不能为空!"}));
    ASSERT_EQ(Account({"list"}, &out), 0);
    // list prints the id, name, year, closed flag and database name, separated by tabs.
    EXPECT_EQ(out, QString("%1\t命令\t2010\t0\t%2").arg(id).arg(CAccountInfo::DatabaseNameOf(id, 2010)));

    ASSERT_EQ(
        User({"add", "--account", QString::number(id), "--name", "出纳", "--password-stdin"}, "Pw\n", &out),
        0);
    const int user = out.toInt();
    // Adding the same user name a second time exits with 1.
    EXPECT_EQ(User({"add", "--account", QString::number(id), "--name", "出纳", "--password-stdin"}, "x\n"),
              1);
    EXPECT_EQ(m_prompt.Messages().last(), "用户名不能重复，请重新输入。");
    ASSERT_EQ(User({"list", "--account", QString::number(id)}, "", &out), 0);
    EXPECT_EQ(out, QString("%1\t出纳").arg(user));

    ASSERT_EQ(Account({"backup", QString::number(id), "--name", "X"}, &out), 0);
    const QString file = out;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The backup file ends with the 1024-byte trailer, whose first byte is the marker the trailer
    // codec checks.
    EXPECT_EQ(static_cast<unsigned char>(f.readAll().right(1024).at(0)), 206);
    // The history entry keeps the given name behind a fixed prefix.
    EXPECT_EQ(CDataBaseInfo().ListBackupHistory(id).value(0).bakName, "#@Ne@#X");

    ASSERT_EQ(Account({"restore", QString::number(id), file, "--yes"}), 0)
        << m_prompt.Messages().join('|').toStdString();

    const QString exported = m_home.path() + "/e";
    ASSERT_EQ(Account({"export", QString::number(id), exported}), 0);
    // Names stay unique: the set gives its name up before its export comes back under it.
    AccountStruct renamed;
    ASSERT_EQ(CAccountInfo().GetAccount(id, renamed), 0);
    renamed.acctName = "计划改名";
    ASSERT_EQ(CAccountInfo().ModifyAccount(id, renamed), 0);
    // Import reads the file with the export suffix added and creates a new set, with a higher id,
    // under the exported name.
    ASSERT_EQ(Account({"import", exported + ".PV6"}, &out), 0) << m_prompt.Messages().join('|').toStdString();
    const int imported = out.toInt();
    EXPECT_GT(imported, id);

    // Without --yes the question gets No.
    EXPECT_EQ(Account({"delete", QString::number(imported)}), 1);
    // A refused delete leaves the name in place; a deleted set has an empty name, and an id that
    // does not exist fails.
    EXPECT_EQ(CAccountInfo().AccountName(imported), "命令");
    EXPECT_EQ(Account({"delete", QString::number(imported), "--yes"}), 0);
    EXPECT_TRUE(CAccountInfo().AccountName(imported).isEmpty());
    EXPECT_EQ(Account({"delete", "999", "--yes"}), 1);
    renamed.acctName = "命令";
    ASSERT_EQ(CAccountInfo().ModifyAccount(id, renamed), 0);

    // Closing the year marks the set closed and creates a set for the next year with the same
    // name, so list then prints two lines.
    ASSERT_EQ(Account({"close-year", QString::number(id)}), 0) << m_prompt.Messages().join('|').toStdString();
    ASSERT_EQ(Account({"list"}, &out), 0);
    const QStringList lines = out.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QString("%1\t命令\t2010\t1\t").arg(id)));
    EXPECT_TRUE(lines[1].contains("\t命令\t2011\t0\t"));
    ASSERT_EQ(Account({"reset-close", QString::number(id)}), 0);
    // reset-close clears the closed flag again.
    EXPECT_EQ(CAccountInfo().ListAccounts().first().haveClose, 0);
}

TEST_F(CliDbTest, BackupRunDueBacksUpEachDuePlanOnce) {
    const int id = CreateAccountSet("计划");
    BakPlanStruct plan;
    plan.acctId = id;
    plan.cycType = BakPlanStruct::Daily;
    plan.bakTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    ASSERT_TRUE(CBakPlanInfo().AddPlan(plan));
    BakPlanStruct weekly = plan;
    weekly.cycType = BakPlanStruct::Weekly;
    weekly.cycValue = 1;
    // Two plans for the same set, both with a midnight time; the run below prints one file.
    ASSERT_TRUE(CBakPlanInfo().AddPlan(weekly));

    // The backups are stamped with the real time: "now" must not lie before them.
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    // Runs the built tool with a fixed --now, so the second run sees the same moment; it waits up
    // to 60 seconds.
    auto run = [&](QString* printed) {
        QProcess cli;
        cli.start(PAVLIN_CLI, {"backup", "run-due", "--now", now});
        EXPECT_TRUE(cli.waitForFinished(60000));
        *printed = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
        return cli.exitCode();
    };
    QString printed;
    ASSERT_EQ(run(&printed), 0);
    const QStringList files = printed.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 1);
    QFile f(files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    AccountStruct trailer;
    // The file's last 1024 bytes decode as the trailer, carrying the set's name.
    ASSERT_TRUE(CBackupTrailer::Decode(f.readAll().right(1024), trailer));
    EXPECT_EQ(trailer.acctName, "计划");
    const QList<BakHistoryStruct> history = CDataBaseInfo().ListBackupHistory(id);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].bakPath, files[0]);
    EXPECT_TRUE(history[0].bakName.startsWith("#@Ne@#"));

    // Recorded: not due again until the next scheduled moment.
    ASSERT_EQ(run(&printed), 0);
    // The second run prints nothing and adds no history row.
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(CDataBaseInfo().ListBackupHistory(id).size(), 1);
}

// A first init that cannot reach the server leaves no configuration behind, so the next start asks again;
// a failed change of an existing one keeps the old.
TEST_F(CliDbTest, FailedInitLeavesTheConfigurationAsItWas) {
    QTemporaryDir home;
    // Runs init with the home environment variable pointing at a fresh temporary directory and
    // with stdin closed, so any prompt reads end of input.
    auto init = [&](const QStringList& args) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVLIN_HOME", home.path());
        cli.setProcessEnvironment(env);
        cli.start(PAVLIN_CLI, QStringList{"init"} + args);
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(60000));
        return cli.exitCode();
    };
    const QString file = home.filePath("Server.Dat");
    // Port 1 on the loopback address cannot be reached, so this first init fails and writes no
    // configuration file.
    EXPECT_NE(init({"--server", "127.0.0.1:1", "--user", "nobody"}), 0);
    EXPECT_FALSE(QFileInfo::exists(file));

    const TestServer s = TestServer::Current();
    QFile config(file);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Writes a valid configuration with a marker user; the failed change that follows must leave
    // it untouched.
    config.write("[Server]\nServer=" + s.server.toUtf8() + "\nUser=keep\n");
    config.close();
    EXPECT_NE(init({"--server", "127.0.0.1:1"}), 0);
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QString kept = QString::fromUtf8(config.readAll());
    EXPECT_TRUE(kept.contains("User=keep")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("127.0.0.1:1")) << kept.toStdString();
}

// The tool opens an account set as a login does: tables of subsystems that landed after the set was made
// are there afterwards.
TEST_F(CliDbTest, CommandsRaiseAnOlderAccountSet) {
    const int id = CreateAccountSet("旧账套");
    {
        CAdoConnection c;
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
        // Dropping a table makes the set look like one created before that table existed.
        ASSERT_TRUE(c.Execute("DROP TABLE CN_NoteBase"));
    }
    // Listing users opens the set, and that brings the missing table back.
    ASSERT_EQ(User({"list", "--account", QString::number(id)}, ""), 0)
        << m_prompt.Messages().join('|').toStdString();
    CAdoConnection c;
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
    EXPECT_TRUE(c.TableExists("CN_NoteBase"));
}

} // namespace
