/*
 * Database-free tests for configuration and logging helpers: version strings turned into numbers,
 * INI files whose sections and keys ignore case, the saved server configuration, the message
 * chosen for a connection error, the host part of a server name, and the log line format. Each
 * test that writes files points PAVLIN_HOME at a new temporary folder, so the configuration and
 * log paths land there.
 */
#include "app/Log.h"
#include "app/PavlinDBVer.h"
#include "app/ServerConfig.h"
#include "app/ServerINI.h"
#include "app/ServerLocal.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Version, NumberRules) {
    // Parts are weighted 10000, 100 and 1, so "6.2.1" gives 60201. A part above 99 ends the number
    // there: "6.2.150" gives 60200 and "6.100.1" gives 60000. Four parts give 0, and leading zeros
    // do not count.
    const QList<QPair<QString, int>> cases = {
        {"6.2.1", 60201},   {"6.2", 60200}, {"6.2.150", 60200}, {"6", 60000},       {"", 0},
        {"6.100.1", 60000}, {"1.2.3.4", 0}, {"7.0.0", 70000},   {"6.02.01", 60201},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(CPavlinDBVer::VersionNumber(text), number) << text.toStdString();
}

TEST(IniFile, KeysAndSectionsIgnoreCaseAndValuesKeepTheirText) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Login.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has a leading comment, a lower-case section, spaces around "=", and a value that
    // itself holds ";" and "=".
    f.write("; kept\n[setup]\ntipinfo = 1\n[Login]\nAccountID=3\nName=(local);x=y\n");
    f.close();
    // Both spellings of the file name reach the same file.
    CIniFile ini(CAppPaths::FileIgnoringCase(dir.path(), "Login.Dat"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetInt("SETUP", "TipInfo", 0), 1);
    // Only the first "=" splits the line, and ";" inside a value is not a comment, so the whole
    // text after "Name=" comes back.
    EXPECT_EQ(ini.GetString("LOGIN", "name"), "(local);x=y");
    EXPECT_EQ(ini.GetInt("Login", "Missing", 7), 7);
    ini.SetInt("Login", "UserID", 5);
    ASSERT_TRUE(ini.Save());
    // The file is reloaded from its path, so the key set before the save and the key already there
    // are both read back from disk.
    CIniFile again(ini.Path());
    again.Load();
    EXPECT_EQ(again.GetInt("login", "userid"), 5);
    EXPECT_EQ(again.GetInt("login", "accountid"), 3);
    QFile back(ini.Path());
    back.open(QIODevice::ReadOnly);
    // Saving rewrites the values but keeps the leading comment line.
    EXPECT_TRUE(back.readAll().startsWith("; kept\n"));
}

// Save writes only Server, User, PW and Port, in that order, and leaves Mode out. Port is 1344
// even though 99 was set. The file must be readable and writable by its owner alone.
TEST(ServerConfig, SavesFourKeysOwnerOnlyAndNoMode) {
    QTemporaryDir home;
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    ServerConfigStruct cfg;
    cfg.server = "db.example";
    cfg.password = "s3cret";
    cfg.port = 99;
    cfg.mode = 1;
    ASSERT_TRUE(cfg.Save());
    CIniFile ini(ServerConfigStruct::FilePath());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Keys("Server"), QStringList({"Server", "User", "PW", "Port"}));
    EXPECT_EQ(ini.GetInt("Server", "Port"), 1344);
    const QFileDevice::Permissions perms = QFile::permissions(ServerConfigStruct::FilePath());
    EXPECT_TRUE(perms.testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    const ServerConfigStruct loaded = ServerConfigStruct::Load();
    EXPECT_EQ(loaded.server, "db.example");
    // The user was never set, so it loads as "sa"; mode loads as 0 because it was not saved.
    EXPECT_EQ(loaded.user, "sa");
    EXPECT_EQ(loaded.mode, 0);
    EXPECT_FALSE(loaded.LogText().contains("s3cret"));
}

// A Mode=1 key written by hand still makes the loaded configuration report integrated login.
TEST(ServerConfig, ModeOneMeansIntegratedLogin) {
    QTemporaryDir home;
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    QFile f(ServerConfigStruct::FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Server]\nServer=(local)\nMode=1\n");
    f.close();
    EXPECT_TRUE(ServerConfigStruct::Load().Integrated());
}

// The message is chosen by the native error number: 6 means the server is missing, and 18456 means
// a wrong user or password. Any other number gets the general message followed by the full error
// text.
TEST(ServerINI, FailureMessageFollowsTheNativeError) {
    const QString unreachable = "Description: x\r\nState: 08001, Native: 6, Source: QPSQL\r\n";
    const QString refused = "Description: x\r\nState: 28P01, Native: 18456, Source: QPSQL\r\n";
    const QString other = "Description: y\r\nState: 3D000, Native: 64, Source: QPSQL\r\n";
    EXPECT_EQ(CServerINI::FailureMessage(unreachable),
              "数据库服务器不存在。\n请检查数据库是否启动或重新配置数据库连接参数。");
    EXPECT_EQ(CServerINI::FailureMessage(refused),
              "数据库登录用户名或密码错误。\n请检查数据库账号或重新配置数据库连接参数。");
    EXPECT_EQ(CServerINI::FailureMessage(other), "数据库连接失败。请重新配置数据库连接参数。\n" + other);
}

// The host part drops leading backslashes, any instance after "\", and any port after ":" or ",".
// Slashes are trimmed and the result is upper-cased.
TEST(ServerLocal, LooksOnlyAtTheHostPart) {
    const QList<QPair<QString, QString>> hosts = {
        {"(local)", "(LOCAL)"}, {"\\\\srv\\SQLEXPRESS", "SRV"}, {"db:5433", "DB"}, {"db,5433", "DB"},
        {"/host/", "HOST"},     {"10.0.0.1", "10.0.0.1"},
    };
    for (const auto& [server, host] : hosts)
        EXPECT_EQ(ServerHostPart(server), host) << server.toStdString();
    EXPECT_TRUE(IsServerLocal("(local)"));
    EXPECT_TRUE(IsServerLocal("127.0.0.1:5432"));
    EXPECT_TRUE(IsServerLocal("localhost\\INSTANCE"));
    EXPECT_FALSE(IsServerLocal("192.0.2.10"));
}

// Write and WriteF go to the program log as a time, a tab and the message. WriteSql goes to a
// separate SQL log, which is why the program log has exactly two lines.
TEST(Log, LinesCarryTimeTabMessage) {
    QTemporaryDir home;
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    CLog log;
    log.Write("InitStart");
    log.WriteF("value %d of %s", 3, "x");
    log.WriteSql("SELECT 1");
    QFile program(CLog::ProgramLogPath());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(program.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression line("^\\d\\d:\\d\\d:\\d\\d\\t(.*)$");
    EXPECT_EQ(line.match(lines[0]).captured(1), "InitStart");
    EXPECT_EQ(line.match(lines[1]).captured(1), "value 3 of x");
    EXPECT_TRUE(QFileInfo(CLog::SqlLogPath()).fileName().startsWith("SqlAdo"));
    // The program log's file name ends with today's date in yyyyMMdd form.
    EXPECT_TRUE(QFileInfo(CLog::ProgramLogPath())
                    .fileName()
                    .endsWith(QDate::currentDate().toString("yyyyMMdd") + ".log"));
    EXPECT_TRUE(QFile::exists(CLog::SqlLogPath()));
}
