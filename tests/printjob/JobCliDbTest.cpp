/*
 * Runs the command-line program as child processes against an account set the fixture creates,
 * covering job add, list, print, delete and clear, the run report, CSV import and approval. SetUp
 * creates the account set and resets the in-process app state, so only the children use the
 * databases from then on. It then imports the sample cheque note and maps Money to its amount
 * part. Every helper goes through Cli, which feeds optional standard input, waits up to two
 * minutes and returns the exit code with trimmed output. Tests check exit codes, error text and
 * tab-separated list lines.
 */
#include "support/SystemFixture.h"

#include "app/AppState.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
// "pavlin-cli job" as a child process, on an account set with the sample transfer cheque.
class JobCliDbTest : public SystemFixture {
protected:
    // One run's exit code and its standard output and error, decoded as UTF-8 and trimmed.
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    Run Cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess cli;
        cli.start(PAVLIN_CLI, args);
        // Input is written before the write channel closes, so a --password-stdin child reads it
        // and then meets end of input; with no input it meets end of input at once instead of
        // waiting.
        if (!input.isEmpty())
            cli.write(input);
        cli.closeWriteChannel();
        // 120000 ms is two minutes; on a timeout the expectation fails, but whatever was read is
        // still returned.
        EXPECT_TRUE(cli.waitForFinished(120000));
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(cli.readAllStandardError()).trimmed()};
    }
    void SetUp() override {
        SystemFixture::SetUp();
        // A skipped fixture has no account set, so nothing below may run.
        if (IsSkipped())
            return;
        m_account = QString::number(CreateAccountSet("批量"));
        CAppState::Instance().Reset(); // the child processes own the databases from here
        const Run imported = Cli({"note", "import", "--account", m_account,
                                  QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che")});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        // The import prints the new note's ID, which every later command passes as --note.
        m_note = imported.out;
        ASSERT_EQ(
            Cli({"scheme", "set", "--account", m_account, "--note", m_note, "--type", "0", "Money=金额"})
                .code,
            0);
    }
    QStringList Job(const QString& sub, const QStringList& more = {}) {
        return QStringList{"job", sub, "--account", m_account} + more;
    }
    // The job command prints the new job's ID, which is returned as text.
    QString AddJob(const QString& payee, const QString& amount) {
        const Run r =
            Cli(Job("add", {"--note", m_note, "--set", "收款人=" + payee, "--set", "金额=" + amount}));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }
    QStringList Lines(const QString& mode = "batch") {
        const Run r = Cli(Job("list", {"--note", m_note, "--mode", mode}));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // No output means no jobs; splitting an empty string would give one empty line.
        return r.out.isEmpty() ? QStringList() : r.out.split('\n');
    }
    QString m_account;
    QString m_note;
};

TEST_F(JobCliDbTest, AddListPrintDeleteClear) {
    // The first amount has a thousands separator, to show the CLI accepts it.
    const QStringList ids = {AddJob("甲公司", "1,234.5"), AddJob("乙公司", "20"), AddJob("丙公司", "30")};
    QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    const QStringList first = lines[0].split('\t');
    EXPECT_EQ(first.value(0), ids[0]);
    EXPECT_EQ(first.value(1), "1"); // imported: a job of the batch list
    EXPECT_TRUE(first.contains("甲公司")) << lines[0].toStdString();
    // Stored with two decimals, whatever form was typed.
    EXPECT_TRUE(first.contains("1234.50")) << lines[0].toStdString(); // the amount as records store it

    const QString pdf = m_home.filePath("batch.pdf");
    struct Case {
        QStringList args;
        int code;
        const char* err;
    };
    // Each refusal must exit non-zero and leave no PDF: code 1 with a message for a row past the
    // three jobs, a reversed range or zero copies, and code 2 for an unknown paper or a printer
    // given together with --pdf, whose text is not checked.
    const QList<Case> refusals = {
        {{"--range", "4"}, 1, "指定打印范围格式错误。"},
        {{"--range", "3-1"}, 1, "指定打印范围格式错误。"},
        {{"--copies", "0"}, 1, "副本份数错误。"},
        {{"--paper", "roll"}, 2, nullptr},
        {{"--printer", "q", "--pdf", pdf}, 2, nullptr},
        {{"--range", "1"}, 1, "请装好纸张，按确定后开始打印。"}, // unanswered: Cancel
    };
    for (const Case& c : refusals) {
        const Run r =
            Cli(Job("print", QStringList{"--note", m_note, "--pdf", pdf, "--accept-setup"} + c.args));
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        if (c.err) {
            EXPECT_TRUE(r.err.contains(QString(c.err))) << r.err.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // Rows 3 and 1, written with a space, print the first and third jobs; their IDs come out in
    // list order.
    Run r = Cli(Job("print", {"--note", m_note, "--range", "3, 1", "--pdf", pdf, "--accept-setup", "--yes"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n'), (QStringList{ids[0], ids[2]}));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Printed jobs leave the batch list, so only the second remains.
    lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(ids[1] + '\t'));
    // Each printed job left a print record.
    const Run records = Cli({"records", "query", "--account", m_account, "--note", m_note});
    EXPECT_EQ(records.code, 0) << records.err.toStdString();
    EXPECT_TRUE(records.out.contains("甲公司") && records.out.contains("丙公司"))
        << records.out.toStdString();
    EXPECT_FALSE(records.out.contains("乙公司")) << records.out.toStdString();

    // Without --yes, delete exits 3 with the confirmation question on standard error and keeps the
    // job.
    r = Cli(Job("delete", {ids[1]}));
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("确定要删除票据记录吗？"));
    EXPECT_EQ(Cli(Job("delete", {ids[1], "--yes"})).code, 0);
    EXPECT_TRUE(Lines().isEmpty());

    AddJob("丁公司", "40");
    // clear behaves the same way: exit 3 and nothing removed until --yes is given.
    EXPECT_EQ(Cli(Job("clear", {"--note", m_note})).code, 3);
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_EQ(Cli(Job("clear", {"--note", m_note, "--yes"})).code, 0);
    EXPECT_TRUE(Lines().isEmpty());
}

// The run report: into a file the shared writers make, or on standard output in place of the IDs.
TEST_F(JobCliDbTest, PrintWritesTheRunReport) {
    // The scheme is set again, now with Payee, so the report has a payee column.
    ASSERT_EQ(Cli({"scheme", "set", "--account", m_account, "--note", m_note, "--type", "0", "Money=金额",
                   "Payee=收款人"})
                  .code,
              0);
    const QStringList ids = {AddJob("甲公司", "1,234.5"), AddJob("乙公司", "20")};
    const QString html = m_home.filePath("report.htm");
    // Range 1 prints only the first job, and the report goes to an HTML file.
    Run r = Cli(Job("print", {"--note", m_note, "--range", "1", "--pdf", m_home.filePath("a.pdf"),
                              "--accept-setup", "--yes", "--report", html}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, ids[0]);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    for (const char* text : {"批量打印报告", "甲公司", "1,234.50", "合计", "制表人："})
        EXPECT_TRUE(written.contains(QString::fromUtf8(text))) << text;
    // The second job was outside the range, so the report leaves it out.
    EXPECT_FALSE(written.contains("乙公司"));

    // A report target of "-" puts the report on standard output in place of the printed IDs.
    r = Cli(Job("print", {"--note", m_note, "--pdf", m_home.filePath("b.pdf"), "--accept-setup", "--yes",
                          "--report", "-"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    // Four lines: title, header, the one printed row, and the total.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("批量打印报告")) << lines[0].toStdString();
    // The number cell is empty because the scheme maps no note number.
    EXPECT_EQ(lines[2].split('\t').mid(0, 6),
              (QStringList{ids[1], "转账支票", "", "乙公司", "20.00", "已打印"}));
    EXPECT_EQ(lines[3].split('\t').value(4), "20.00");
}

TEST_F(JobCliDbTest, ImportIsAllOrNothing) {
    const QString csv = m_home.filePath("jobs.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three data rows under a header: amounts with a quote-wrapped separator, letters, and a yen
    // sign; dates in three layouts.
    f.write("收款人,金额,出票日期,备注\n"
            "甲公司,\"1,000.00\",2026/12/13,x\n"
            "乙公司,abc,2026-12-14,y\n"
            "丙公司,¥30,20261215,z\n");
    f.close();
    // The bad amount asks; unanswered (No) stops and leaves nothing.
    Run r = Cli(Job("import", {"--note", m_note, csv}));
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("第3行数据有误")) << r.err.toStdString();
    EXPECT_TRUE(Lines().isEmpty());
    // Skipping it imports the others, dates and amounts as records store them.
    r = Cli(Job("import", {"--note", m_note, csv, "--answers", "y"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "2");
    EXPECT_TRUE(r.err.contains("导入完成! 共导入数据 2 条!")) << r.err.toStdString();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    // Dates are stored as year-month-day, whatever layout the file used.
    EXPECT_TRUE(lines[0].split('\t').contains("1000.00")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].split('\t').contains("2026-12-13")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].split('\t').contains("2026-12-15")) << lines[1].toStdString();
    // An explicit mapping: the remark column into the payee.
    r = Cli(Job("import", {"--note", m_note, csv, "--map", "备注=收款人", "--answers", "y"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines().last().split('\t').contains("z")) << Lines().last().toStdString();
}

TEST_F(JobCliDbTest, ApprovalListsAndDecisions) {
    // Both users take their password from standard input.
    ASSERT_EQ(Cli({"user", "add", "--account", m_account, "--name", "出纳", "--password-stdin"}, "pw\n").code,
              0);
    ASSERT_EQ(Cli({"user", "add", "--account", m_account, "--name", "主管", "--password-stdin"}, "pw\n").code,
              0);
    // The cashier can open and print, with a limit of 100 on this note; the supervisor gets a
    // limit of -1 with no note given.
    for (const char* right : {"NOTE:NOTEOPEN", "NOTE:NOTEPRINT"})
        ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "出纳", "--right", right}).code, 0);
    ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "出纳", "--right", "NOTE:NOTELIMIT",
                   "--note", m_note, "--limit", "100"})
                  .code,
              0);
    ASSERT_EQ(Cli({"user", "grant", "--account", m_account, "--name", "主管", "--right", "NOTE:NOTELIMIT",
                   "--limit", "-1"})
                  .code,
              0);
    // 500 is over the cashier's limit of 100, so printing exits 5 and its output's second
    // space-separated word is the new job's ID.
    const Run sent =
        Cli({"print", "--account", m_account, "--note", m_note, "--user", "出纳", "--password-stdin", "--set",
             "收款人=乙公司", "--set", "金额=500", "--answers", "y"},
            "pw\n");
    ASSERT_EQ(sent.code, 5) << sent.err.toStdString();
    const QString job = sent.out.section(' ', 1);
    // The job appears on the pending list with its state in column 4, not on the batch list.
    QStringList pending = Lines("pending");
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].split('\t').value(0), job);
    EXPECT_EQ(pending[0].split('\t').value(4), "pending");
    EXPECT_TRUE(Lines("batch").isEmpty());

    Run r = Cli(Job("approve", {job, "--user", "主管", "--password-stdin", "--yes"}), "pw\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Lines("pending").value(0).split('\t').value(4), "approved");
    // The cashier cannot reject a job the cashier issued: exit 1 with the refusal message.
    r = Cli(Job("reject", {job, "--user", "出纳", "--password-stdin", "--yes"}), "pw\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("不能审批本人开出的票据.")) << r.err.toStdString();
}
} // namespace
