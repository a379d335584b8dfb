/*
 * Checks that a print-list filter survives encoding and is refused as a whole when any encoded
 * value is bad. Also checks that CPrintFilterInfo stores one filter per note, user and a third key
 * number.
 */
#include "PrintFixture.h"

#include "print/PrintFilterCodec.h"
#include "print/PrintFilterInfo.h"

namespace {
// Every field differs from its default, so a field lost by Encode or Decode breaks the round trip.
PrintQueryFilterStruct fullFilter() {
    PrintQueryFilterStruct f;
    f.scope = PrintTimeScope::Range;
    f.from = QDate(2024, 2, 1);
    f.to = QDate(2024, 2, 29);
    f.userIds = {1, 7};
    f.hosts = {"ws1", "财务室"};
    f.includeVoided = true;
    f.conditions = {{"金额", "", PrintConditionOp::Between, "1", "9.5"},
                    {"品名", "明细", PrintConditionOp::NotContains, "50%", ""}};
    f.sortKey = "明细/品名";
    f.sortDescending = true;
    f.jobScope = PrintJobScope::OwnSubmissions;
    f.jobUserId = 7;
    return f;
}

TEST(PrintFilterCodecTest, RoundTripAndRefusals) {
    PrintQueryFilterStruct back;
    ASSERT_TRUE(PrintFilterCodec::Decode(PrintFilterCodec::Encode(fullFilter()), back));
    EXPECT_TRUE(back == fullFilter());

    const QByteArray good = PrintFilterCodec::Encode(fullFilter());
    // Each entry breaks one thing: empty text, text that is not JSON or not an object, a foreign
    // format tag, version 2, an unknown scope, a range ending before it starts, 30 February, a
    // negative or textual user id, an unknown operator, an empty part name and a number as a host.
    const QList<QByteArray> bad = {
        "",
        "not json",
        "[1,2]",
        QByteArray(good).replace("pavlin-print-filter", "other"),
        QByteArray(good).replace("\"version\":1", "\"version\":2"),
        QByteArray(good).replace("\"range\"", "\"week\""),
        QByteArray(good).replace("2024-02-29", "2024-01-31"),
        QByteArray(good).replace("2024-02-29", "2024-02-30"),
        QByteArray(good).replace("[1,7]", "[-1]"),
        QByteArray(good).replace("[1,7]", "[\"1\"]"),
        QByteArray(good).replace("\"..\"", "\"like\""),
        QByteArray(good).replace("\"part\":\"金额\"", "\"part\":\"\""),
        QByteArray(good).replace("[\"ws1\"", "[2"),
    };
    for (const QByteArray& b : bad) {
        PrintQueryFilterStruct f = fullFilter();
        // hosts is changed first so that an unchanged f proves Decode wrote nothing, rather than
        // having written the same full filter back.
        f.hosts = {"untouched"};
        const PrintQueryFilterStruct before = f;
        QString error;
        EXPECT_FALSE(PrintFilterCodec::Decode(b, f, &error)) << b.constData();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(f == before) << b.constData();
    }
}

using PrintFilterInfoTest = PrintFixture;

TEST_F(PrintFilterInfoTest, SavedPerNoteUserAndList) {
    CPrintFilterInfo info(&Db());
    PrintQueryFilterStruct f;
    EXPECT_FALSE(info.Load("{N}", 1, 1, f));
    ASSERT_TRUE(info.Save("{N}", 1, 1, fullFilter()));
    PrintQueryFilterStruct other = fullFilter();
    other.hosts = {"ws9"};
    // Saving again under the same note, user 1 and key 1 replaces the row, as the ws9 hosts on
    // Load and the single row for user 1 show.
    ASSERT_TRUE(info.Save("{N}", 1, 1, other));
    ASSERT_TRUE(info.Save("{N}", 2, 1, fullFilter()));
    ASSERT_TRUE(info.Load("{N}", 1, 1, f));
    EXPECT_TRUE(f == other);
    // Key 5 was never saved for user 1, so Load fails.
    EXPECT_FALSE(info.Load("{N}", 1, 5, f));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintFilter WHERE NoteID = '{N}' AND UserID = 1"), 1);
    EXPECT_EQ(Count("SELECT MIN(SubConfig) FROM CN_NotePrintFilter"), -1);
}
} // namespace
