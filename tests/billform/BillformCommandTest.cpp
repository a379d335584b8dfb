/*
 * Tests the billform command line two ways: in process through RunBillformCommand, and as the
 * built executable named by PAVLIN_CLI. RunCli swaps the process's stdout descriptor for a
 * temporary file around one call, so printed output can be compared as a string. RunProgram starts
 * the real program, which also covers how arguments that Qt recognises are handled. Across the
 * tests, exit code 0 means success, 1 means a refused value or unreadable input, and 2 means a
 * usage error such as an unknown command or output format.
 */
#include "cli/BillformCommand.h"
#include "QtPrinters.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The cheque template in the source tree, shared by every test here.
const QString kCheque = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");

// Runs the command with stdout captured into a file.
int RunCli(const QStringList& args, QString* out) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // Flushing first keeps earlier buffered output from landing in the capture file.
    fflush(stdout);
    // A duplicate of the original stdout descriptor is kept, so it can be put back after the
    // command.
    const int saved = dup(fileno(stdout));
    // When freopen fails and returns null, *out is left as it was.
    FILE* f = freopen(path.toLocal8Bit().constData(), "w", stdout);
    const int rc = RunBillformCommand(args);
    // Flushes again so everything the command printed reaches the file before stdout is restored.
    fflush(stdout);
    // dup2 puts the saved descriptor back onto stdout's number, and the spare copy is then closed.
    dup2(saved, fileno(stdout));
    close(saved);
    if (f) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        *out = QString::fromUtf8(file.readAll());
    }
    return rc;
}

TEST(BillformCommand, WordsDateAndParts) {
    QString out;
    // Style 1 turns the amount into capital words, with 零 for skipped units.
    EXPECT_EQ(RunCli({"words", "16409.02", "--style", "1"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("壹万陆仟肆佰零玖元零贰分\n"));
    EXPECT_EQ(RunCli({"date", "2026-10-20", "--format", "0"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("贰零贰陆年零壹拾月零贰拾日\n"));
    // A negative amount or an impossible date is refused with exit code 1. A missing argument or
    // an unknown command is a usage error, code 2.
    EXPECT_EQ(RunCli({"words", "-1", "--style", "1"}, &out), 1);
    EXPECT_EQ(RunCli({"date", "2026-02-30", "--format", "0"}, &out), 1);
    EXPECT_EQ(RunCli({"words"}, &out), 2);
    EXPECT_EQ(RunCli({"frobnicate"}, &out), 2);

    EXPECT_EQ(RunCli({"parts", kCheque}, &out), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // One line per part: the sample cheque has 20 parts.
    ASSERT_EQ(lines.size(), 20);
    // The tab-separated fields of the payee line end with its rect, 300,220,1200,300, which is
    // also what GetPartRect reports in FormexTest.
    EXPECT_EQ(lines[7], QStringLiteral("8\t收款人\t1\t300\t220\t1200\t300"));
    // A template that cannot be read exits with 1.
    EXPECT_EQ(RunCli({"parts", "/nonexistent.che"}, &out), 1);
}

// The filled cheque, rendered with offsets, puts the payee where the template and offsets say.
TEST(BillformCommand, RenderPdfAndPngWithOffsets) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cheque.pdf");
    const QString png = dir.filePath("cheque.png");
    // Each --set is name=value for one part. The offsets are in millimetres and may be negative.
    const QStringList fill = {"--set",      QStringLiteral("收款人=上海某某贸易有限公司"),
                              "--set",      QStringLiteral("金额=1409.50"),
                              "--set",      QStringLiteral("票据号码=10203040"),
                              "--offset-x", "4.5",
                              "--offset-y", "-2"};
    QString out;
    ASSERT_EQ(
        RunCli(QStringList{"render", kCheque, "--out", pdf, "--paper-mode", "1", "--paper-align", "1"} + fill,
               &out),
        0);
    QProcess p;
    // pdftotext -bbox writes HTML with each word's box in PDF points.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The amount in words comes from the amount part through its formula, not from a --set.
    EXPECT_TRUE(html.contains(QStringLiteral("壹仟肆佰零玖元伍角")));
    EXPECT_FALSE(html.contains(QStringLiteral("收款人："))); // labels belong to the bank's form
    const QRegularExpression payee(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+"[^>]*>上海某某贸易有限公司</word>)re"));
    // xMin is in points, so multiplying by 25.4 / 72 gives millimetres. The expected 34.5 mm is
    // about 97.8 pt.
    const auto m = payee.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    // Left-aligned edit box at 30.0 mm, A4 aligned left, offset 4.5 mm.
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 30.0 + 4.5, 0.05);

    // --face renders the face as a PNG at 100 dpi, using the template's size instead of a paper
    // size.
    ASSERT_EQ(RunCli(QStringList{"render", kCheque, "--out", png, "--dpi", "100", "--face"} + fill, &out), 0);
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(945, 315)); // 240 x 80 mm at 100 dpi

    // An output name whose format is not supported is a usage error, code 2.
    EXPECT_EQ(RunCli({"render", kCheque, "--out", dir.filePath("x.gif")}, &out), 2);
    // An unknown part name in --set or an orientation out of range is refused with code 1.
    EXPECT_EQ(RunCli({"render", kCheque, "--out", pdf, "--set", QStringLiteral("没有=1")}, &out), 1);
    EXPECT_EQ(RunCli({"render", kCheque, "--out", pdf, "--orientation", "7"}, &out), 1);
}

} // namespace

namespace {
struct CliRun {
    // code stays -1 when the program times out or does not exit normally. out and err are then
    // left empty.
    int code = -1;
    QString out;
    QString err;
};

CliRun RunProgram(const QStringList& args) {
    QProcess cli;
    // PAVLIN_CLI is the path of the built executable.
    cli.start(PAVLIN_CLI, args);
    CliRun r;
    // A process that hangs for 60 s or crashes returns the default CliRun.
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = cli.exitCode();
    r.out = QString::fromUtf8(cli.readAllStandardOutput());
    r.err = QString::fromUtf8(cli.readAllStandardError());
    return r;
}

// Options Qt knows (--style, -platform, -name …) are the tool's arguments like any other.
TEST(BillformCommand, TheProgramKeepsItsOwnArguments) {
    // --style is an option Qt's application also recognises, but here it must reach the words
    // command and select English words.
    CliRun r = RunProgram({"billform", "words", "1409.50", "--style", "2"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "ONE THOUSAND FOUR HUNDRED AND NINE DOLLARS AND FIFTY CENTS ONLY\n");
    r = RunProgram({"billform", "words", "1409.50", "--style", "4"});
    EXPECT_EQ(r.out, "壹仟肆佰零玖点伍\n");
    // Left to Qt, "-platform xcb" would pick a windowing system and abort without a display.
    r = RunProgram({"billform", "words", "1409.50", "-platform", "xcb"});
    // The tool itself rejects -platform as an unknown option with usage code 2, so Qt never sees
    // it.
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
}

TEST(BillformCommand, HelpListsEveryCommand) {
    // All three spellings of help must succeed and print the same list.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"help"}, QStringList{"-h"}}) {
        const CliRun r = RunProgram(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString();
        for (const char* command :
             {"init", "status", "billform", "backup", "account", "user", "basedata", "note", "register"})
            EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("\n  %1[ \n]").arg(command))))
                << command;
    }
    // Help for one command lists that command's lines and none of the other top-level commands
    // such as init.
    for (const char* command : {"billform", "note", "account"}) {
        const CliRun r = RunProgram({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_TRUE(r.out.contains(QStringLiteral("  %1 ").arg(command))) << command;
        EXPECT_FALSE(r.out.contains("  init ")) << command;
    }
    // An unknown command exits with 2 and prints usage to stderr, which includes the note import
    // line.
    const CliRun r = RunProgram({"frobnicate"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("  note import"));
}
// The command line fills through the control: a value the part cannot hold is refused with its reason and a
// non-zero exit, never printed changed; an amount too large for its cells or text that does not fit stops
// the print (text only until --yes answers the question).
TEST(BillformCommand, RenderRefusesWhatCannotGoOnPaper) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("c.pdf");
    // Eighty copies of one character, too long for the bank-name part on a single line.
    const QString longPayee = QString(80, QChar(u'长'));
    // Each case gives extra arguments, the expected exit code and a piece of stderr. An empty
    // piece matches any output.
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"--set", "金额=abc"}, 1, "不是有效的金额"},
        {{"--set", "金额=1e5"}, 1, "不是有效的金额"},
        {{"--set", "金额=-5"}, 1, "金额不能为负数"},
        {{"--set", "金额=1409.505"}, 1, "小数位数不能超过2位"},
        {{"--set", "金额=123456789012"}, 1, "金额超出金额明细的位数"},
        {{"--set", "金额大写=1e5"}, 1, "takes its value from its formula"},
        {{"--set", "出票日期=2026-13-45"}, 1, "不是有效的日期"},
        {{"--set", "出票日期=20260231"}, 1, "不是有效的日期"},
        {{"--set", "收款人="}, 1, "必填部件未填写"},
        {{"--set", "付款行名称=" + longPayee}, 1, "--yes"},
        {{"--set", "付款行名称=" + longPayee, "--yes"}, 0, ""},
        {{"--set", "金额=¥1,409.50"}, 0, ""},
        {{"--set", "出票日期="}, 0, ""},
    };
    for (const auto& c : cases) {
        // The PDF is removed first, so its presence below can only come from this run.
        QFile::remove(pdf);
        // The payee is always set, because leaving the required payee empty is itself a refusal,
        // as one case shows.
        const CliRun r = RunProgram(QStringList{"billform", "render", kCheque, "--out", pdf, "--set",
                                                QStringLiteral("收款人=某某公司")} +
                                    c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << c.args.join(' ').toStdString() << "\n"
                                                              << r.err.toStdString();
        // A PDF exists only after exit code 0: a refused value or a question left unanswered
        // prints nothing.
        EXPECT_EQ(QFile::exists(pdf), c.code == 0) << c.args.join(' ').toStdString();
    }
}

} // namespace
