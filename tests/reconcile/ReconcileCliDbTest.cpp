/*
 * Runs the command-line program's reconcile subcommands as a separate process against a freshly
 * created account set. Covered are statement import from CSV and camt.053, automatic and manual
 * matching, listing, the balance check, unmatching, the statement list and sheet as text, PDF and
 * XLSX, and rejected arguments. SetUp creates the set, makes sure it has periods, adds one enabled
 * bank account whose number is 6222, and writes two journal entries. As the assertions show, exit
 * code 0 means success, 1 an unreadable file, 2 rejected arguments and 3 a refused or stopped
 * operation.
 */
#include "support/SystemFixture.h"

#include "journal/AcctFlow.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ReconcileCliTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // A skipped base fixture has no system to create the set in, so nothing more is done.
        if (IsSkipped())
            return;
        // The set's id is kept as text, ready to pass after --account.
        m_set = QString::number(CreateAccountSet(QStringLiteral("对账"), 2026));
        CAdoConnection conn;
        conn.CreateConnection();
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_set.toInt(), conn));
        // Periods are created only when the new set has none.
        if (!conn.HasRows("SELECT ID FROM CN_AcctPeriod")) {
            ASSERT_TRUE(CAcctPeriod(&conn).CreateNatural(2026));
        }
        JournalContext ctx;
        ctx.connection = &conn;
        AcctInfoStruct a;
        a.acctName = QStringLiteral("工行");
        a.acctType = AcctInfoStruct::Bank;
        a.createDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        a.bankAcct = QStringLiteral("6222");
        ASSERT_TRUE(CAcctFlow(ctx).Save(a));
        ASSERT_TRUE(CAcctFlow(ctx).Enable(a.id));
        m_acct = QString::number(a.id);
        // Two journal entries to reconcile against.
        for (const auto& [day, debit, number] : {std::tuple{5, 100.0, "A1"}, std::tuple{6, 60.0, ""}}) {
            ASSERT_TRUE(
                conn.Execute("INSERT INTO CN_AcctBook (AcctID, AcctType, AcctDate, Period, Debit, FDebit, "
                             "SettleID, Summary) VALUES (?, 1, ?, 3, ?, ?, ?, '收款')",
                             {a.id, QStringLiteral("2026-03-%1 00:00:00").arg(day, 2, 10, QLatin1Char('0')),
                              debit, debit, QString::fromLatin1(number)}));
        }
        // These are the only rows, so the second entry is m_entries + 1, and the imported
        // statement lines follow as m_entries + 2 and + 3.
        m_entries = conn.QueryLong("SELECT MIN(ID) FROM CN_AcctBook");
    }
    // Runs "reconcile ARGS --account <set>" as the real program.
    int Run(const QStringList& args, QString* printed = nullptr, QString* shown = nullptr) {
        QProcess cli;
        // The account set is always appended after the test's own arguments.
        cli.start(PAVLIN_CLI, QStringList{"reconcile"} + args + QStringList{"--account", m_set});
        // Closing stdin gives any prompt end of input instead of leaving it waiting for an answer.
        cli.closeWriteChannel();
        // A run still going after 60 seconds fails the test, and its exit code is then
        // meaningless.
        EXPECT_TRUE(cli.waitForFinished(60000));
        if (printed)
            *printed = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
        if (shown)
            *shown = QString::fromUtf8(cli.readAllStandardError()).trimmed();
        return cli.exitCode();
    }
    QString m_set, m_acct;
    int m_entries = 0;
};

TEST_F(ReconcileCliTest, ImportMatchListCheckAndStatement) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("bill.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A header, two valid lines (100 numbered XYA1, and 60), and a line whose month of 13 cannot
    // be a date.
    f.write(
        "日期,摘要,借方,贷方,结算号\n2026-03-05,入账,100,,XYA1\n2026-03-07,入账,60,,\n2026-13-01,坏,1,,\n");
    f.close();
    QString out, err;
    // The bad row's question takes the safe answer (stop) unless answered.
    EXPECT_EQ(Run({"import", "--acct", m_acct, csv}, &out, &err), 3);
    EXPECT_TRUE(err.contains("日期格式错误。")) << err.toStdString();
    // Answering y skips the bad row, and the two valid lines are imported.
    ASSERT_EQ(Run({"import", "--acct", m_acct, csv, "--answers", "y"}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, "2");

    // Numbers need not agree: the differing number is asked about, and declined.
    EXPECT_EQ(Run({"auto", "--acct", m_acct, "--number-agree", "0", "--answers", "n"}, &out, &err), 0);
    EXPECT_TRUE(err.contains("结算号不同")) << err.toStdString();
    const QStringList matches = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(matches.size(), 1) << out.toStdString();
    EXPECT_TRUE(matches[0].endsWith(QStringLiteral("\t%1\t%2").arg(m_entries + 1).arg(m_entries + 3)))
        << matches[0].toStdString();
    EXPECT_TRUE(err.contains("自动对账完成，共找到匹配账目1条。"));

    // Line m_entries + 3 is already matched, so pairing it with the 100 entry is refused with code
    // 3.
    EXPECT_EQ(Run({"manual", "--acct", m_acct, "--journal", QString::number(m_entries), "--statement",
                   QString::number(m_entries + 3)},
                  &out, &err),
              3);
    // The balancing pair succeeds, and the new job id is printed.
    ASSERT_EQ(Run({"manual", "--acct", m_acct, "--journal", QString::number(m_entries), "--statement",
                   QString::number(m_entries + 2)},
                  &out, &err),
              0)
        << err.toStdString();
    const QString job = out;

    // Two journal rows and two statement lines are matched, journal rows first; each row ends with
    // its amounts, the tick and its job id.
    ASSERT_EQ(Run({"list", "--acct", m_acct, "--status", "matched"}, &out), 0);
    const QStringList rows = out.split('\n');
    ASSERT_EQ(rows.size(), 4) << out.toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("J\t%1\t2026-03-05\t").arg(m_entries)))
        << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith("\t100.00\t0.00\t√\t" + job)) << rows[0].toStdString();
    EXPECT_TRUE(rows[2].startsWith("S\t")) << rows[2].toStdString();

    ASSERT_EQ(Run({"check", "--acct", m_acct}, &out), 0);
    // Both sides report totals of 160 and 0 and a balance of 160.
    EXPECT_EQ(out, "企业日记账\t160.00\t0.00\t160.00\n银行对账单\t160.00\t0.00\t160.00");

    ASSERT_EQ(Run({"unmatch", QString::number(m_entries + 2)}, &out), 0);
    EXPECT_EQ(out, "2");
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", m_acct}, &out), 0);
    EXPECT_EQ(out, "工行\t160.00\t100.00\t0.00\t260.00\t160.00\t100.00\t0.00\t260.00\n"
                   "总计\t160.00\t100.00\t0.00\t260.00\t160.00\t100.00\t0.00\t260.00");

    // A line with both debit and credit non-zero is refused.
    EXPECT_EQ(Run({"line", "add", "--acct", m_acct, "--date", "2026-03-09", "--debit", "1", "--credit", "1"},
                  &out, &err),
              3);
    EXPECT_TRUE(err.contains("借贷金额不能全为零或全不为零。"));
    // auto without --acct is a usage error.
    EXPECT_EQ(Run({"auto"}), 2);
}

TEST_F(ReconcileCliTest, StatementSheetAsTextAndPdf) {
    QString out, err;
    // The sheet as text begins with its title and lists the unmatched items along with the totals
    // and adjusted balances.
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", "--sheet", m_acct}, &out, &err), 0)
        << err.toStdString();
    const QStringList lines = out.split('\n');
    ASSERT_GE(lines.size(), 8) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("银行存款余额调节表"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-03-05\tA1\t收款\t100.00"))) << out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("合计\t\t\t160.00\t0.00\t合计\t\t\t0.00\t0.00")))
        << out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("调整后余额\t\t\t160.00\t\t调整后余额\t\t\t160.00")))
        << out.toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", "--sheet", m_acct, "--pdf", pdf}, &out, &err), 0)
        << err.toStdString();
    QProcess text;
    // pdftotext with -layout reads the PDF text back, which needs the tool on the path.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("银行存款余额调节表"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("补企业已列的银行未达款项（余额方向在借方）")));
    EXPECT_TRUE(printed.contains(QStringLiteral("截至日期：2026年12月31日")));

    // The list goes to a PDF too, with its total row and the preparer.
    const QString list = dir.filePath("list.pdf");
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", m_acct, "--pdf", list}, &out, &err), 0)
        << err.toStdString();
    text.start("pdftotext", {"-layout", list, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString listed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QStringLiteral("总计"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("制表人：")));

    // The sheet as a workbook in its own layout: the totals are formulas over the item rows.
    const QString xlsx = dir.filePath("sheet.xlsx");
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", "--sheet", m_acct, "--xlsx", xlsx}, &out, &err), 0)
        << err.toStdString();
    QProcess unzip;
    // unzip -p prints the first worksheet's XML, in which the total cell must hold a SUM over
    // D8:D17 with 160 cached.
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains("<f>SUM(D8:D17)</f><v>160</v>")) << sheet.toStdString();
    const QString listXlsx = dir.filePath("list.xlsx");
    ASSERT_EQ(Run({"statement", "--cutoff", "2026-12-31", "--xlsx", listXlsx}, &out, &err), 0)
        << err.toStdString();
    EXPECT_GT(QFileInfo(listXlsx).size(), 0);

    // Rejected: --sheet with two accounts, a non-numeric account, and both --pdf and --xlsx at
    // once.
    const QStringList bad[] = {
        {"statement", "--cutoff", "2026-12-31", "--sheet", m_acct, m_acct},
        {"statement", "--cutoff", "2026-12-31", "--sheet", "x"},
        {"statement", "--cutoff", "2026-12-31", "--pdf", list, "--xlsx", dir.filePath("a.xlsx")},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(Run(args), 2) << args.join(' ').toStdString();
}

TEST_F(ReconcileCliTest, FormatChoosesTheReader) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("bill.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("日期,摘要,借方\n2026-03-05,入账,100\n");
    f.close();
    QString out, err;
    // An unknown format name is a usage error, before any file is read.
    EXPECT_EQ(Run({"import", "--acct", m_acct, csv, "--format", "ofx"}), 2);
    // Forcing camt053 or xls on a CSV file fails with exit code 1 and the reader's own message.
    EXPECT_EQ(Run({"import", "--acct", m_acct, csv, "--format", "camt053"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("不是可识别的 camt.053 对账单文件。")) << err.toStdString();
    EXPECT_EQ(Run({"import", "--acct", m_acct, csv, "--format", "xls"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("无法读取Excel文件")) << err.toStdString();
    ASSERT_EQ(Run({"import", "--acct", m_acct, csv, "--format", "csv"}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, "1");

    // A camt.053 file is taken by its content.
    const QString xml = dir.filePath("s.xml");
    QFile x(xml);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.04\"><BkToCstmrStmt><Stmt><Acct><Id>"
        "<Othr><Id>6222</Id></Othr></Id></Acct><Ntry><Amt Ccy=\"CNY\">7</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
        "<BookgDt><Dt>2026-03-09</Dt></BookgDt><AcctSvcrRef>R9</AcctSvcrRef></Ntry></Stmt></BkToCstmrStmt>"
        "</Document>");
    x.close();
    ASSERT_EQ(Run({"import", "--acct", m_acct, xml}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, "1");
    ASSERT_EQ(Run({"list", "--acct", m_acct, "--status", "all"}, &out), 0);
    // The DBIT entry of 7 is listed with 0.00 in the first amount column and 7.00 in the second.
    EXPECT_TRUE(out.contains(QRegularExpression("S\\t\\d+\\t2026-03-09\\t.*R9.*\\t0.00\\t7.00\\t")))
        << out.toStdString();
}

} // namespace
