/*
 * Drives the command-line tool as a child process against a freshly created account set. SetUp
 * imports the sample cheque as a note and sets a type-0 scheme on it. Each test then judges
 * commands only by exit code and by the text on stdout and stderr. Cli pipes optional stdin and
 * waits for the child, and Print adds the account and note to every print command. After SetUp
 * resets the application state, the database is reached only through the tool, so each step sees
 * what earlier runs left behind.
 */
#include "support/SystemFixture.h"

#include "app/AppState.h"

#include <QFileInfo>
#include <QProcess>

namespace {
// "pavlin-cli print" and "user grant" as a child process, on an account set with the sample cheque.
class PrintCliDbTest : public SystemFixture {
protected:
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    // Stdin is written only when given, but the write channel is closed in every case so the child
    // reads end of input instead of waiting. A run longer than 120 s fails the expectation and
    // still returns what was captured.
    Run Cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess cli;
        cli.start(PAVLIN_CLI, args);
        if (!input.isEmpty())
            cli.write(input);
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(120000));
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(cli.readAllStandardError()).trimmed()};
    }
    void SetUp() override {
        SystemFixture::SetUp();
        if (IsSkipped())
            return;
        m_account = QString::number(CreateAccountSet("打印"));
        CAppState::Instance().Reset(); // the child processes own the databases from here
        const Run imported = Cli({"note", "import", "--account", m_account,
                                  QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che")});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        // The trimmed stdout of the import is taken as the note id that every later print and
        // grant passes with --note.
        m_note = imported.out;
        ASSERT_EQ(
            Cli({"scheme", "set", "--account", m_account, "--note", m_note, "--type", "0", "Money=金额"})
                .code,
            0);
    }
    QStringList Print(const QStringList& more) {
        return QStringList{"print", "--account", m_account, "--note", m_note} + more;
    }
    QString m_account;
    QString m_note;
};

TEST_F(PrintCliDbTest, PrintsChecksAndExitCodes) {
    const QString pdf = m_home.filePath("cheque.pdf");
    // No stored parameters: the setup is shown and, unconfirmed, nothing prints.
    Run r = Cli(Print({"--set", "收款人=甲公司", "--set", "金额=100", "--pdf", pdf}));
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // With --accept-setup the same values print: stdout starts with a record line, the PDF has
    // content, and 甲公司 has now been printed once for the cases below.
    r = Cli(Print({"--set", "收款人=甲公司", "--set", "金额=100", "--pdf", pdf, "--accept-setup"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("record ")) << r.out.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    struct Case {
        QStringList args;
        int code;
        const char* err;
    };
    // Expected codes: 1 for a part the note lacks, 3 when the required payee is left empty, 0 when
    // the already printed payee is saved again, and 2 for a .txt PDF target or for --save-only
    // together with --print-only.
    const QList<Case> cases = {
        {{"--set", "无此部件=1"}, 1, "票据上没有部件“无此部件”。"},
        {{"--set", "金额=5", "--save-only"}, 3, "部件 \"收款人\" 值不能为空。"},
        // Printed before: the repeat check is not flagged on this template, so the same payee saves again.
        {{"--set", "收款人=甲公司", "--set", "金额=5", "--save-only"}, 0, nullptr},
        {{"--pdf", "x.txt"}, 2, nullptr},
        {{"--save-only", "--print-only"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        const Run run = Cli(Print(c.args));
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString() << "\n" << run.err.toStdString();
        if (c.err) {
            EXPECT_TRUE(run.err.contains(QString(c.err))) << run.err.toStdString();
        }
    }
}

TEST_F(PrintCliDbTest, UserRightsAndQuota) {
    // Both users get the password pw from stdin, and every later run as 出纳 pipes the same line.
    ASSERT_EQ(Cli({"user", "add", "--account", m_account, "--name", "出纳", "--password-stdin"}, "pw\n").code,
              0);
    ASSERT_EQ(Cli({"user", "add", "--account", m_account, "--name", "主管", "--password-stdin"}, "pw\n").code,
              0);
    // A save-only of 500 as 出纳, reused unchanged so that only the granted rights differ between
    // the runs below; 500 is above the limit of 100 granted later.
    const QStringList as = {"--user",        "出纳",  "--password-stdin", "--save-only", "--set",
                            "收款人=乙公司", "--set", "金额=500"};
    Run r = Cli(Print(as), "pw\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("您没有打开这张票据的权限。")) << r.err.toStdString();

    // Open and print are granted without a note; the limit right is then tied to this note with
    // 100.
    for (const char* right : {"NOTE:NOTEOPEN", "NOTE:NOTEPRINT"})
        ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "出纳", "--right", right}).code, 0);
    ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "出纳", "--right", "NOTE:NOTELIMIT",
                   "--note", m_note, "--limit", "100"})
                  .code,
              0);
    // Over the quota: No (the default) cancels; Yes with nobody to approve stops too.
    r = Cli(Print(as), "pw\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("您的开票限额为100.00，请选择是否需要提交审批。")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("出票操作取消。"));
    r = Cli(Print(as + QStringList{"--answers", "y"}), "pw\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("没有找到具有足够额度审批权限的用户")) << r.err.toStdString();
    // 主管 gets a limit of -1 with no --note. After that the same Yes run finds 主管 as approver,
    // exits with 5 and prints a job line instead of a record line.
    ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "主管", "--right", "NOTE:NOTELIMIT",
                   "--limit", "-1"})
                  .code,
              0);
    r = Cli(Print(as + QStringList{"--answers", "y"}), "pw\n");
    EXPECT_EQ(r.code, 5) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("job ")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("需提交下列用户进行审批\n主管")) << r.err.toStdString();
    // Within the quota it saves.
    r = Cli(Print({"--user", "出纳", "--password-stdin", "--save-only", "--set", "收款人=丙公司", "--set",
                   "金额=99"}),
            "pw\n");
    // 99 stays under the limit of 100, so it saves with code 0.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "出纳", "--right", "NOTE:NOSUCH"}).code,
              1);
    // Revoked in the positional form, the right is gone again; revoke takes no limit.
    EXPECT_EQ(
        Cli({"user", "revoke", "--account", m_account, "--name", "出纳", "NOTE", "NOTEOPEN", "--limit", "1"})
            .code,
        2);
    // "NOTE NOTEOPEN" given as two words is taken as NOTE:NOTEOPEN, as the reply shows.
    r = Cli({"user", "revoke", "--account", m_account, "--name", "出纳", "NOTE", "NOTEOPEN"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "revoked NOTE:NOTEOPEN");
    r = Cli(Print({"--user", "出纳", "--password-stdin", "--save-only", "--set", "收款人=丁公司", "--set",
                   "金额=9"}),
            "pw\n");
    // The print and limit rights remain, yet without the open right the note is refused again.
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("您没有打开这张票据的权限。")) << r.err.toStdString();
}
} // namespace
