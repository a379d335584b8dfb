/*
 * Exercises CAdoRecordSet on a live test database holding T_Acct. A recordset opened on a SELECT
 * keeps the rows, moves over them and writes edits, new rows and deletions back by ID through
 * Update and Delete. Add shows the usual insert: open an empty selection, call AddNew, set each
 * column, call Update, then read the generated ID from the same row. Tests cover navigation and
 * counts, failed and dropped edits, Find criteria, GetValue conversions, blobs loaded from files,
 * held rows compared with raw QSqlQuery rows, rows handed over by CBrxRecordset, and identity
 * values after explicit IDs.
 */
#include "db/AdoRecordSet.h"
#include "db/BrxRecordset.h"
#include "db/SqlDialect.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AdoRecordSetDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        db = std::make_unique<CTestDatabase>();
        ASSERT_TRUE(Db().IsOpen()) << Db().ErrorText().toStdString();
        ASSERT_TRUE(Db().Execute(Db().Dialect().ExpandSchema(
            "CREATE TABLE T_Acct (ID {IDENTITY}, AcctName VARCHAR(50), Balance {DOUBLE}, IsCancel INTEGER "
            "DEFAULT 0 NOT NULL, Opened {DATETIME}, Pic {BLOB})")));
    }
    CAdoConnection& Db() { return db->Connection(); }
    // Adds a row the way the callers do and answers its new ID.
    int Add(const QString& name, double balance) {
        CAdoRecordSet rs(&Db());
        // ID = -1 matches no row, which gives an empty recordset that still carries T_Acct's
        // columns for AddNew.
        EXPECT_TRUE(rs.Open("SELECT * FROM T_Acct WHERE ID = -1"));
        EXPECT_TRUE(rs.AddNew());
        EXPECT_TRUE(rs.SetValue("AcctName", name));
        EXPECT_TRUE(rs.SetValue("Balance", balance));
        EXPECT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
        int id = 0;
        // After Update, the generated ID of the new row can be read from the same recordset.
        EXPECT_TRUE(rs.GetValue("ID", id));
        return id;
    }

    std::unique_ptr<CTestDatabase> db;
};

TEST_F(AdoRecordSetDbTest, AddNewReadsBackTheNewId) {
    const int first = Add("现金", 10.5);
    const int second = Add("银行", 20);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct WHERE 1 = 0"));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("AcctName", "x"));
    ASSERT_TRUE(rs.Update());
    int id = 0;
    ASSERT_TRUE(rs.GetValue("id", id));
    EXPECT_GT(id, second);
    // IsCancel was never set, so the row holds the column's default of 0; the lookup of "id" in
    // lower case also works.
    EXPECT_EQ(Db().QueryLong("SELECT IsCancel FROM T_Acct WHERE ID = ?", {id}), 0); // the column's default
    EXPECT_EQ(Db().QueryString("SELECT AcctName FROM T_Acct WHERE ID = ?", {second}), "银行");
}

TEST_F(AdoRecordSetDbTest, NavigationCountAndPosition) {
    for (int i = 1; i <= 5; ++i)
        Add(QString("A%1").arg(i), i);
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT ID, AcctName, Balance FROM T_Acct ORDER BY Balance"));
    // AbsolutePosition counts from 1: two MoveNext calls from the first row reach position 3.
    ASSERT_TRUE(rs.MoveNext());
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.AbsolutePosition(), 3); // counting leaves the current row where it was
    rs.SetAbsolutePosition(5);
    QString name;
    ASSERT_TRUE(rs.GetValue("acctname", name));
    EXPECT_EQ(name, "A5");
    // From the last of five rows, MoveNext still answers true and lands on EOF; only a further
    // MoveNext fails, and GetValue fails at EOF.
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_FALSE(rs.GetValue("AcctName", name));
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    CAdoRecordSet none(&Db());
    ASSERT_TRUE(none.Open("SELECT * FROM T_Acct WHERE 1 = 0"));
    // An empty result is at EOF and BOF at once, with a count of 0.
    EXPECT_TRUE(none.IsEOF());
    EXPECT_TRUE(none.IsBOF());
    EXPECT_EQ(none.RecordCount(), 0);
}

TEST_F(AdoRecordSetDbTest, OpenWithoutTextOrConnectionFails) {
    CAdoRecordSet noConnection;
    EXPECT_FALSE(noConnection.Open("SELECT 1"));
    CAdoRecordSet rs(&Db());
    // Open with no argument reopens the stored text; with none stored, it fails before any
    // statement reaches the engine.
    EXPECT_FALSE(rs.Open());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(Db().ErrorText().isEmpty()); // nothing reached the engine
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct"));
    EXPECT_TRUE(rs.Open()); // the stored text is opened again
    EXPECT_FALSE(rs.Open("SELECT * FROM T_Nowhere"));
    EXPECT_FALSE(rs.ErrorText().isEmpty());
}

TEST_F(AdoRecordSetDbTest, EditsOfFetchedRowsUpdateByIdAndDeleteRemoves) {
    const int id = Add("A", 1);
    Add("B", 2);
    CAdoRecordSet rs(&Db());
    // Right after Open, the current row is the first one, the row of "A", so the edits below apply
    // to id.
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct ORDER BY ID"));
    ASSERT_TRUE(rs.SetValue("Balance", 99.25));
    ASSERT_TRUE(rs.SetValue("Opened", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))));
    ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    EXPECT_EQ(Db().QueryDouble("SELECT Balance FROM T_Acct WHERE ID = ?", {id}), 99.25);
    EXPECT_EQ(Db().QueryString("SELECT Opened FROM T_Acct WHERE ID = ?", {id}), "2023-12-31 23:59:59");
    // After Delete, MoveNext reaches the row of "B", and the deleted row no longer counts.
    ASSERT_TRUE(rs.Delete());
    ASSERT_TRUE(rs.MoveNext());
    QString name;
    ASSERT_TRUE(rs.GetValue("AcctName", name));
    EXPECT_EQ(name, "B");
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Acct"), 1);
}

TEST_F(AdoRecordSetDbTest, FailedUpdateCancelsThePendingEdit) {
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct WHERE 1 = 0"));
    ASSERT_TRUE(rs.AddNew());
    // Empty text is written as NULL, which the NOT NULL column rejects; the failed Update drops
    // the pending new row, so the next Update has nothing to write and succeeds.
    ASSERT_TRUE(rs.SetValue("IsCancel", QString())); // NULL into a NOT NULL column
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.ErrorText().isEmpty());
    EXPECT_TRUE(rs.Update()); // nothing pending any more
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Acct"), 0);

    // Close drops a pending edit instead of writing it.
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("AcctName", "never"));
    rs.Close();
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM T_Acct"), 0);
}

TEST_F(AdoRecordSetDbTest, RowsOfAJoinCannotBeWritten) {
    Add("A", 1);
    CAdoRecordSet rs(&Db());
    // Setting a value in a row of a join succeeds, but Update refuses to write it, and the table
    // keeps 'A'.
    ASSERT_TRUE(rs.Open("SELECT a.ID, a.AcctName FROM T_Acct a JOIN T_Acct b ON a.ID = b.ID"));
    ASSERT_TRUE(rs.SetValue("AcctName", "changed"));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Db().QueryString("SELECT AcctName FROM T_Acct"), "A");
}

TEST_F(AdoRecordSetDbTest, FindWithSimpleCriteria) {
    Add("现金", 100);
    Add("O'Brien", 250.5);
    Add("Bank", 300);
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct ORDER BY ID"));
    struct Case {
        const char* criteria;
        int position; // 0: not found
    };
    // The criteria cover text with a doubled quote matched regardless of letter case ('o''brien'
    // finds "O'Brien"), comparisons with or without spaces, LIKE with a * wildcard, and a
    // bracketed column name. A miss leaves the recordset at EOF.
    for (const Case& c : {Case{"AcctName='现金'", 1}, Case{"AcctName = 'o''brien'", 2},
                          Case{"Balance > 260", 3}, Case{"Balance>=250.5", 2}, Case{"AcctName LIKE 'Ba*'", 3},
                          Case{"AcctName='none'", 0}, Case{"[AcctName] <> '现金'", 2}}) {
        SCOPED_TRACE(c.criteria);
        // Each search restarts at the first row, because Find searches forward from the current
        // row.
        rs.MoveFirst();
        EXPECT_EQ(rs.Find(c.criteria), c.position != 0);
        if (c.position != 0) {
            EXPECT_EQ(rs.AbsolutePosition(), c.position);
        } else {
            EXPECT_TRUE(rs.IsEOF());
        }
    }
    // Searching forward starts at the current row; backward goes towards the first.
    rs.SetAbsolutePosition(3);
    EXPECT_FALSE(rs.Find("AcctName='现金'"));
    rs.SetAbsolutePosition(3);
    EXPECT_TRUE(rs.Find("AcctName='现金'", adSearchBackward));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
}

TEST_F(AdoRecordSetDbTest, GetValueConversions) {
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Acct (AcctName, Balance, IsCancel) VALUES ('12.7abc', 2.5, 1)"));
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct"));
    int i = 0;
    double d = 0;
    bool b = false;
    QString s;
    QDateTime t = QDateTime::currentDateTime();
    EXPECT_TRUE(rs.GetValue("AcctName", d));
    EXPECT_DOUBLE_EQ(d, 12.7); // text: its leading number
    EXPECT_TRUE(rs.GetValue("Balance", s));
    // Balance 2.5 read as text gets eight fractional digits.
    EXPECT_EQ(s, "2.50000000");
    EXPECT_TRUE(rs.GetValue("IsCancel", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(rs.GetValue("Opened", t));
    EXPECT_FALSE(t.isValid()); // NULL: the null status
    // A NULL read as a number gives 0 and GetValue still answers true; only an unknown column
    // makes it fail.
    EXPECT_TRUE(rs.GetValue("Opened", i));
    EXPECT_EQ(i, 0);
    // Column index 2 is Balance, after ID and AcctName.
    EXPECT_TRUE(rs.GetValue(2, s));
    EXPECT_EQ(s, "2.50000000");
    EXPECT_FALSE(rs.GetValue("NoSuchColumn", s));
}

TEST_F(AdoRecordSetDbTest, BlobFromFileAndBack) {
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = dir.filePath("pic.bmp");
    ASSERT_TRUE(image.save(bmp, "BMP"));
    const QString raw = dir.filePath("raw.bin");
    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data starts with a zero byte, which would
    // otherwise end the array at once.
    f.write(QByteArray("\x00\x01\x02xyz", 6));
    f.close();

    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct WHERE 1 = 0"));
    for (const QString& file : {bmp, raw}) {
        ASSERT_TRUE(rs.AddNew());
        ASSERT_TRUE(rs.SetValue("AcctName", file));
        ASSERT_TRUE(rs.LoadBlobFromFile("Pic", file));
        ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    }
    // Loading fails for a column that is not binary and for a missing file.
    EXPECT_FALSE(rs.LoadBlobFromFile("AcctName", bmp)); // not a binary column
    EXPECT_FALSE(rs.LoadBlobFromFile("Pic", dir.filePath("missing")));

    CAdoRecordSet read(&Db());
    ASSERT_TRUE(read.Open("SELECT * FROM T_Acct ORDER BY ID"));
    BlobStruct blob;
    // With 2, ReadBlob decodes the bytes into blob.image; with 1, it hands back the raw
    // blob.bytes; 2 on bytes that are no bitmap fails.
    ASSERT_TRUE(read.ReadBlob("Pic", 2, blob));
    EXPECT_EQ(blob.image.size(), QSize(3, 2));
    EXPECT_EQ(blob.image.pixelColor(1, 1), QColor(Qt::red));
    QString text;
    ASSERT_TRUE(read.GetValue("Pic", text));
    // GetValue on a binary column answers the fixed text "[BLOB]" instead of the bytes.
    EXPECT_EQ(text, "[BLOB]");
    ASSERT_TRUE(read.MoveNext());
    ASSERT_TRUE(read.ReadBlob("Pic", 1, blob));
    EXPECT_EQ(blob.bytes, QByteArray("\x00\x01\x02xyz", 6));
    EXPECT_FALSE(read.ReadBlob("Pic", 2, blob)); // not a bitmap
}

// The rows a recordset holds read back exactly as the driver handed them out: type, NULLs, empty text,
// texts beyond one byte a character and longer than the blocks they are kept in, binary data; also after a
// row in the middle was changed or deleted.
TEST_F(AdoRecordSetDbTest, HeldRowsReadBackAsTheDriverGaveThem) {
    const QString longLatin(40000, QChar('x'));
    const QString longWide = QString(30000, QChar(0x8d26)) + "末";
    // The names include empty text and NULL, which must stay distinct, texts of 40000 and 30001
    // characters, and texts beyond one byte per character.
    const QVariantList names = {"plain", "", QVariant(), "账户", longLatin, longWide, "é", "last"};
    ASSERT_TRUE(Db().Execute(Db().Dialect().ExpandSchema(
        "CREATE TABLE T_Held (ID {IDENTITY}, AcctName TEXT, Balance {DOUBLE}, IsCancel INTEGER, "
        "Opened {DATETIME}, Pic {BLOB})")));
    for (int i = 0; i < names.size(); ++i) {
        // For row i, Balance is NULL when i is a multiple of 3 and i * 1.25 otherwise (row 4 gets
        // 5.0), IsCancel is i % 2, Opened is NULL only in row 2, and Pic holds three bytes only in
        // row 1.
        ASSERT_TRUE(Db().Execute("INSERT INTO T_Held (AcctName, Balance, IsCancel, Opened, Pic) VALUES "
                                 "(?, ?, ?, ?, ?)",
                                 {names[i], i % 3 == 0 ? QVariant() : QVariant(i * 1.25), i % 2,
                                  i == 2 ? QVariant() : QVariant("2024-05-06 07:08:09"),
                                  i == 1 ? QVariant(QByteArray("\x00\x01z", 3)) : QVariant()}))
            << Db().ErrorText().toStdString();
    }
    const QString sql = "SELECT ID, AcctName, Balance, IsCancel, Opened, Pic FROM T_Held ORDER BY ID";
    // Reads the same query straight through QSqlQuery on the connection's database; these rows are
    // the reference the held rows must match.
    auto driverRows = [&] {
        QList<QVariantList> rows;
        QSqlQuery q(Db().Database());
        EXPECT_TRUE(q.exec(sql));
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 6; ++c)
                row << q.value(c);
            rows << row;
        }
        return rows;
    };
    auto held = [](CAdoRecordSet& rs) {
        QList<QVariantList> rows;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            QVariantList row;
            for (int c = 0; c < rs.FieldCount(); ++c)
                row << rs.Value(c);
            rows << row;
        }
        return rows;
    };
    // Type, null status and value must all match; for strings, null and empty are also compared,
    // so row 1's empty name and row 2's NULL name stay apart.
    auto expectSame = [](const QList<QVariantList>& got, const QList<QVariantList>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (int r = 0; r < want.size(); ++r) {
            for (int c = 0; c < want[r].size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                EXPECT_EQ(got[r][c].typeId(), want[r][c].typeId());
                EXPECT_EQ(got[r][c].isNull(), want[r][c].isNull());
                EXPECT_EQ(got[r][c], want[r][c]);
                if (want[r][c].typeId() == QMetaType::QString) {
                    EXPECT_EQ(got[r][c].toString().isNull(), want[r][c].toString().isNull());
                }
            }
        }
    };

    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open(sql));
    expectSame(held(rs), driverRows());
    QString text;
    ASSERT_TRUE(rs.MoveFirst());
    ASSERT_TRUE(rs.Find("AcctName='账户'"));
    ASSERT_TRUE(rs.GetValue("AcctName", text));
    EXPECT_EQ(text, "账户");

    // Changed and deleted in the middle: the rows after keep their values.
    rs.SetAbsolutePosition(3);
    ASSERT_TRUE(rs.SetValue("AcctName", "改过的名称"));
    ASSERT_TRUE(rs.SetValue("Balance", 7.5));
    ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    rs.SetAbsolutePosition(2);
    ASSERT_TRUE(rs.Delete()) << rs.ErrorText().toStdString();
    ASSERT_TRUE(rs.MoveNext());
    ASSERT_TRUE(rs.GetValue("AcctName", text));
    EXPECT_EQ(text, "改过的名称");
    // One of the eight inserted rows was deleted, so 7 remain.
    EXPECT_EQ(rs.RecordCount(), names.size() - 1);
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("AcctName", longWide));
    ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    ASSERT_TRUE(rs.GetValue("AcctName", text));
    EXPECT_EQ(text, longWide);

    // The names the recordset holds after its edits are those a fresh read finds.
    CAdoRecordSet again(&Db());
    ASSERT_TRUE(again.Open(sql));
    expectSame(held(again), driverRows());
    const QList<QVariantList> mine = held(rs);
    const QList<QVariantList> stored = driverRows();
    ASSERT_EQ(mine.size(), stored.size());
    for (int r = 0; r < stored.size(); ++r)
        EXPECT_EQ(mine[r][1].toString(), stored[r][1].toString()) << "row " << r;
}

// CBrxRecordset builds rows in memory, and GetRecordset hands them to a recordset with no
// connection, which refuses AddNew; the NULL Amount reads as 0.0.
TEST_F(AdoRecordSetDbTest, RowsHandedOverByAComponent) {
    CBrxRecordset source;
    source.SetColumns({"Code", "Amount"});
    source.AddRow({"001", 1.5});
    source.AddRow({"002", QVariant()});
    CAdoRecordSet rs;
    ASSERT_TRUE(source.GetRecordset(rs));
    EXPECT_EQ(rs.RecordCount(), 2);
    QString code;
    ASSERT_TRUE(rs.GetValue("code", code));
    EXPECT_EQ(code, "001");
    EXPECT_FALSE(rs.AddNew());
    ASSERT_TRUE(rs.MoveNext());
    double amount = -1;
    ASSERT_TRUE(rs.GetValue("Amount", amount));
    EXPECT_EQ(amount, 0.0);
}

} // namespace

namespace {

TEST_F(AdoRecordSetDbTest, ExplicitIdsDoNotCollideWithLaterOnes) {
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM T_Acct WHERE 1 = 0"));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("ID", 100));
    ASSERT_TRUE(rs.SetValue("AcctName", "imported"));
    ASSERT_TRUE(rs.Update()) << rs.ErrorText().toStdString();
    int id = 0;
    ASSERT_TRUE(rs.GetValue("ID", id));
    EXPECT_EQ(id, 100);
    // After an explicit ID of 100 written through the recordset, the next generated ID is 101.
    EXPECT_EQ(Add("next", 1), 101);
    ASSERT_TRUE(Db().Execute("INSERT INTO T_Acct (ID, AcctName) VALUES (?, ?)", {200, "by statement"}));
    // After an explicit ID of 200 written by a plain statement, ResyncIdentity moves the identity
    // on, so the next Add gets 201.
    ASSERT_TRUE(Db().ResyncIdentity("T_Acct"));
    EXPECT_EQ(Add("after", 1), 201);
}

} // namespace
