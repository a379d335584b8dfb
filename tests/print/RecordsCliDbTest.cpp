/*
 * Command-line tests of the records commands against a real account set. SetUp imports the sample
 * transfer cheque, adds the user 出纳 with password pw and stores three records, one with a
 * non-numeric amount. Records() puts --account after the subcommand, feeds an optional password
 * line and returns the exit code. Column() reads the tab-separated output by caption. The codes
 * seen are 0 on success, 1 for rejected filters, unknown IDs or bad scheme entries, 2 for a
 * missing --note, an unknown command, format or type, and 3 when a question or permission is
 * refused.
 */
#include "support/SystemFixture.h"

#include "account/UserInfo.h"
#include "cli/RecordCommands.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "print/BaseOrderQuery.h"
#include "print/PrintInstall.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// The command line over an account set holding the sample transfer cheque and three of its records.
class RecordsCliDbTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // A skipped fixture has no database to fill, so setup stops here.
        if (IsSkipped())
            return;
        InstallPrintSubsystem();
        m_account = QString::number(CreateAccountSet("票据"));
        CAdoConnection db;
        db.CreateConnection();
        // A setup-only connection, closed at the end so each command opens the account set itself.
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_account.toInt(), db));
        CNoteInfo notes(&db);
        CNoteImportFlow flow(notes, 0);
        NoteImportStruct item;
        item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
        m_note = flow.Import(item);
        // m_prompt gathers the messages shown during import, which are printed if no note came
        // back.
        ASSERT_FALSE(m_note.isEmpty()) << m_prompt.Messages().join('|').toStdString();
        ASSERT_GT(CUserInfo(&db).AddUser("出纳", "pw"), 0);
        CBaseOrderQuery store(PrintStoreKind::Records, &db);
        // The dates span late February and early March for the month filter. "abc" is no number,
        // so it shows blank and stays out of the 120.50 total.
        const QList<QStringList> rows = {{"2024-02-29 10:00:00", "甲公司", "100.5"},
                                         {"2024-03-01 10:00:00", "乙公司", "20"},
                                         {"2024-03-02 10:00:00", "丙公司", "abc"}};
        for (const QStringList& r : rows) {
            PrintRecordStruct rec;
            rec.noteId = m_note;
            rec.noteName = "转账支票";
            rec.printTime = QDateTime::fromString(r[0], "yyyy-MM-dd HH:mm:ss");
            rec.hostName = "ws1";
            rec.userName = "系统管理员";
            PrintPartStruct payee, amount;
            payee.partName = "收款人";
            payee.dataValue = r[1];
            amount.partName = "金额";
            amount.dataType = 4;
            amount.dataValue = r[2];
            rec.parts = {payee, amount};
            m_ids << store.AddRecord(rec);
            ASSERT_GT(m_ids.last(), 0);
        }
        db.Close();
    }
    int Records(QStringList args, QString* printed = nullptr, const QString& password = {}) {
        // args[0] is the subcommand, so {"query","--note",x} becomes
        // {"query","--account",id,"--note",x}. The password plus a newline is the one line
        // --password-stdin reads.
        args.insert(1, "--account");
        args.insert(2, m_account);
        QString text, in = password + "\n";
        QTextStream out(&text), passwordIn(&in);
        m_prompt.Clear();
        const int code = RunRecordsCommandWith(args, out, &passwordIn);
        out.flush();
        if (printed)
            *printed = text;
        // If a command left the system connection closed, it is reopened so later calls in the
        // same test find it open.
        if (!SystemConnection().IsOpen()) {
            CStartup startup;
            EXPECT_TRUE(startup.ConnectSystemDatabase());
        }
        return code;
    }
    // The cells of column CAPTION, one per line after the captions.
    static QStringList Column(const QString& tsv, const QString& caption) {
        const QStringList lines = tsv.split('\n', Qt::SkipEmptyParts);
        // An absent caption gives -1, and value(-1) then yields an empty cell for every line.
        const int c = lines.value(0).split('\t').indexOf(caption);
        QStringList out;
        for (int i = 1; i < lines.size(); ++i)
            out << lines[i].split('\t').value(c);
        return out;
    }
    QString m_account;
    QString m_note;
    QList<int> m_ids;
};

TEST_F(RecordsCliDbTest, QueryFiltersSortsAndSums) {
    QString out;
    ASSERT_EQ(Records({"query", "--note", m_note, "--sum", "金额"}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith("操作员\t站点名称\t打印时间\t")) << out.toStdString();
    // The last row is the total: its payee is empty, its amount is 100.50 + 20.00 = 120.50 and the
    // operator column reads 合计.
    EXPECT_EQ(Column(out, "收款人"), QStringList({"甲公司", "乙公司", "丙公司", ""}));
    EXPECT_EQ(Column(out, "金额"), QStringList({"100.50", "20.00", "", "120.50"}));
    EXPECT_EQ(Column(out, "操作员").last(), "合计");

    ASSERT_EQ(Records({"query", "--note", m_note, "--month", "2024-03", "--where", "收款人 ~ 公司", "--sort",
                       "收款人", "--desc"},
                      &out),
              0);
    // The March filter drops the February payee, and the descending sort puts 乙公司 before 丙公司.
    EXPECT_EQ(Column(out, "收款人"), QStringList({"乙公司", "丙公司"}));
    // The range 10..50 keeps only 20. 100.5 is above it and "abc" is no number.
    ASSERT_EQ(Records({"query", "--note", m_note, "--where", "金额 .. 10..50"}, &out), 0);
    EXPECT_EQ(Column(out, "收款人"), QStringList({"乙公司"}));

    // These filter forms, --from on its own and an unknown note all exit 1. A query without --note
    // and an unknown subcommand exit 2.
    EXPECT_EQ(Records({"query", "--note", m_note, "--where", "金额 ~~ 1"}), 1);
    EXPECT_EQ(Records({"query", "--note", m_note, "--where", "金额 ~ 1"}), 1);
    EXPECT_EQ(Records({"query", "--note", m_note, "--from", "2024-03-01"}), 1);
    EXPECT_EQ(Records({"query", "--note", "{no-such-note}"}), 1);
    EXPECT_EQ(Records({"query"}), 2);
    EXPECT_EQ(Records({"frobnicate"}), 2);
}

TEST_F(RecordsCliDbTest, ShowVoidAndClearWithAnswers) {
    QString out;
    const QString id = QString::number(m_ids[0]);
    ASSERT_EQ(Records({"show", "--id", id}, &out), 0);
    EXPECT_TRUE(out.contains("收款人\t0\t甲公司")) << out.toStdString();
    // Without an answer the question gets No: nothing changes.
    EXPECT_EQ(Records({"void", "--id", id}), 3);
    // The refused question is still recorded, so m_prompt shows the exact text that was asked.
    EXPECT_TRUE(m_prompt.Saw("您确定要作废当前选择的票据吗？"));
    ASSERT_EQ(Records({"void", "--id", id, "--answers", "y"}), 0);
    ASSERT_EQ(Records({"query", "--note", m_note}, &out), 0);
    // The voided record leaves the default query, and --voided brings it back with 作废 1.
    EXPECT_EQ(Column(out, "收款人"), QStringList({"乙公司", "丙公司"}));
    ASSERT_EQ(Records({"query", "--note", m_note, "--voided"}, &out), 0);
    EXPECT_EQ(Column(out, "作废"), QStringList({"1", "0", "0"}));
    ASSERT_EQ(Records({"unvoid", "--id", id}), 0);
    // An unknown ID fails with 1 even with confirmation given.
    EXPECT_EQ(Records({"delete", "--id", "99999", "--yes"}), 1);

    // Clearing needs the administrator.
    EXPECT_EQ(
        Records({"clear", "--note", m_note, "--yes", "--user", "出纳", "--password-stdin"}, nullptr, "pw"),
        3);
    // The same refusal as a wrong password, both exit 3. Without --user the clear goes through.
    EXPECT_TRUE(m_prompt.Saw("您没有清空数据的权限,请以管理员用户身份登录后再试。"));
    EXPECT_EQ(
        Records({"clear", "--note", m_note, "--yes", "--user", "出纳", "--password-stdin"}, nullptr, "bad"),
        3);
    ASSERT_EQ(Records({"clear", "--note", m_note, "--yes"}), 0);
    ASSERT_EQ(Records({"query", "--note", m_note}, &out), 0);
    // Only the caption line is left once the note's records are cleared.
    EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
}
} // namespace

namespace {
// Exports of the list read back: the text file, the HTML table with the markup of a value escaped, and the
// workbook's strings through unzip.
TEST_F(RecordsCliDbTest, ExportsReadBack) {
    {
        CAdoConnection db;
        db.CreateConnection();
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_account.toInt(), db));
        PrintRecordStruct rec;
        rec.noteId = m_note;
        rec.printTime = QDateTime(QDate(2024, 3, 3), QTime(9, 0));
        PrintPartStruct payee;
        payee.partName = "收款人";
        payee.dataValue = "<script>alert(1)</script>";
        rec.parts = {payee};
        // A fourth record whose payee is markup and which has no amount, so the total stays
        // 120.50.
        ASSERT_GT(CBaseOrderQuery(PrintStoreKind::Records, &db).AddRecord(rec), 0);
        db.Close();
    }
    const QString dir = m_home.path();
    for (const char* format : {"txt", "html", "xlsx"}) {
        const QString file = dir + "/out." + format;
        ASSERT_EQ(Records({"export", "--note", m_note, "--format", format, "--out", file, "--sum", "金额"}),
                  0)
            << format;
        // Each exported file must be unreadable by group and others.
        EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), 0) << format;
    }
    QFile text(dir + "/out.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString txt = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(txt.contains("票据查询"));
    EXPECT_TRUE(txt.contains("合计"));
    EXPECT_TRUE(txt.contains("120.50"));
    QFile html(dir + "/out.html");
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    // The markup must appear only escaped in the HTML table.
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;"));
    QProcess unzip;
    // An xlsx file is a zip archive. Its text cells are read from xl/sharedStrings.xml through
    // unzip.
    unzip.start("unzip", {"-p", dir + "/out.xlsx", "xl/sharedStrings.xml"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("甲公司")) << strings.left(300).toStdString();
    EXPECT_TRUE(strings.contains("合计"));
    // pdf is not an export format, so the command exits 2.
    EXPECT_EQ(Records({"export", "--note", m_note, "--format", "pdf", "--out", dir + "/x.pdf"}), 2);
}
} // namespace

namespace {
TEST_F(RecordsCliDbTest, SchemesOfBothKinds) {
    QString out;
    // Setting type 1 echoes each entry as field, caption and part name.
    ASSERT_EQ(Records({"scheme", "set", "--note", m_note, "--type", "1", "Money=金额", "BankAcct=出票人账号"},
                      &out),
              0);
    EXPECT_TRUE(out.contains("Money\t金额\t金额\n")) << out.toStdString();
    // The caption 账号 comes with the field, not from the part name given.
    EXPECT_TRUE(out.contains("BankAcct\t账号\t出票人账号\n"));
    ASSERT_EQ(Records({"scheme", "list", "--note", m_note, "--type", "0"}, &out), 0);
    // The type 0 scheme lists NoteNumber first, with no part assigned.
    EXPECT_TRUE(out.startsWith("NoteNumber\t票据编号\t\n")) << out.toStdString();
    // An unknown field or an unknown part is rejected with 1. Type 2 is refused with 2.
    EXPECT_EQ(Records({"scheme", "set", "--note", m_note, "--type", "0", "Nothing=金额"}), 1);
    EXPECT_EQ(Records({"scheme", "set", "--note", m_note, "--type", "0", "Money=无此部件"}), 1);
    EXPECT_EQ(Records({"scheme", "list", "--note", m_note, "--type", "2"}), 2);
    // The type 1 mapping set earlier persists across calls.
    ASSERT_EQ(Records({"scheme", "list", "--note", m_note, "--type", "1"}, &out), 0);
    EXPECT_TRUE(out.contains("Money\t金额\t金额\n"));
}
} // namespace
