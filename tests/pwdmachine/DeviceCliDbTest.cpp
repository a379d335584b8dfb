/*
 * Runs the pavlin-cli device commands as child processes against a real account set and checks
 * exit codes, output and error texts. Another child process runs the tool's own simulator on a
 * pseudo-terminal. Its path is written into the config file that later runs read, so
 * configuration, the connection test and password computation all go over a real serial line. The
 * simulator's trace is then checked for the exact exchanges each run made.
 */
#include "support/SystemFixture.h"

#include "app/AppState.h"
#include "platform/AppPaths.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachineSimulator.h"

#include <QFile>
#include <QProcess>

namespace {
// "pavlin-cli device" as child processes: the tool configures, tests and computes against the simulator it
// runs itself.
class DeviceCliDbTest : public SystemFixture {
protected:
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    // Any input goes to standard input. The write channel is closed either way, so a tool reading
    // input sees end of file instead of waiting. Outputs are trimmed, so comparisons ignore the
    // final newline.
    Run Cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess cli;
        cli.start(PAVLIN_CLI, args);
        if (!input.isEmpty())
            cli.write(input);
        cli.closeWriteChannel();
        // A run that does not finish within 60 seconds fails the test but still returns whatever
        // it printed.
        EXPECT_TRUE(cli.waitForFinished(60000));
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(cli.readAllStandardError()).trimmed()};
    }
    void SetUp() override {
        SystemFixture::SetUp();
        if (IsSkipped())
            return;
        // Each test gets a new account set, and the state singleton is reset so nothing from
        // earlier tests in this process carries over.
        m_account = QString::number(CreateAccountSet("密码器"));
        CAppState::Instance().Reset();
    }
    void WriteConfig(const QString& port) {
        QFile f(CAppPaths::ConfigFile("Pavlin.DLL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two machines are configured, HX first and JR second, and COM1 is mapped to the
        // simulator's port, which JRPM_ComNum=1 later selects.
        f.write(QString("[PwdMachine]\nMachCount=2\nMach1Type=HX\nMach1Text=甲\nMach2Type=JR\nMach2Text=乙\n"
                        "[SerialPorts]\nCOM1=%1\n")
                    .arg(port)
                    .toUtf8());
    }
    QStringList On(const QString& command, const QStringList& more = {}) {
        // Builds the argument list for a command acting on this test's account.
        return QStringList{"device", command, "--account", m_account} + more;
    }
    QString m_account;
};
} // namespace

TEST_F(DeviceCliDbTest, ConfiguresTestsComputesAgainstTheSimulator) {
    QProcess sim;
    // The simulator takes the signatory password from standard input. It ends after five
    // exchanges, printing one trace line for each.
    sim.start(PAVLIN_CLI, {"device", "simulate", "--signatory", "3", "--exchanges", "5", "--trace"});
    sim.write("signatory=135790\n");
    sim.closeWriteChannel();
    ASSERT_TRUE(sim.waitForReadyRead(20000));
    // The first output line is "port: <path>"; mid(6) drops the prefix.
    const QString portLine = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(portLine.startsWith("port: /dev/pts/")) << portLine.toStdString();
    WriteConfig(portLine.mid(6));

    Run r = Cli({"device", "list"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // No machine is current yet, hence "NO 0".
    EXPECT_EQ(r.out, "1\tHX\t甲\n2\tJR\t乙\ncurrent: NO 0");
    r = Cli(On("compute", {"--payer-account", "6222", "--date", "2026-12-13", "--number", "1", "--amount",
                           "1", "--kind", "1"}));
    // Computing before any machine is configured is refused with exit code 3.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "没有配置密码器。");

    // Passwords come from standard input only; the panel's checks refuse before anything is written.
    EXPECT_EQ(Cli(On("config", {"--set", "JRPM_SignatoryPwd=135790"})).code, 2);
    r = Cli(On("config", {"--set", "JRPM_IsUseMach=1", "--set", "JRPM_SignatoryNum=17"}),
            "JRPM_SignatoryPwd=135790\n");
    EXPECT_EQ(r.code, 3);
    // A signatory number of 17 lies outside 1 to 16 and is refused with exit code 3.
    EXPECT_EQ(r.err, "请正确输入签发人的编号。1到16。");
    r = Cli(On("config", {"--current", "jr", "--set", "JRPM_IsUseMach=1", "--set", "JRPM_ComNum=1", "--set",
                          "JRPM_SignatoryNum=3"}),
            "JRPM_SignatoryPwd=135790\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = Cli(On("config"));
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("CurrType=JR\n"));
    // The listing masks the password, and its clear text appears nowhere in the output.
    EXPECT_TRUE(r.out.contains("JRPM_SignatoryNum=3\nJRPM_SignatoryPwd=******\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("135790"));

    r = Cli(On("test"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "device: 20091001");
    // The same read works without an account, from a type and a port number alone.
    r = Cli({"device", "test", "--type", "jr", "--port", "1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "device: 20091001");
    r = Cli(On("compute", {"--payer-account", "6222000011112222", "--date", "2026-12-13", "--number", "12345",
                           "--amount", "1234.5", "--kind", "4"}));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The password must equal what the simulator itself derives from its device number and the
    // same transaction data.
    EXPECT_EQ(r.out, CPwdMachineSimulator::PasswordFor(
                         0x20091001, CJRPwdMachine::TransactionData("6222000011112222", QDate(2026, 12, 13),
                                                                    "12345", 1234.5, 4)));

    // Five exchanges served, then the simulator ends; each tool run starts its requests at 1.
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 0);
    const QStringList trace = QString::fromUtf8(sim.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The two tests and compute's first step each read the device number with sequence 1. Compute
    // then verifies with command e, whose 112-character payload appears only as asterisks, and
    // computes with command 8.
    ASSERT_EQ(trace.size(), 5);
    EXPECT_EQ(trace[0], "1 1 ");
    EXPECT_EQ(trace[1], "1 1 ");
    EXPECT_EQ(trace[2], "1 1 ");
    EXPECT_EQ(trace[3], "2 e " + QString(112, '*'));
    EXPECT_TRUE(trace[4].startsWith("3 8 00000000000000006222000011112222340001234520261213"))
        << trace[4].toStdString();

    // Silence after the simulator is gone: the port's path no longer opens.
    r = Cli(On("test"));
    // Both the open failure and the timeout give exit code 1; which text appears depends on
    // whether the closed terminal's path still opens.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("打开串口失败(801)!") || r.err.startsWith("串口通讯超时(811)"))
        << r.err.toStdString();
}

// Note usage has three states: "undecided" before any choice, then 1 or 0. Unknown actions, fault
// names, incomplete compute arguments and a bare device command are all usage errors (2).
TEST_F(DeviceCliDbTest, NoteStatusAndUsage) {
    EXPECT_EQ(Cli(On("notes", {"status", "{N1}"})).out, "undecided");
    EXPECT_EQ(Cli(On("notes", {"use", "{N1}"})).code, 0);
    EXPECT_EQ(Cli(On("notes", {"status", "{N1}"})).out, "1");
    EXPECT_EQ(Cli(On("notes", {"nouse", "{N1}"})).code, 0);
    EXPECT_EQ(Cli(On("notes", {"status", "{N1}"})).out, "0");
    EXPECT_EQ(Cli(On("notes", {"maybe", "{N1}"})).code, 2);
    EXPECT_EQ(Cli({"device", "simulate", "--fault", "bogus"}).code, 2);
    EXPECT_EQ(Cli({"device", "compute", "--account", m_account, "--kind", "2"}).code, 2);
    EXPECT_EQ(Cli({"device"}).code, 2);
}
