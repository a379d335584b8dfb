/*
 * Checks that CTableReader turns delimited text and .xlsx workbooks into rows of strings, and that
 * it maps header names to column positions. Text is read from UTF-8, from UTF-8 behind a
 * three-byte prefix, and from GB18030, separated by commas or by tabs. The workbook archives are
 * built in memory by ZipParts and Workbook from the helper header. Damaged or malformed archives
 * must be refused with an error message and no rows.
 */
#include "XlsxWriterForTest.h"

#include "platform/TableReader.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

TEST(TableReader, TextInEitherEncodingWithQuotes) {
    // CRLF and LF both end a row. A doubled quote inside quotes gives one quote, and a trailing
    // comma gives an empty last field. The blank line yields no row, and a quoted newline stays
    // inside its field, so three rows result.
    const QString text = "票据编号,支付密码,备注\r\n\"A,1\",\"12\"\"3\",\n\nA2,\"多\n行\",x\n";
    const QList<QStringList> expected = {
        {"票据编号", "支付密码", "备注"}, {"A,1", "12\"3", ""}, {"A2", "多\n行", "x"}};
    QStringEncoder gb("GB18030");
    // The same text is encoded three ways, and every one must decode to identical rows.
    const QByteArray encodings[] = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), gb.encode(text)};
    for (const QByteArray& bytes : encodings) {
        QList<QStringList> rows;
        ASSERT_TRUE(CTableReader::ReadText(bytes, rows));
        EXPECT_EQ(rows, expected);
    }
    QList<QStringList> rows;
    // Tab-separated input with no final newline still gives its last row.
    ASSERT_TRUE(CTableReader::ReadText("a\tb\n1\t2", rows));
    EXPECT_EQ(rows, (QList<QStringList>{{"a", "b"}, {"1", "2"}}));
    // Each name of the second list maps to its position in the first list, compared after trimming
    // spaces, or to -1 when absent. Here 票据编号 maps to 1, 支付密码 to 0 and x to -1.
    EXPECT_EQ(CTableReader::Columns({" 支付密码 ", "票据编号"}, {"票据编号", "支付密码", "x"}),
              (QList<int>{1, 0, -1}));
}

TEST(TableReader, WorkbookCellsByReference) {
    // Shared and inline strings, a number, a boolean, a skipped column and a skipped row.
    const QByteArray sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>X0001</t></is></c>"
        "<c r=\"C2\"><v>123456</v></c><c r=\"D2\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>1</v></c></row><row r=\"4\"/>";
    QList<QStringList> rows;
    QString error;
    // Shared-string indices 0 and 1 refer to the two strings given here.
    ASSERT_TRUE(CTableReader::ReadXlsx(Workbook(sheet, {"票据编号", "支付密码"}), rows, &error))
        << error.toStdString();
    // Cells land by their reference, so missing B2 and A3 become empty strings. Rows keep their
    // own widths (2, 4 and 2 cells), and the empty row 4 adds no row.
    EXPECT_EQ(rows, (QList<QStringList>{
                        {"票据编号", "支付密码"}, {"X0001", "", "123456", "TRUE"}, {"", "支付密码"}}));
}

TEST(TableReader, DamagedWorkbooksAreRefused) {
    // The sheet is the last part written: the bytes just before the central directory are its data.
    QByteArray damaged = Workbook("<row><c r=\"A1\"><v>1</v></c></row>", {});
    // XOR with a nonzero mask always changes the byte.
    damaged[damaged.indexOf("PK\x01\x02") - 3] ^= 0x55;
    const QByteArray bad[] = {
        damaged, // fails its checksum
        QByteArray("PK\x03\x04garbage", 11),
        ZipParts({{"xl/workbook.xml", "<workbook/>"}}),                              // no sheet
        Workbook("<row><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>", {}), // cells out of order
        Workbook("<row><c r=\"A1\"><v>1</v></row>", {}),                             // broken XML
    };
    for (const QByteArray& bytes : bad) {
        ASSERT_TRUE(bytes.startsWith("PK")); // the fixture itself was written
        QList<QStringList> rows;
        QString error;
        // Every refused archive must also leave an error text and an empty row list.
        EXPECT_FALSE(CTableReader::ReadXlsx(bytes, rows, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(rows.isEmpty());
    }
}

} // namespace
