/*
 * Runs the command-line program as a child process on a fresh account set and checks exit codes,
 * standard output and standard error of journal commands. Cli starts the program, writes optional
 * input, waits up to two minutes and drops trailing newlines from the output. J builds "journal
 * <command> --account <set> …", and Ok also expects exit 0. SetUp creates the set and resets the
 * application state, so afterwards only the children touch the database.
 */
#include "support/SystemFixture.h"

#include "app/AppState.h"
#include "platform/TableReader.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// "pavlin-cli journal …" as a child process on a fresh account set of 2010.
class JournalCliDbTest : public SystemFixture {
protected:
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    // Closing the write channel after the optional input lets a child reading standard input see
    // its end.
    Run Cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess cli;
        cli.start(PAVLIN_CLI, args);
        if (!input.isEmpty())
            cli.write(input);
        cli.closeWriteChannel();
        // On a timeout the test fails, but the exit code and output are still read.
        EXPECT_TRUE(cli.waitForFinished(120000));
        QString out = QString::fromUtf8(cli.readAllStandardOutput());
        // Only trailing newlines leave the output, so splitting on '\n' yields no empty last row.
        // Standard error is trimmed on both sides.
        while (out.endsWith('\n'))
            out.chop(1);
        return {cli.exitCode(), out, QString::fromUtf8(cli.readAllStandardError()).trimmed()};
    }
    Run J(const QStringList& args, const QString& account = {}) {
        // The subcommand comes before --account and the remaining arguments follow it. An empty
        // account means the fixture's set.
        QStringList all = {"journal", args.first(), "--account", account.isEmpty() ? m_account : account};
        return Cli(all + args.mid(1));
    }
    // Runs and expects exit 0; the standard output.
    QString Ok(const QStringList& args, const QString& account = {}) {
        const Run r = J(args, account);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r.out;
    }
    void SetUp() override {
        SystemFixture::SetUp();
        if (IsSkipped())
            return;
        m_account = QString::number(CreateAccountSet("出纳"));
        CAppState::Instance().Reset(); // the child processes own the databases from here
    }
    QString m_account;
};

TEST_F(JournalCliDbTest, EntriesFromAddToReversalWithTheirExitCodes) {
    const QString bank = Ok({"account", "add", "--name", "工行", "--type", "bank", "--bank-acct", "6222",
                             "--start", "2010-01-01", "--balance", "100", "--bank-balance", "100"});
    Ok({"account", "enable", "工行"});
    Ok({"param", "set", "CashNumAtuo", "1"});
    // The listing row begins with the id that "account add" printed.
    EXPECT_TRUE(Ok({"account", "list"}).startsWith(bank + "\t工行\t银行\t6222\t2010-01-01\t已启用\t\t1"));
    EXPECT_TRUE(Ok({"period", "list"}).startsWith("1\t2010-01-01\t2010-01-31\n2\t2010-02-01\t2010-02-28"));

    // add prints the new entry's id. The account can be named, as here, or given by id, as for b.
    const QString a =
        Ok({"add", "--acct", "工行", "--date", "2010-01-05", "--debit", "50", "--summary", "收款"});
    const QString b =
        Ok({"add", "--acct", bank, "--date", "2010-01-05", "--credit", "20", "--summary", "付款"});
    const QStringList rows =
        Ok({"list", "--acct", "工行", "--from", "2010-01-01", "--to", "2010-01-31"}).split('\n');
    // Opening balance 100, then a +50 → 150 as 0001 and b −20 → 130 as 0002. The day, month and
    // year totals each show 50 debit and 20 credit.
    const QStringList expected = {
        "\t2010年01月01日\t\t\t期初余额\t\t\t\t借\t100.00",
        a + "\t2010年01月05日\t0001\t\t收款\t\t50.00\t\t借\t150.00",
        b + "\t2010年01月05日\t0002\t\t付款\t\t\t20.00\t借\t130.00",
        "\t2010年01月05日\t\t\t日合计\t\t50.00\t20.00\t借\t130.00",
        "\t2010年01月05日\t\t\t月合计\t\t50.00\t20.00\t借\t130.00",
        "\t2010年01月05日\t\t\t年累计\t\t50.00\t20.00\t借\t130.00",
    };
    EXPECT_EQ(rows, expected);
    // Each export flag must write a non-empty file.
    for (const char* kind : {"--pdf", "--html", "--text"}) {
        const QString file = m_home.filePath(QString("journal") + kind);
        Ok({"list", "--acct", "工行", "--from", "2010-01-01", "--to", "2010-01-31", kind, file});
        EXPECT_GT(QFileInfo(file).size(), 0) << kind;
    }
    // The program links both the workbook writer and the workbook reader: the export must neither crash nor
    // write something the reader cannot take back.
    const QString book = m_home.filePath("journal.xlsx");
    Ok({"list", "--acct", "工行", "--from", "2010-01-01", "--to", "2010-01-31", "--xlsx", book});
    QList<QStringList> sheet;
    QString error;
    ASSERT_TRUE(CTableReader::ReadFile(book, sheet, &error)) << error.toStdString();
    QStringList cells;
    for (const QStringList& row : sheet)
        cells += row;
    EXPECT_TRUE(cells.contains("收款"));
    EXPECT_TRUE(cells.contains("月合计"));

    struct Case {
        QStringList args;
        int code;
        QString out;
        QString err;
    };
    // The cases run in order and depend on each other. Posting a makes both deleting and reversing
    // it fail, and unposting all then reports 2. Deleting b without answers stops at the
    // confirmation with exit 3. Exit codes seen: 1 for an unknown account, 2 for bad arguments, 3
    // for refusals.
    const QList<Case> cases = {
        {{"add", "--acct", "工行", "--date", "2010-01-06", "--debit", "5", "--credit", "5"},
         3,
         {},
         "借贷金额不能全为零或全不为零。"},
        {{"add", "--acct", "工行", "--date", "2009-12-31", "--debit", "5"},
         3,
         {},
         "日记账日期不能早于账户“工行”的建账日期。"},
        {{"add", "--acct", "无此账户", "--date", "2010-01-06", "--debit", "5"},
         1,
         {},
         "没有账户“无此账户”。"},
        {{"add", "--acct", "工行", "--date", "1月6日", "--debit", "5"}, 2, {}, {}},
        {{"post", a}, 0, "1", {}},
        {{"delete", a}, 3, "0", "不能删除已过账、对账或冲账的账目。"},
        {{"reverse", a, "--date", "2010-01-07", "--text", "错账"}, 3, {}, {}},
        {{"unpost", "--all", "--acct", "工行"}, 0, "2", {}},
        {{"delete", b}, 3, "0", "确定删除？"}, // the safe answer is No
        {{"param", "get", "CashNumAtuo"}, 0, "1", {}},
        {{"param", "set", "NoSuchKey", "1"}, 2, {}, "没有参数“NoSuchKey”。"},
        {{"close-period", "工行"}, 0, {}, "结账完成。"},
        {{"close-period", "--reverse", "工行"}, 0, {}, "反结账完成。"},
        {{"account", "freeze", "工行"}, 0, {}, "账户冻结完成。"},
        {{"add", "--acct", "工行", "--date", "2010-01-06", "--debit", "5"},
         3,
         {},
         "账户已经冻结，不能增加。"},
        {{"account", "unfreeze", "工行"}, 0, {}, "账户反冻结完成。"},
    };
    for (const Case& c : cases) {
        const Run r = J(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
        // An empty expected error is contained in any text, so those cases check only the code and
        // output.
        EXPECT_TRUE(r.err.contains(c.err)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }

    // Now that a is unposted, reversal succeeds. The reversing entry shows 冲 and −50 with a
    // summary naming a's date and summary.
    const QString reversing = Ok({"reverse", a, "--date", "2010-01-07", "--text", "错账"});
    EXPECT_TRUE(
        Ok({"list", "--acct", "工行", "--from", "2010-01-07", "--to", "2010-01-07"})
            .contains(reversing + "\t2010年01月07日\t0001\t\t【冲账2010年01月05日-收款】错账\t冲\t-50.00"));
    // unreverse removes the reversing entry, so the listing no longer contains 冲账.
    Ok({"unreverse", reversing});
    const Run gone = J({"list", "--acct", "工行", "--from", "2010-01-05", "--to", "2010-01-07"});
    EXPECT_FALSE(gone.out.contains("冲账")) << gone.out.toStdString();
    // --answers y supplies the Yes that the earlier delete of b lacked, so it now exits 0.
    EXPECT_EQ(Cli({"journal", "delete", "--account", m_account, "--answers", "y", b}).code, 0);
}

TEST_F(JournalCliDbTest, YearEndThenTheSuccessorListsJanuary) {
    Ok({"account", "add", "--name", "工行", "--type", "bank", "--start", "2010-01-01"});
    Ok({"account", "add", "--name", "现金", "--type", "cash", "--start", "2010-01-01", "--balance", "10",
        "--bank-balance", "10"});
    Ok({"account", "enable", "工行"});
    Ok({"account", "enable", "现金"});
    // The deposit prints two tab-separated fields.
    EXPECT_EQ(Ok({"deposit", "--acct", "现金", "--to", "工行", "--date", "2010-06-01", "--credit", "8"})
                  .split('\t')
                  .size(),
              2);
    Ok({"add", "--acct", "工行", "--date", "2010-12-31", "--debit", "100"});
    // close-year takes the set id as a plain argument instead of --account, so Cli is called
    // directly.
    ASSERT_EQ(Cli({"account", "close-year", m_account}).code, 0);
    // The successor set is taken to have the next id.
    const QString successor = QString::number(m_account.toInt() + 1);

    EXPECT_TRUE(Ok({"period", "list"}, successor).startsWith("1\t2011-01-01\t2011-01-31"));
    Ok({"account", "pause", "工行"}, successor);
    Ok({"account", "enable", "工行"}, successor); // passes the opening check
    const QStringList accounts = Ok({"account", "list"}, successor).split('\n');
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_TRUE(accounts[1].contains("\t工行\t银行\t\t2011-01-01\t已启用\t\t1")) << accounts[1].toStdString();
    // Only the opening row remains: 工行 is 0 + 8 + 100 = 108 and 现金 is 10 − 8 = 2.
    EXPECT_EQ(Ok({"list", "--acct", "工行", "--from", "2011-01-01", "--to", "2011-01-31"}, successor),
              "\t2011年01月01日\t\t\t期初余额\t\t\t\t借\t108.00");
    EXPECT_EQ(Ok({"list", "--acct", "现金", "--from", "2011-01-01", "--to", "2011-01-31"}, successor),
              "\t2011年01月01日\t\t\t期初余额\t\t\t\t借\t2.00");
    const QString entry = Ok({"add", "--acct", "现金", "--date", "2011-01-03", "--debit", "1"}, successor);
    EXPECT_GT(entry.toInt(), 0);
}

} // namespace
