/*
 * Database tests for account sets on the engine under test: unique names when creating, renaming
 * and deleting, backup and restore, export and import, refusal of files with no valid trailer, the
 * name-mismatch question on restore, ending another workstation's session, and year-end closing.
 * Each test drives CAccountInfo and its companions. It judges the outcome by CN_Account row
 * counts, per-table checksums of an account database, file digests and the messages the scripted
 * prompt recorded. An answer for a question must be queued before the call that asks it; the tests
 * expect -1 when none is queued.
 */
#include "support/SystemFixture.h"

#include "account/AccountTransfer.h"
#include "account/BackupTrailer.h"
#include "account/BakPlanInfo.h"
#include "account/DataBaseInfo.h"
#include "account/MCInfo.h"
#include "account/UserInfo.h"
#include "account/YearClose.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// SHA-256 of the whole file, or an empty array when it cannot be opened, so a missing file never
// matches the digest of a real one.
QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Helpers that give an account database rows beyond the freshly created ones and fingerprint it,
// so a test can tell an untouched database from a changed or restored one.
class AccountDbTest : public SystemFixture {
protected:
    // Opens the account set's database with a few rows of its own.
    std::unique_ptr<CAdoConnection> Fill(int id) {
        // Returned open so the caller may keep using it; callers that only need the rows scope it
        // in a block so the connection is closed before checksums, backup or restore.
        auto c = std::make_unique<CAdoConnection>();
        EXPECT_TRUE(CAccountInfo().OpenAccountDatabase(id, *c));
        CUserInfo users(c.get());
        // AddUser returns the new user's ID, positive on success; the ACL row below references it
        // through the bound parameter.
        const int u = users.AddUser("张三", "Secret1");
        EXPECT_GT(u, 0);
        EXPECT_TRUE(c->Execute("INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) "
                               "VALUES (?,3,16,'-1',5000.5,0)",
                               {u}));
        return c;
    }
    // Opens a connection of its own, which closes on return, and hashes every table through
    // Checksums.
    QMap<QString, QByteArray> DatabaseChecksums(int id) {
        CAdoConnection c;
        EXPECT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
        return Checksums(c);
    }
};

TEST_F(AccountDbTest, CreateModifyAndDeleteKeepNamesUnique) {
    CAccountInfo accounts;
    const int first = CreateAccountSet("甲");
    AccountStruct dup;
    dup.acctName = "甲";
    dup.acctYear = 2011;
    // A duplicate name is refused with 2 and no row is added, so CN_Account still holds one set.
    EXPECT_EQ(accounts.CreateAccount(dup), 2);
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account"), 1);

    const int second = CreateAccountSet("乙", 2011);
    // The database name is derived from the ID and the year; on the embedded engine it is also a
    // file of that name with .db in the server's data folder.
    EXPECT_EQ(accounts.DatabaseName(second), CAccountInfo::DatabaseNameOf(second, 2011));
    EXPECT_TRUE(Server().DatabaseExists(accounts.DatabaseName(second)));
    if (!IsPostgres()) {
        EXPECT_TRUE(QFileInfo::exists(CDbServer::DataFolder() + "/" + accounts.DatabaseName(second) + ".db"));
    }

    AccountStruct edit;
    accounts.GetAccount(second, edit);
    // Kept to show below that editing leaves the creation date alone.
    const QDateTime created = edit.createDate;
    edit.acctName = "甲";
    // Renaming to another set's name is refused with 2, as creating is.
    EXPECT_EQ(accounts.ModifyAccount(second, edit), 2);
    edit.acctName = "丙";
    edit.acctYear = 1999; // the year never changes
    edit.unitName = "新公司";
    // Accepted: the name and unit change, but the year 1999 is ignored, as the read-back of 2011
    // checks.
    EXPECT_EQ(accounts.ModifyAccount(second, edit), 0);
    edit.acctName = "丁";
    // An ID with no set gives 1.
    EXPECT_EQ(accounts.ModifyAccount(9999, edit), 1);
    AccountStruct read;
    ASSERT_EQ(accounts.GetAccount(second, read), 0);
    EXPECT_EQ(read.acctName, "丙");
    EXPECT_EQ(read.unitName, "新公司");
    EXPECT_EQ(read.acctYear, 2011);
    EXPECT_EQ(read.createDate, created);
    EXPECT_EQ(accounts.FindOpenAccount("丙"), second);
    QList<int> ids = accounts.ListAccountIDs();
    // Sorted because the listing order is not under test.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<int>({first, second}));

    // Declined: nothing happens.
    EXPECT_EQ(accounts.DeleteAccount(first), -1);
    // The confirmation text and its warning caption are checked exactly.
    EXPECT_TRUE(m_prompt.Saw("删除账套将丢失该账套所有数据，确定要删除吗？"));
    EXPECT_EQ(m_prompt.Entries().last().caption, "警告");
    const QString db = accounts.DatabaseName(first);
    BakPlanStruct plan;
    plan.acctId = first;
    // A backup plan for the set, to show that deleting the set removes its plans too.
    ASSERT_TRUE(CBakPlanInfo().AddPlan(plan));
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(accounts.DeleteAccount(first), 0);
    EXPECT_FALSE(Server().DatabaseExists(db));
    // GetAccount returns 1 once the row is gone.
    EXPECT_EQ(accounts.GetAccount(first, read), 1);
    EXPECT_TRUE(CBakPlanInfo().ListPlans().isEmpty());

    // The set the application has open cannot be deleted and gives 3; the current ID is set back
    // to 0 so later code sees no open set.
    CAppState::Instance().currentAccountID = second;
    EXPECT_EQ(accounts.DeleteAccount(second), 3);
    CAppState::Instance().currentAccountID = 0;
}

TEST_F(AccountDbTest, BackupThenRestoreAndExportThenImportReproduceEveryRow) {
    CAccountInfo accounts;
    const int id = CreateAccountSet("备份账套");
    { auto c = Fill(id); }
    const QMap<QString, QByteArray> before = DatabaseChecksums(id);
    // At least three tables, so the comparison covers more than one table.
    ASSERT_GE(before.size(), 3);

    QString file;
    // On failure the prompt's messages are printed to show the cause.
    ASSERT_EQ(accounts.BackupAccount(id, "X", &file), 0) << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(m_prompt.Saw("备份完成。"));
    const QList<BakHistoryStruct> history = CDataBaseInfo().ListBackupHistory(id);
    ASSERT_EQ(history.size(), 1);
    // The stored name is the given name behind the prefix #@Ne@#, both in the backup history and
    // in the server's list of backups.
    EXPECT_EQ(history[0].bakName, "#@Ne@#X");
    EXPECT_EQ(history[0].bakPath, file);
    const QList<DbBackupStruct> server = CDataBaseInfo().ListServerBackups(accounts.DatabaseName(id));
    ASSERT_EQ(server.size(), 1);
    EXPECT_EQ(server[0].name, "#@Ne@#X");

    // The file ends in the exact trailer.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 1024);
    AccountStruct expected;
    accounts.GetAccount(id, expected);
    // The last 1024 bytes equal what CBackupTrailer::Encode gives for the set's current row; the
    // next two checks pin its first byte and its zero tail.
    EXPECT_EQ(bytes.right(1024), CBackupTrailer::Encode(expected));
    EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 1024]), 206);
    EXPECT_EQ(bytes.right(511), QByteArray(511, '\0'));
    f.close();
    // Digest taken after closing, so the restore below can be shown to read the file without
    // changing it.
    const QByteArray userFile = fileDigest(file);

    // Change the data, then restore: every row is back, the user's file is untouched, no scratch left.
    {
        CAdoConnection c;
        ASSERT_TRUE(accounts.OpenAccountDatabase(id, c));
        // Deleting the ACL rows and adding a user makes the checksums differ, as asserted next, so
        // the restore has something to undo.
        ASSERT_TRUE(c.Execute("DELETE FROM CN_ACL"));
        CUserInfo(&c).AddUser("李四", "x");
    }
    ASSERT_NE(DatabaseChecksums(id), before);
    EXPECT_EQ(accounts.RestoreAccount(id, file), 0) << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(m_prompt.Saw("恢复完成。"));
    // Every table matches the checksums from before the change, the user's file is byte-identical,
    // and the scratch file is gone.
    EXPECT_EQ(DatabaseChecksums(id), before);
    EXPECT_EQ(fileDigest(file), userFile);
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));

    // Export without the suffix gets ".PV6"; import makes a new account set with the same rows.
    const QString exported = m_home.path() + "/导出";
    // The path has no suffix; the file is expected at the path plus .PV6.
    ASSERT_EQ(accounts.ExportAccount(id, exported), 0) << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(m_prompt.Saw("账套导出完成。"));
    ASSERT_TRUE(QFileInfo::exists(exported + ".PV6"));
    // The advanced restore offers the backup and the exported file, never the vanished scratch copy.
    const QList<DbBackupStruct> offered = CDataBaseInfo().ListServerBackups(accounts.DatabaseName(id));
    // Two entries: the backup from above at index 0 and the export at index 1, named #@Ex@#, then
    // the file's base name, then the set's ID.
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[1].name.startsWith("#@Ex@#导出" + QString::number(id)));
    EXPECT_EQ(offered[1].file, QFileInfo(exported + ".PV6").absoluteFilePath());
    // Names stay unique: the source gives its name up before its export comes back under it.
    AccountStruct renamed = expected;
    renamed.acctName = "改名账套";
    // Renaming frees the name, so the import, which refuses a registered name, can bring it back.
    ASSERT_EQ(accounts.ModifyAccount(id, renamed), 0);
    int imported = 0;
    ASSERT_EQ(accounts.ImportAccount(exported + ".PV6", &imported), 0)
        << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(m_prompt.Saw("账套导入完成。"));
    // The new set's ID comes after the source's.
    ASSERT_GT(imported, id);
    AccountStruct copy;
    ASSERT_EQ(accounts.GetAccount(imported, copy), 0);
    EXPECT_EQ(copy.acctName, expected.acctName);
    EXPECT_EQ(copy.acctYear, expected.acctYear);
    EXPECT_EQ(copy.unitName, expected.unitName);
    EXPECT_EQ(copy.unitAddress, expected.unitAddress);
    EXPECT_EQ(copy.createDate, expected.createDate);
    // The imported rows match the source's rows from before the change, because the export was
    // taken after the restore put them back.
    EXPECT_EQ(DatabaseChecksums(imported), before);
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
}

TEST_F(AccountDbTest, FilesWithoutTrailerAreRefusedAndLeftAsTheyWere) {
    const int id = CreateAccountSet("坏文件");
    const QString small = m_home.path() + "/small.bak";
    const QString wrong = m_home.path() + "/wrong.bak";
    {
        QFile a(small);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // 1024 bytes of 0xCE, which is 206, the byte a real trailer starts with, but nothing
        // precedes it and its last 511 bytes are not zero.
        a.write(QByteArray(1024, '\xCE'));
        QFile b(wrong);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        // 4096 bytes of 0x01: long enough, but its last 1024 bytes are no trailer.
        b.write(QByteArray(4096, '\x01'));
    }
    const QMap<QString, QByteArray> before = DatabaseChecksums(id);
    // Each bad file goes through both restore and import; neither may change the file, leave the
    // scratch file, or touch the set's database.
    for (const QString& file : {small, wrong}) {
        const QByteArray digest = fileDigest(file);
        m_prompt.Clear();
        EXPECT_NE(CAccountInfo().RestoreAccount(id, file), 0);
        EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("恢复失失败，原因可能是:")) << file.toStdString();
        EXPECT_EQ(fileDigest(file), digest);
        EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
        EXPECT_NE(CAccountInfo().ImportAccount(file), 0);
        EXPECT_EQ(fileDigest(file), digest);
        EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
    }
    // Still one set: no import created anything.
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account"), 1);
    EXPECT_EQ(DatabaseChecksums(id), before);

    // A valid trailer on something the server cannot restore: the database stays as it was.
    AccountStruct a;
    CAccountInfo().GetAccount(id, a);
    // Append adds a valid trailer for this set, so the file passes the trailer check and reaches
    // the server's restore, which fails on the 0x01 bytes.
    ASSERT_TRUE(CBackupTrailer::Append(wrong, a));
    m_prompt.Clear();
    EXPECT_NE(CAccountInfo().RestoreAccount(id, wrong), 0);
    EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("恢复失败。\n"))
        << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(DatabaseChecksums(id), before);
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
    // The import is refused by the server, not by the name rule: the set gives its name up first.
    a.acctName = "坏文件改名";
    ASSERT_EQ(CAccountInfo().ModifyAccount(id, a), 0);
    m_prompt.Clear();
    EXPECT_NE(CAccountInfo().ImportAccount(wrong), 0);
    EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("建立账套错误\n")) << Shown();
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account"), 1);
}

TEST_F(AccountDbTest, MismatchAnsweredNoChangesNothing) {
    CAccountInfo accounts;
    const int id = CreateAccountSet("原名");
    QString file;
    ASSERT_EQ(accounts.BackupAccount(id, "b", &file), 0);
    AccountStruct a;
    accounts.GetAccount(id, a);
    a.acctName = "新名";
    // Renaming after the backup makes the name in its trailer differ from the set's current name.
    ASSERT_EQ(accounts.ModifyAccount(id, a), 0);
    { auto c = Fill(id); }
    const QMap<QString, QByteArray> before = DatabaseChecksums(id);
    m_prompt.Clear();
    // With no answer queued the mismatch question is declined: -1, exactly one prompt, and the
    // database and name stay as they were.
    EXPECT_EQ(accounts.RestoreAccount(id, file), -1);
    ASSERT_EQ(m_prompt.Entries().size(), 1);
    EXPECT_TRUE(m_prompt.Entries()[0].text.startsWith(
        "系统发现要恢复的账套与现有的账套参数不一致:\n  一.要导入的账套参数:\n"
        "     1.账套名称: 原名\n"));
    EXPECT_TRUE(m_prompt.Entries()[0].text.contains("  二.现有的账套参数:\n     1.账套名称: 新名\n"));
    EXPECT_EQ(DatabaseChecksums(id), before);
    EXPECT_EQ(accounts.AccountName(id), "新名");
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));

    // Yes restores and takes the backup's name.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(accounts.RestoreAccount(id, file), 0);
    EXPECT_EQ(accounts.AccountName(id), "原名");
    EXPECT_NE(DatabaseChecksums(id), before);
}

TEST_F(AccountDbTest, OtherWorkstationsSessionIsListedAndEndedOnlyAfterYes) {
    // A second live session is needed, which only PostgreSQL provides here.
    if (!IsPostgres())
        GTEST_SKIP() << "the embedded engine has no other sessions";
    CAccountInfo accounts;
    const int id = CreateAccountSet("会话");
    int user = 0;
    {
        auto c = Fill(id);
        user = CUserInfo(c.get()).FindUser("张三");
    }
    // Registers otherhost as logged in to the set under the user Fill added, so CheckSessions can
    // name that user.
    ASSERT_TRUE(CMCInfo().Register("otherhost", id, user));
    const TestServer s = TestServer::Current();
    {
        // A separate Qt connection whose application_name is otherhost plays the other
        // workstation.
        QSqlDatabase other = QSqlDatabase::addDatabase("QPSQL", "other-host");
        other.setHostName(qEnvironmentVariable("PAVLIN_TEST_PG_HOST"));
        other.setPort(qEnvironmentVariable("PAVLIN_TEST_PG_PORT").toInt());
        other.setUserName(s.user);
        other.setPassword(s.password);
        other.setDatabaseName(accounts.DatabaseName(id));
        other.setConnectOptions("application_name=otherhost");
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // A query makes the session live on the server before it is checked.
        ASSERT_TRUE(q.exec("SELECT 1"));

        EXPECT_EQ(accounts.CheckSessions(id), -1);
        ASSERT_EQ(m_prompt.Entries().size(), 1);
        // The exact listing: %-20s pads the name's UTF-8 bytes, so the 6 bytes of 张三 get 14
        // spaces, then the host name follows.
        EXPECT_EQ(m_prompt.Entries()[0].text,
                  QString("程序发现下列计算机还在访问此账套：\n\n") +
                      QString::asprintf("   登录用户：%-20s   计算名称：%s\n",
                                        QString("张三").toUtf8().constData(), "otherhost") +
                      "\n继续操作会对上面已经登录的客户端造成影响，是否继续？");
        // Declining leaves the other session working.
        EXPECT_TRUE(q.exec("SELECT 1"));

        m_prompt.QueueAnswer(PromptAnswer::Yes);
        EXPECT_EQ(accounts.CheckSessions(id), 0);
        // After Yes the other session has been ended, so its next query fails.
        EXPECT_FALSE(q.exec("SELECT 1"));
        other.close();
    }
    // Called only after the QSqlDatabase handle has gone out of scope, as Qt requires for removing
    // a connection.
    QSqlDatabase::removeDatabase("other-host");
}

TEST_F(AccountDbTest, YearEndClosingMakesTheSuccessorAndClosesTheOldSet) {
    CAccountInfo accounts;
    const int id = CreateAccountSet("年结", 2010);
    { auto c = Fill(id); }
    QList<QPair<int, int>> called;
    // A carry-forward step that records the old and new IDs and succeeds only if the successor it
    // receives is open; it is cleared right after Close so no later test runs it.
    CYearClose::CarryForwardSteps().append([&](const YearCloseContextStruct& ctx, QString&) {
        called << qMakePair(ctx.oldId, ctx.newId);
        return ctx.successor && ctx.successor->IsOpen();
    });
    int successor = 0;
    ASSERT_EQ(CYearClose().Close(id, &successor), 0) << m_prompt.Messages().join('|').toStdString();
    CYearClose::CarryForwardSteps().clear();
    EXPECT_TRUE(m_prompt.Saw("年度结账完成。"));
    EXPECT_EQ(called, (QList<QPair<int, int>>{{id, successor}}));
    AccountStruct old, next;
    ASSERT_EQ(accounts.GetAccount(id, old), 0);
    ASSERT_EQ(accounts.GetAccount(successor, next), 0);
    EXPECT_EQ(old.haveClose, 1);
    EXPECT_EQ(next.haveClose, 0);
    // The successor is for 2010 + 1, keeps the name and unit, is dated today at midnight, and
    // holds a copy of the old set's rows.
    EXPECT_EQ(next.acctYear, 2011);
    EXPECT_EQ(next.acctName, old.acctName);
    EXPECT_EQ(next.unitName, old.unitName);
    EXPECT_EQ(next.createDate, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(DatabaseChecksums(successor), DatabaseChecksums(id));
    // A closed set is not closed again; resetting reopens it.
    EXPECT_NE(CYearClose().Close(id), 0);
    EXPECT_TRUE(accounts.ResetYearClose(id));
    EXPECT_EQ(accounts.ListAccounts().first().haveClose, 0);

    // A ledger link whose next year does not exist stops the closing before anything is made.
    const int linked = CreateAccountSet("挂接", 2010);
    // ULAcct links the set to a ledger set; ledger_x has no next year, so Close must stop before
    // creating anything and the CN_Account count stays the same.
    ASSERT_TRUE(SystemConnection().Execute("UPDATE CN_Account SET ULAcct='ledger_x' WHERE ID=?", {linked}));
    const int count = SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account");
    m_prompt.Clear();
    EXPECT_NE(CYearClose().Close(linked), 0);
    EXPECT_TRUE(m_prompt.Saw(
        "系统发现出纳账套[挂接]对应的挂接程序账套[ledger_x]还未结转, 请先进行挂接程序的年度结转。"));
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account"), count);
}

} // namespace
