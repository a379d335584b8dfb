/*
 * Drives the register command line through RunRegisterCommandWith against a system database
 * holding one account set, checking exit codes, printed text and prompt messages. SetUp installs
 * the register subsystem and creates the account set; TearDown clears any fixed register clock.
 * Run appends the account option, captures what is printed and reconnects the system database when
 * a command has closed it, so commands can follow one another.
 */
#include "support/SystemFixture.h"

#include "account/UserInfo.h"
#include "cli/RegisterCommands.h"
#include "register/RegisterClock.h"
#include "register/RegisterInstall.h"

#include <QTextStream>

namespace {

class RegisterCliTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        if (IsSkipped())
            return;
        InstallRegisterSubsystem();
        m_set = QString::number(CreateAccountSet("登记簿"));
    }
    void TearDown() override {
        CRegisterClock::Set(QDateTime());
        SystemFixture::TearDown();
    }
    // Runs "register ARGS --account <set>"; the command closes the connections on its way out.
    int Run(QStringList args, QString* printed = nullptr) {
        args << "--account" << m_set;
        QString text;
        QTextStream out(&text);
        m_prompt.Clear();
        const int code = RunRegisterCommandWith(args, out);
        out.flush();
        if (printed)
            *printed = text.trimmed();
        // Reopens the system connection so the next command and the test's own queries find it
        // open.
        if (!SystemConnection().IsOpen()) {
            CStartup startup;
            EXPECT_TRUE(startup.ConnectSystemDatabase());
        }
        return code;
    }
    QString m_set;
};

TEST_F(RegisterCliTest, ALifeOnTheCommandLine) {
    QString out;
    // account add prints the new register's id, which later commands pass as --register.
    ASSERT_EQ(Run({"account", "add", "--name", "工行支票"}, &out), 0)
        << m_prompt.Messages().join('|').toStdString();
    const QString reg = out;
    ASSERT_EQ(Run({"purchase", "--register", reg, "--prefix", "X", "--start", "0099", "--count", "3"}), 0)
        << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(Run({"purchase", "--register", reg, "--start", "0101", "--count", "1"}), 0);
    // X0100 was stored by the first purchase (X0099, count 3), so this range is refused with exit
    // code 3; the purchase without --start and --count ends with 2.
    EXPECT_EQ(Run({"purchase", "--register", reg, "--prefix", "X", "--start", "0100", "--count", "1"}), 3);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"编号:X0100 的票据已存在，请重新设置票据号段。"});
    EXPECT_EQ(Run({"purchase", "--register", reg}), 2);

    ASSERT_EQ(Run({"use", "--register", reg, "--number", "X0099", "--money", "12.5", "--payee", "甲"}), 0)
        << m_prompt.Messages().join('|').toStdString();
    // Exit code 3 follows a refusal by the use flow: a zero amount with no ceiling, then a number
    // not in the register.
    EXPECT_EQ(Run({"use", "--register", reg, "--number", "X0100", "--money", "0"}), 3);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请填写开票金额或选择开票限额。"});
    EXPECT_EQ(Run({"use", "--register", reg, "--number", "X9999", "--money", "1"}), 3);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"此票据不存在"});

    // Questions take No unless answered.
    EXPECT_EQ(Run({"verify", "--register", reg, "--number", "X0101"}), 3);
    EXPECT_EQ(Run({"verify", "--register", reg, "--number", "X0101", "--yes"}), 0);
    ASSERT_EQ(Run({"cancel", "--register", reg, "--number", "X0100", "--answers", "y"}), 0);

    ASSERT_EQ(Run({"list", "--register", reg, "--canceled"}, &out), 0);
    const QStringList lines = out.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("\tX0099\t2\t0\t0\t12.50\t0.00\t甲\t\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\tX0100\t0\t1\t")) << lines[1].toStdString();
    ASSERT_EQ(Run({"list", "--register", reg, "--state", "4"}, &out), 0);
    EXPECT_TRUE(out.contains("\tX0101\t4\t")) << out.toStdString();

    ASSERT_EQ(Run({"summary", "--now", "2026-03-02 10:00:00"}, &out), 0);
    EXPECT_EQ(out, "工行支票\t12.50\t1\t0\t1\t1\t1\t3\t0\t0");
    // No gaps: X0099 to X0101 is continuous and 0101 stands alone under its own prefix.
    ASSERT_EQ(Run({"missing"}, &out), 0);
    EXPECT_EQ(out, "");
    // The unknown key Nope ends with exit code 2.
    EXPECT_EQ(Run({"scheme", "--note", "{N}", "NoteNumber=号码", "Nope=x"}), 2);
    ASSERT_EQ(Run({"scheme", "--note", "{N}", "NoteNumber=号码"}, &out), 0);
    EXPECT_TRUE(out.startsWith("NoteNumber\t票据编号\t号码\nMoney\t出票金额\t\n"));
}

TEST_F(RegisterCliTest, ActsAsAUserWithTheUsersRights) {
    QString out;
    ASSERT_EQ(Run({"account", "add", "--name", "账户"}, &out), 0);
    const QString reg = out;
    {
        CAdoConnection conn;
        conn.CreateConnection();
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_set.toInt(), conn));
        ASSERT_GT(CUserInfo(&conn).AddUser("出纳", "pw"), 0);
    }
    // A user with no rights rows may not add notes; a wrong password is no login at all.
    EXPECT_EQ(Run({"purchase", "--register", reg, "--start", "1", "--count", "1", "--user", "出纳"}), 3);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"用户名或密码错误！"});
}

} // namespace
