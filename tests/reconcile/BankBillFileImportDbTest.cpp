/*
 * Tests importing bank statement files into the statement book. Camt.053 XML built by the camt
 * helper is first parsed directly by CCamt053Reader. Whole files are then written to a temporary
 * directory and run through CBankBillFileImport, which picks a reader by the chosen or sniffed
 * format and stores lines that the fixture reads back from CN_AcctBookView. The fixture's prompt
 * records questions and messages and gives out queued answers, so answers are queued before the
 * run that asks, and the prompt is cleared between runs. Runs return -1 when refused or stopped,
 * otherwise the count of lines stored.
 */
#include "ReconcileFixture.h"
#include "XlsFixture.h"
#include "db/AdoRecordSet.h"
#include "reconcile/BankBillCamtImport.h"
#include "reconcile/BankBillFileImport.h"
#include "reconcile/BankBillImport.h"
#include "reconcile/BankBillImportMap.h"
#include "reconcile/BankBillXlsReader.h"
#include "reconcile/Camt053Reader.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A camt.053 statement of VERSION for account ACCOUNT: an opening balance, a receipt with a cheque number,
// the payer and two remittance lines, a payment with the bank's reference and the payee (in the version's
// own form), a pending entry, and a closing balance.
QByteArray camt(int version, const QString& account, double opening = 10, double closing = 12.5) {
    // Version 8 and later wrap the status code in Cd and party names in Pty, so v8 switches both
    // forms while the entries' content stays the same; the version test relies on that.
    const bool v8 = version >= 8;
    const QString status = v8 ? QStringLiteral("<Sts><Cd>%1</Cd></Sts>") : QStringLiteral("<Sts>%1</Sts>");
    const QString payee = v8 ? QStringLiteral("<Cdtr><Pty><Nm>乙公司</Nm></Pty></Cdtr>")
                             : QStringLiteral("<Cdtr><Nm>乙公司</Nm></Cdtr>");
    // Balances are written unsigned with two decimals, and the sign goes into the indicator: -4
    // becomes 4.00 with DBIT, and 12.5 becomes 12.50 with CRDT.
    const auto balance = [](const char* type, double amount, const char* day) {
        return QStringLiteral("<Bal><Tp><CdOrPrtry><Cd>%1</Cd></CdOrPrtry></Tp><Amt Ccy=\"CNY\">%2</Amt>"
                              "<CdtDbtInd>%3</CdtDbtInd><Dt><Dt>%4</Dt></Dt></Bal>")
            .arg(QLatin1String(type), QString::number(std::abs(amount), 'f', 2),
                 amount < 0 ? QStringLiteral("DBIT") : QStringLiteral("CRDT"), QLatin1String(day));
    };
    // The version is padded to two digits for the namespace, so 2 gives camt.053.001.02 and 8
    // gives camt.053.001.08.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.%1\"><BkToCstmrStmt>"
                       "<GrpHdr><MsgId>M1</MsgId></GrpHdr><Stmt><Id>S1</Id>"
                       "<Acct><Id><Othr><Id>%2</Id></Othr></Id><Ccy>CNY</Ccy></Acct>")
            .arg(version, 2, 10, QLatin1Char('0'))
            .arg(account) +
        balance("OPBD", opening, "2026-03-01") +
        QStringLiteral("<Ntry><Amt Ccy=\"CNY\">5.50</Amt><CdtDbtInd>CRDT</CdtDbtInd>%1"
                       "<BookgDt><Dt>2026-03-05</Dt></BookgDt><AcctSvcrRef>E1</AcctSvcrRef><NtryDtls><TxDtls>"
                       "<Refs><AcctSvcrRef>T1</AcctSvcrRef><ChqNb>CHQ7</ChqNb></Refs>"
                       "<RltdPties><Dbtr>%2</Dbtr></RltdPties>"
                       "<RmtInf><Ustrd>货款</Ustrd><Ustrd>三月</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>")
            .arg(status.arg(QStringLiteral("BOOK")),
                 v8 ? QStringLiteral("<Pty><Nm>甲公司</Nm></Pty>") : QStringLiteral("<Nm>甲公司</Nm>")) +
        QStringLiteral("<Ntry><Amt Ccy=\"CNY\">3</Amt><CdtDbtInd>DBIT</CdtDbtInd>%1"
                       "<BookgDt><DtTm>2026-03-06T09:30:00+08:00</DtTm></BookgDt><NtryDtls><TxDtls>"
                       "<Refs><AcctSvcrRef>T2</AcctSvcrRef></Refs><RltdPties>%2</RltdPties>"
                       "</TxDtls></NtryDtls><AddtlNtryInf>手续费</AddtlNtryInf></Ntry>")
            .arg(status.arg(QStringLiteral("BOOK")), payee) +
        QStringLiteral("<Ntry><Amt Ccy=\"CNY\">99</Amt><CdtDbtInd>CRDT</CdtDbtInd>%1"
                       "<BookgDt><Dt>2026-03-07</Dt></BookgDt></Ntry>")
            .arg(status.arg(QStringLiteral("PDNG"))) +
        balance("CLBD", closing, "2026-03-31") + QStringLiteral("</Stmt></BkToCstmrStmt></Document>");
    // The reader takes bytes, so the text is handed over as UTF-8 to match the declared encoding.
    return xml.toUtf8();
}

TEST(Camt053Reader, BothVersionsGiveTheSameEntries) {
    for (int version : {2, 8}) {
        Camt053StatementStruct s;
        QString error;
        // A version 02 and a version 08 file must give identical results; the version is streamed
        // into each failure to tell the runs apart.
        ASSERT_TRUE(CCamt053Reader::Read(camt(version, QStringLiteral("6222-工行")), s, error))
            << version << error.toStdString();
        EXPECT_EQ(s.account, QStringLiteral("6222-工行"));
        EXPECT_EQ(s.currency, "CNY");
        ASSERT_EQ(s.entries.size(), 2) << version; // the pending one is not booked
        const Camt053EntryStruct& in = s.entries[0];
        EXPECT_TRUE(in.credit);
        EXPECT_EQ(in.amount, 5.5);
        EXPECT_EQ(in.bookingDate, QDate(2026, 3, 5));
        EXPECT_EQ(in.number, "CHQ7"); // the cheque number before the references
        // The two unstructured remittance lines are joined with one space.
        EXPECT_EQ(in.summary, QStringLiteral("货款 三月"));
        EXPECT_EQ(in.party, QStringLiteral("甲公司"));
        const Camt053EntryStruct& out = s.entries[1];
        EXPECT_FALSE(out.credit);
        // This entry's booking date comes from a date-time, and only its date part is kept.
        EXPECT_EQ(out.bookingDate, QDate(2026, 3, 6));
        EXPECT_EQ(out.number, "T2");
        // With no remittance lines, the entry's additional information becomes the summary.
        EXPECT_EQ(out.summary, QStringLiteral("手续费"));
        EXPECT_EQ(out.party, QStringLiteral("乙公司"));
        EXPECT_TRUE(s.hasOpening && s.hasClosing);
        EXPECT_EQ(s.opening, 10);
        EXPECT_EQ(s.closing, 12.5);
    }
}

// Each case must fail with exactly its message: an unknown message type, an unknown version,
// non-XML input, a comma decimal in the first entry, a missing indicator on the second entry, and
// a second statement for another account.
TEST(Camt053Reader, RefusesWhatIsNotAKnownStatement) {
    const struct {
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.02\"/>",
         "不是可识别的 camt.053 对账单文件。"},
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.09\"/>",
         "不是可识别的 camt.053 对账单文件。"},
        {"not xml", "不是可识别的 camt.053 对账单文件。"},
        {camt(2, "1").replace("5.50", "5,50"), "第1笔交易的金额错误。"},
        {camt(2, "1").replace("<CdtDbtInd>DBIT</CdtDbtInd>", ""), "第2笔交易没有借贷标识。"},
        {camt(2, "1").replace("</Stmt>", "</Stmt><Stmt><Acct><Id><IBAN>X</IBAN></Id></Acct></Stmt>"),
         "对账单文件中有不同账户的对账单。"},
    };
    for (const auto& c : cases) {
        Camt053StatementStruct s;
        QString error;
        EXPECT_FALSE(CCamt053Reader::Read(c.bytes, s, error)) << c.error;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    Camt053StatementStruct s;
    QString error;
    // A file cut off at 900 bytes is malformed XML, so the error only has to start with the
    // format-error prefix; the rest is the parser's detail.
    EXPECT_FALSE(CCamt053Reader::Read(camt(2, "1").left(900), s, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("对账单文件格式错误"))) << error.toStdString();
}

// Fixture with helpers to read back stored statement lines, write files into a temporary directory
// and run a file import for the fixture's account.
class BankBillFileImportDb : public ReconcileFixture {
protected:
    struct LineStruct {
        QDate date;
        double debit, credit;
        QString settleId, summary, unit;
        bool operator==(const LineStruct&) const = default;
    };
    QList<LineStruct> Lines() {
        QList<LineStruct> out;
        CAdoRecordSet rs(&Conn());
        // AcctType=2 selects statement lines; ordering by date then ID keeps lines of one day in
        // insertion order, so whole lists can be compared.
        EXPECT_TRUE(rs.Open("SELECT v.AcctDate, v.Debit, v.Credit, v.SettleID, v.Summary, v.UnitName FROM "
                            "CN_AcctBookView v WHERE v.AcctType=2 ORDER BY v.AcctDate, v.ID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QDateTime d;
            // The date column is read as a date-time and cut to its date; the other fields are
            // read by their position in the SELECT.
            rs.GetValue(QStringLiteral("AcctDate"), d);
            out << LineStruct{d.date(),
                              rs.Value(1).toDouble(),
                              rs.Value(2).toDouble(),
                              rs.Value(3).toString(),
                              rs.Value(4).toString(),
                              rs.Value(5).toString()};
        }
        return out;
    }
    // Opening WriteOnly truncates, so reusing a name (as a.csv is reused) replaces the earlier
    // content.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // An empty column map leaves the import to the headings or to a mapping remembered for the
    // account.
    int Import(const QString& path, CBankBillFileImport::Format format = CBankBillFileImport::ByContent,
               QMap<int, int> columns = {}) {
        BankBillImportStruct job;
        job.acctId = m_acct;
        job.columns = columns;
        return CBankBillFileImport(Ctx()).Run(path, format, job);
    }
    QTemporaryDir m_files;
};

TEST_F(BankBillFileImportDb, Camt053EntriesBecomeLinesOnEitherBalanceSide) {
    // The opening balance of the file is the account's (10); the counter-parties are not in the base data
    // and are not added (the questions' default).
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET PreBankBalance=10 WHERE ID=?", {m_acct}));
    // The file gives the account number with a space where the stored number has a dash and is
    // still accepted. Its opening of 10 matches, so nothing is asked, and the pending entry is
    // dropped, leaving two lines.
    EXPECT_EQ(Import(Write("s.xml", camt(8, QStringLiteral("6222 工行"))), CBankBillFileImport::ByContent), 2)
        << m_prompt.Messages().join('|').toStdString();
    // On the debit side the receipt of 5.5 is a debit and the payment of 3 a credit; the unit
    // names stay empty.
    const QList<LineStruct> debitSide{{QDate(2026, 3, 5), 5.5, 0, "CHQ7", "货款 三月", ""},
                                      {QDate(2026, 3, 6), 0, 3, "T2", "手续费", ""}};
    EXPECT_EQ(Lines(), debitSide);

    // Under the credit side a receipt is a credit; the balances are then checked on the new lines.
    ASSERT_TRUE(Conn().Execute("DELETE FROM CN_AcctBook WHERE AcctType=2"));
    SetCreditSide(true);
    // Earlier messages are dropped so that only this run's are looked at.
    m_prompt.Clear();
    // Here the format is given explicitly, and the version 02 form is used.
    EXPECT_EQ(Import(Write("s2.xml", camt(2, QStringLiteral("6222-工行"))), CBankBillFileImport::Camt053), 2);
    // Under the credit side the sides flip: 5.5 is stored as a credit and 3 as a debit.
    EXPECT_EQ(Lines()[0].credit, 5.5);
    EXPECT_EQ(Lines()[1].debit, 3);
}

TEST_F(BankBillFileImportDb, Camt053AccountAndBalancesAreChecked) {
    // A differing account number is refused outright, without a question.
    EXPECT_EQ(Import(Write("other.xml", camt(2, QStringLiteral("9999"))), CBankBillFileImport::Camt053), -1);
    EXPECT_EQ(LastMessage(), QStringLiteral("对账单文件的账号“9999”与账户“工行”的账号“6222-工行”不一致。"));
    // The account's statement balance is 0: the file's opening 10 differs, and declining stops the import.
    m_prompt.QueueAnswer(PromptAnswer::No);
    const QString path = Write("s.xml", camt(2, QStringLiteral("6222-工行")));
    // ByContent recognizes the XML; answering No to the opening-balance question stops the run
    // before any line is stored.
    EXPECT_EQ(Import(path), -1);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("对账单文件的期初余额10.00与账户的对账单余额0.00不一致。\n是否继续导入？"));
    EXPECT_TRUE(Lines().isEmpty());
    // A balance of our own before the file (a line of February) is part of the check; the closing balance
    // differs from 10 + 5.5 - 3 and is asked about too.
    Line(QDate(2026, 2, 10), 10, 0);
    m_prompt.Clear();
    // With the February line the opening check passes without a question, so the single queued No
    // answers the closing-balance question.
    m_prompt.QueueAnswer(PromptAnswer::No);
    // CBankBillCamtImport takes the bytes directly, without the file step and its format choice.
    EXPECT_EQ(CBankBillCamtImport(Ctx()).Run(m_acct, camt(2, QStringLiteral("6222-工行"), 10, 13)), -1);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("对账单文件的期末余额13.00与导入后的对账单余额12.50不一致。\n是否继续导入？"));
    // The right to edit statements comes first.
    EXPECT_EQ(CBankBillCamtImport(Ctx({QStringLiteral("ACCTBANKBILL")})).Run(m_acct, camt(2, "6222-工行")),
              -1);
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有编辑的权限。"));
}

TEST_F(BankBillFileImportDb, ColumnMappingIsRememberedPerAccount) {
    // The headings are not ones the import recognizes, so the first run finds no readable column.
    const QByteArray csv = "交易日,收入,支出,说明\n2026-03-05,8,,一\n";
    // Headings the import does not know: nothing readable without a mapping.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // The Ok answers the prompt about the unreadable file; the run stores nothing but is not
    // refused, giving 0 rather than -1.
    EXPECT_EQ(Import(Write("a.csv", csv), CBankBillFileImport::Csv), 0);
    using S = BankBillImportStruct;
    // The map goes from column index to field; importing with it also stores the mapping for this
    // account, keyed by heading text.
    const QMap<int, int> columns{{0, S::Date}, {1, S::Debit}, {2, S::Credit}, {3, S::Summary}};
    EXPECT_EQ(Import(Write("a.csv", csv), CBankBillFileImport::Csv, columns), 1);
    // The next file with these headings needs no mapping; another account has none.
    EXPECT_EQ(Import(Write("b.csv", "说明,交易日,收入,支出\n二,2026-03-06,,4\n")), 1);
    EXPECT_EQ(Lines().last().credit, 4);
    EXPECT_EQ(Lines().last().summary, QStringLiteral("二"));
    QMap<QString, int> other;
    // A second account has no stored mapping: Load succeeds with an empty map.
    ASSERT_TRUE(CBankBillImportMap(&Conn()).Load(Acct(QStringLiteral("建行")), other));
    EXPECT_TRUE(other.isEmpty());
    // A remembered column wins over a heading naming the same field.
    const QMap<int, int> merged = CBankBillImportMap::Columns({"借方", "收入", "日期"}, {{"收入", S::Debit}});
    EXPECT_EQ(merged, (QMap<int, int>{{1, S::Debit}, {2, S::Date}}));
}

TEST_F(BankBillFileImportDb, TheFormatChoosesTheReader) {
    // A CSV file read under each other format must fail without storing anything; only the Camt053
    // failure message is checked.
    const QString csv = Write("c.csv", "日期,借方\n2026-03-05,1\n");
    EXPECT_EQ(Import(csv, CBankBillFileImport::Xlsx), -1);
    EXPECT_EQ(Import(csv, CBankBillFileImport::Camt053), -1);
    EXPECT_EQ(LastMessage(), QStringLiteral("不是可识别的 camt.053 对账单文件。"));
    EXPECT_EQ(Import(csv, CBankBillFileImport::Xls), -1);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Import(csv, CBankBillFileImport::Csv), 1);
    CBankBillFileImport::Format f;
    // FormatNamed maps a name to a format and returns false for a name it does not know.
    EXPECT_TRUE(CBankBillFileImport::FormatNamed("camt053", f));
    EXPECT_EQ(f, CBankBillFileImport::Camt053);
    EXPECT_FALSE(CBankBillFileImport::FormatNamed("ofx", f));
    // FormatOf judges by content: a version 05 namespace is still taken as camt.053.
    EXPECT_EQ(CBankBillFileImport::FormatOf(camt(5, "1")), CBankBillFileImport::Camt053);
}

TEST_F(BankBillFileImportDb, XlsWorkbookIsReadByItsContent) {
    // Dates as text and as a day number, amounts as numbers, a blank side.
    const QByteArray xls = CXlsFixture::Workbook(
        {{QStringLiteral("日期"), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("摘要")},
         {QStringLiteral("2026-03-05"), 1200.5, QVariant(), QStringLiteral("货款")},
         {46087.0, QVariant(), 35.0, QStringLiteral("费")}});
    EXPECT_EQ(Import(Write("b.xls", xls)), 2) << m_prompt.Messages().join('|').toStdString();
    // There is no settlement-number column, so settleId is empty on both lines.
    const QList<LineStruct> expected{{QDate(2026, 3, 5), 1200.5, 0, "", "货款", ""},
                                     {QDate(2026, 3, 6), 0, 35, "", "费", ""}};
    EXPECT_EQ(Lines(), expected);
    QList<QStringList> rows;
    QString error;
    // A workbook cut at 1000 bytes cannot be read, and the error is checked only by its prefix.
    EXPECT_FALSE(CBankBillXlsReader::ReadFile(Write("bad.xls", xls.left(1000)), rows, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取Excel文件"))) << error.toStdString();
}

} // namespace
