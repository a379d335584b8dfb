/*
 * Database tests of the account-transfer safety rules. A restore or import of a damaged or foreign
 * file must leave every set and database as it was, and import refuses a registered name. A backup
 * whose history row fails leaves no file, a failed export reports its cause, and restore offers
 * only readable backups. A failed year-end closing is undone, and a failed ledger connection gives
 * a single message. Each test compares checksums, CN_Account row counts, server database lists or
 * backup-folder listings taken before and after the call.
 */
#include "account/AccountInfo.h"
#include "account/AccountTransfer.h"
#include "account/BackupTrailer.h"
#include "account/DataBaseInfo.h"
#include "account/UserInfo.h"
#include "account/YearClose.h"
#include "app/AppState.h"
#include "app/SysParam.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "platform/AppPaths.h"
#include "support/AccountSetFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Empty array when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate so no earlier longer content survives past the new bytes; an ASSERT failing in this
// void helper returns only from the helper, not from the test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class AccountSafetyDbTest : public AccountSetFixture {
protected:
    // An account set with rows of its own; its ID.
    int Filled(const QString& name) {
        const int id = CreateAccountSet(name);
        EXPECT_GT(id, 0) << Shown();
        CAdoConnection c;
        EXPECT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
        const int user = CUserInfo(&c).AddUser("张三", "Secret1");
        EXPECT_GT(user, 0);
        EXPECT_TRUE(c.Execute("INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) "
                              "VALUES (?,3,16,'-1',5000.5,0)",
                              {user}));
        return id;
    }
    QMap<QString, QByteArray> DatabaseChecksums(int id) {
        CAdoConnection c;
        EXPECT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
        return Checksums(c);
    }
    static AccountStruct Account(int id) {
        AccountStruct a;
        CAccountInfo().GetAccount(id, a);
        return a;
    }
    int AccountRows() { return SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account"); }
    // Backup files the program keeps in the backup folder.
    static QStringList BackupFiles() {
        // Only files named Pavlin_* are counted, so other files in the folder do not change the
        // counts.
        return QDir(CSysParam().GetBackupPath()).entryList({"Pavlin_*"}, QDir::Files);
    }
};

// A backup that still carries a valid trailer but whose content is damaged, or that is not an account set at
// all, never replaces an account set nor becomes a new one.
TEST_F(AccountSafetyDbTest, DamagedOrForeignBackupsAreRefusedByRestoreAndImport) {
    const int target = Filled("目标");
    QString good;
    ASSERT_EQ(CAccountInfo().BackupAccount(target, "好", &good), 0) << Shown();
    const QByteArray bytes = readAll(good);
    // Larger than three 4096-byte pages plus the trailer, so a middle page lies wholly inside the
    // body.
    ASSERT_GT(bytes.size(), 3 * 4096 + 1024);
    // The body without its trailer, so each case can append a trailer of its own.
    QByteArray body = bytes.chopped(CBackupTrailer::kSize);
    // One page in the middle overwritten, the trailer kept.
    const int page = (body.size() / 2) / 4096 * 4096;
    body.replace(page, 4096, QByteArray(4096, '\x5A'));

    // The system database, backed up and given an account set's trailer.
    const QString foreignDb = m_home.filePath("foreign.bak");
    CDbServer server = Server();
    // The system database backed up to a file; with an account set's trailer it passes the trailer
    // check yet is no account set.
    ASSERT_TRUE(server.BackupDatabase("PavlinSys", foreignDb)) << server.LastError().toStdString();
    const QByteArray foreign = readAll(foreignDb);

    // Another name for the import file, so the duplicate-name rule cannot refuse it before the
    // server does.
    AccountStruct elsewhere = Account(target);
    elsewhere.acctName = "别处";
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"damaged page", body}, {"system database", foreign}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString overTarget = m_home.filePath("restore.bak");
        const QString asNew = m_home.filePath("import.PV6");
        // The restore file carries the target's own trailer, so no mismatch question is asked.
        writeAll(overTarget, c.content + CBackupTrailer::Encode(Account(target)));
        writeAll(asNew, c.content + CBackupTrailer::Encode(elsewhere));
        const QMap<QString, QByteArray> before = DatabaseChecksums(target);
        // Taken for each case, so the import's effect on the server is measured from this point.
        const QStringList databases = Server().ListDatabases();
        const int rows = AccountRows();

        m_prompt.Clear();
        EXPECT_NE(CAccountInfo().RestoreAccount(target, overTarget), 0);
        EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("恢复失败。\n")) << Shown();
        EXPECT_FALSE(m_prompt.Saw("恢复完成。"));
        EXPECT_EQ(DatabaseChecksums(target), before);
        EXPECT_EQ(Account(target).acctName, "目标");

        m_prompt.Clear();
        EXPECT_NE(CAccountInfo().ImportAccount(asNew), 0);
        EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("建立账套错误\n")) << Shown();
        EXPECT_EQ(AccountRows(), rows);
        EXPECT_EQ(Server().ListDatabases(), databases);
        EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
    }
    // The good backup still restores.
    m_prompt.Clear();
    // The good backup still restores, so the refusals above came from the content and not from the
    // set.
    EXPECT_EQ(CAccountInfo().RestoreAccount(target, good), 0) << Shown();
}

// Import keeps account-set names unique, as creating does.
TEST_F(AccountSafetyDbTest, ImportOfARegisteredNameIsRefused) {
    const QString file = m_home.filePath("same.PV6");
    // Exports the fixture's own set, whose name stays registered.
    ASSERT_EQ(CAccountInfo().ExportAccount(m_accountId, file), 0) << Shown();
    const int rows = AccountRows();
    m_prompt.Clear();
    EXPECT_NE(CAccountInfo().ImportAccount(file), 0);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"账套名称不能重复。"});
    EXPECT_EQ(AccountRows(), rows);
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));
}

// A backup whose history row cannot be written is a failed backup, and its file does not stay behind.
TEST_F(AccountSafetyDbTest, BackupFailsWithItsHistoryRowAndHoldsAnyNameTheDialogTakes) {
    const int id = Filled("备份");
    const struct {
        const char* name;
        QString backupName;
        bool done;
    } cases[] = {
        {"longest name", QString(CAccountTransfer::kMaxBackupName, QChar(0x540D)), true},
        {"name too long", QString(CAccountTransfer::kMaxBackupName + 1, QChar(0x540D)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompt.Clear();
        const QStringList files = BackupFiles();
        const int history = SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_BakHistory");
        EXPECT_EQ(CAccountInfo().BackupAccount(id, c.backupName) == 0, c.done) << Shown();
        EXPECT_EQ(m_prompt.Saw("备份完成。"), c.done);
        EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_BakHistory"),
                  history + (c.done ? 1 : 0));
        EXPECT_EQ(BackupFiles().size(), files.size() + (c.done ? 1 : 0));
    }

    // Backups made within one second (the file name's precision) keep a file each.
    QString first, second;
    ASSERT_EQ(CAccountInfo().BackupAccount(id, "一", &first), 0) << Shown();
    ASSERT_EQ(CAccountInfo().BackupAccount(id, "二", &second), 0) << Shown();
    // Two backups within the same second still get distinct file names.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));

    // Renaming the history table makes writing the history row fail; the table is renamed back at
    // the end.
    ASSERT_TRUE(SystemConnection().Execute("ALTER TABLE CN_BakHistory RENAME TO CN_BakHistoryAway"));
    m_prompt.Clear();
    const QStringList files = BackupFiles();
    EXPECT_NE(CAccountInfo().BackupAccount(id, "无记录"), 0);
    EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("备份失败。\n")) << Shown();
    EXPECT_FALSE(m_prompt.Saw("备份完成。"));
    // The backup file was removed again, so the folder listing is unchanged.
    EXPECT_EQ(BackupFiles(), files);
    ASSERT_TRUE(SystemConnection().Execute("ALTER TABLE CN_BakHistoryAway RENAME TO CN_BakHistory"));
}

// A failed export says why, leaves no file behind, and "恢复" offers only backups whose file this
// workstation can read (another workstation's backup folder is not necessarily reachable from here).
TEST_F(AccountSafetyDbTest, ExportFailureShowsItsCauseAndRestoreOffersReadableBackups) {
    // The folder does not exist, so writing the export must fail.
    const QString file = m_home.filePath("no such folder/导出.PV6");
    m_prompt.Clear();
    EXPECT_NE(CAccountInfo().ExportAccount(m_accountId, file), 0);
    const QString prefix = "备份当前账套时出错：";
    ASSERT_EQ(m_prompt.Messages().size(), 1) << Shown();
    const QString message = m_prompt.Messages().first();
    EXPECT_TRUE(message.startsWith(prefix + file)) << Shown();
    // More than two characters must follow the prefix and path, where the cause is written.
    EXPECT_GT(message.size(), prefix.size() + file.size() + 2) << "the cause is missing: " << Shown();
    EXPECT_FALSE(m_prompt.Saw("账套导出完成。"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(CAccountTransfer::ScratchFile()));

    QString here, elsewhere;
    ASSERT_EQ(CAccountInfo().BackupAccount(m_accountId, "这里", &here), 0) << Shown();
    ASSERT_EQ(CAccountInfo().BackupAccount(m_accountId, "别处", &elsewhere), 0) << Shown();
    // Deleting the second file stands for a folder this workstation cannot reach; the history
    // keeps both rows, but only the readable backup is offered.
    ASSERT_TRUE(QFile::remove(elsewhere));
    QStringList offered;
    for (const BakHistoryStruct& h : CDataBaseInfo().ListReadableBackups(m_accountId))
        offered << h.bakPath;
    EXPECT_EQ(offered, QStringList{here});
    EXPECT_EQ(CDataBaseInfo().ListBackupHistory(m_accountId).size(), 2);
}

// A closing that fails on the way leaves no successor behind, so a retry makes exactly one.
TEST_F(AccountSafetyDbTest, FailedYearEndClosingIsUndone) {
    const int id = Filled("年结");
    const int rows = AccountRows();
    const QStringList databases = Server().ListDatabases();
    // A step that always fails with its error text, so the closing fails after it has started; it
    // is cleared right after Close.
    CYearClose::CarryForwardSteps().append([](const YearCloseContextStruct&, QString& error) {
        error = "结转失败";
        return false;
    });
    EXPECT_NE(CYearClose().Close(id), 0);
    CYearClose::CarryForwardSteps().clear();
    // The single message joins the closing failure text and the step's error with a newline.
    EXPECT_EQ(m_prompt.Messages(), QStringList{"年度结账失败。\n结转失败"});
    EXPECT_EQ(AccountRows(), rows);
    EXPECT_EQ(Server().ListDatabases(), databases);
    EXPECT_EQ(Account(id).haveClose, 0);

    int successor = 0;
    ASSERT_EQ(CYearClose().Close(id, &successor), 0) << Shown();
    // The retry makes exactly one successor: one new row, and two rows with this name, the old set
    // and its successor.
    EXPECT_EQ(AccountRows(), rows + 1);
    EXPECT_EQ(SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account WHERE AcctName='年结'"), 2);
    EXPECT_EQ(Account(id).haveClose, 1);
}

// A ledger check whose connection fails says so, and only that.
TEST_F(AccountSafetyDbTest, LedgerConnectionFailureIsTheOnlyMessage) {
    if (!IsPostgres())
        GTEST_SKIP() << "the embedded engine's server connection cannot fail";
    const int id = CreateAccountSet("挂接");
    ASSERT_TRUE(SystemConnection().Execute("UPDATE CN_Account SET ULAcct='ledger_x' WHERE ID=?", {id}));
    // A wrong password in the application's server config makes the connection for the ledger
    // check fail.
    CAppState::Instance().serverConfig.password = "wrong password";
    m_prompt.Clear();
    EXPECT_NE(CYearClose().Close(id), 0);
    ASSERT_EQ(m_prompt.Messages().size(), 1) << Shown();
    EXPECT_TRUE(m_prompt.Messages()[0].startsWith("连接失败:"));
}

} // namespace
