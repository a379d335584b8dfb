/*
 * Checks the account layer's pure helpers, with no database involved. It covers how a set's
 * database name and export file name are formed, and how the fixed 1024-byte backup trailer is
 * laid out, decoded, appended to a file and stripped from it. It also covers how a backup plan's
 * last due moment and its list texts come from the cycle type, the cycle value and the time of
 * day.
 */
#include "account/AccountInfo.h"
#include "account/AccountTransfer.h"
#include "account/BackupTrailer.h"
#include "account/BakPlanInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses the fixed seconds-precision format the cases use; text in any other shape gives an
// invalid QDateTime, so an expectation would end up comparing invalid values.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
}

TEST(AccountNamesTest, DatabaseNameAndExportSuffix) {
    // The account number is zero-padded to at least three digits, so 7 gives 007 while 1234 keeps
    // all four; the year follows after an underscore.
    EXPECT_EQ(CAccountInfo::DatabaseNameOf(7, 2010), "Pavlin_007_2010");
    EXPECT_EQ(CAccountInfo::DatabaseNameOf(1234, 2009), "Pavlin_1234_2009");
    // The suffix is added only when it is missing, and an existing one in lower case counts as
    // present and stays as it is.
    EXPECT_EQ(CAccountTransfer::WithExportSuffix("/tmp/a"), "/tmp/a.PV6");
    EXPECT_EQ(CAccountTransfer::WithExportSuffix("/tmp/a.PV6"), "/tmp/a.PV6");
    EXPECT_EQ(CAccountTransfer::WithExportSuffix("/tmp/a.pv6"), "/tmp/a.pv6");
}

TEST(BackupTrailerTest, LayoutRoundTripAndFiveParts) {
    AccountStruct a;
    a.acctYear = 2010;
    a.acctName = "账套";
    a.unitAddress = "地址";
    a.unitName = "公司";
    a.createDate = at("2010-01-02 03:04:05");
    a.ulAcct = "UF001";
    // The encoded trailer is one marker byte, then the six fields joined by newlines as UTF-8,
    // then zero padding up to 1024 bytes; the next lines check each part of that layout.
    const QByteArray t = CBackupTrailer::Encode(a);
    ASSERT_EQ(t.size(), 1024);
    EXPECT_EQ(static_cast<unsigned char>(t[0]), 206);
    const QByteArray text = QString("2010\n账套\n地址\n公司\n2010-01-02 03:04:05\nUF001").toUtf8();
    EXPECT_EQ(t.mid(1, text.size()), text);
    EXPECT_EQ(t.mid(1 + text.size()), QByteArray(1023 - text.size(), '\0'));

    AccountStruct back;
    ASSERT_TRUE(CBackupTrailer::Decode(t, back));
    EXPECT_EQ(back.acctYear, 2010);
    EXPECT_EQ(back.acctName, a.acctName);
    EXPECT_EQ(back.unitAddress, a.unitAddress);
    EXPECT_EQ(back.unitName, a.unitName);
    EXPECT_EQ(back.createDate, a.createDate);
    EXPECT_EQ(back.ulAcct, "UF001");

    // A block holding only five fields, with no trailing account code, still decodes and leaves
    // that last field empty.
    QByteArray five(1024, '\0');
    five[0] = static_cast<char>(206);
    const QByteArray fiveText = QString("2009\n名\n址\n司\n2009-05-06 00:00:00").toUtf8();
    five.replace(1, fiveText.size(), fiveText);
    ASSERT_TRUE(CBackupTrailer::Decode(five, back));
    EXPECT_EQ(back.acctYear, 2009);
    EXPECT_EQ(back.unitName, "司");
    EXPECT_TRUE(back.ulAcct.isEmpty());

    // Without the marker byte in front, decoding refuses the block.
    five[0] = 0;
    EXPECT_FALSE(CBackupTrailer::Decode(five, back));

    // A long name is cut inside the 512 bytes, never in the middle of a character.
    a.acctName = QString(300, QChar(0x4E2D));
    // Three hundred characters of three UTF-8 bytes each overflow the space, so the text is cut;
    // the last 511 bytes stay zero, and decoding finds no replacement character, which shows the
    // cut fell on a character boundary.
    const QByteArray longTrailer = CBackupTrailer::Encode(a);
    EXPECT_EQ(longTrailer.size(), 1024);
    EXPECT_EQ(longTrailer.right(511), QByteArray(511, '\0'));
    ASSERT_TRUE(CBackupTrailer::Decode(longTrailer, back));
    EXPECT_FALSE(back.acctName.contains(QChar::ReplacementCharacter));
}

TEST(BackupTrailerTest, StripLeavesThePlainBackup) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/b";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain backup");
    f.close();
    AccountStruct a;
    a.acctYear = 2020;
    // Append writes the trailer after the existing bytes; ReadAndStrip reads it back and shortens
    // the file so that only the original content is left.
    ASSERT_TRUE(CBackupTrailer::Append(file, a));
    AccountStruct back;
    ASSERT_TRUE(CBackupTrailer::ReadAndStrip(file, back));
    EXPECT_EQ(back.acctYear, 2020);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("plain backup"));
}

// One schedule case: cycle type 0, 1 or 2 for daily, weekly or monthly; the cycle value as a
// weekday (1 for Monday up to 7 for Sunday) or as a month day (0 meaning the last day); then the
// plan's time, the moment asked about and the due moment expected.
struct DueCase {
    int cycType;
    int cycValue;
    const char* time;
    const char* now;
    const char* expected;
};

// A month day beyond the month's length clamps to its last day, so day 31 gives 28 in a short
// February and 29 in a leap one. When this month's slot is still ahead, the previous month is
// used, which can cross from January back to December.
TEST(BakPlanTest, LastDueTime) {
    const DueCase cases[] = {
        {0, 0, "02:00:00", "2024-03-10 08:00:00", "2024-03-10 02:00:00"},  // daily, after the time
        {0, 0, "22:00:00", "2024-03-10 08:00:00", "2024-03-09 22:00:00"},  // daily, before: yesterday
        {0, 0, "08:00:00", "2024-03-10 08:00:00", "2024-03-10 08:00:00"},  // exactly now counts
        {0, 0, "23:00:00", "2024-01-01 01:00:00", "2023-12-31 23:00:00"},  // across the year
        {1, 1, "09:00:00", "2024-03-13 10:00:00", "2024-03-11 09:00:00"},  // Wed: last Monday
        {1, 3, "11:00:00", "2024-03-13 10:00:00", "2024-03-06 11:00:00"},  // Wed, still ahead: a week back
        {1, 7, "09:00:00", "2024-03-11 10:00:00", "2024-03-10 09:00:00"},  // Monday: yesterday's Sunday
        {1, 1, "12:00:00", "2024-03-11 10:00:00", "2024-03-04 12:00:00"},  // Monday before the time
        {2, 31, "01:00:00", "2024-02-29 02:00:00", "2024-02-29 01:00:00"}, // day 31 in a leap February
        {2, 31, "01:00:00", "2023-02-28 00:30:00", "2023-01-31 01:00:00"}, // February still ahead
        {2, 31, "01:00:00", "2023-03-15 00:30:00", "2023-02-28 01:00:00"}, // previous month clamped
        {2, 0, "00:00:00", "2024-04-15 10:00:00", "2024-03-31 00:00:00"},  // day 0: last day
        {2, 0, "00:00:00", "2024-04-30 10:00:00", "2024-04-30 00:00:00"},
        {2, 15, "10:00:00", "2024-01-10 00:00:00", "2023-12-15 10:00:00"}, // January back to December
        {2, 15, "10:00:00", "2024-12-20 00:00:00", "2024-12-15 10:00:00"},
    };
    for (const DueCase& c : cases) {
        BakPlanStruct plan;
        plan.cycType = c.cycType;
        plan.cycValue = c.cycValue;
        // Only the time part of bakTime matters to the schedule; the date is an arbitrary fixed
        // day.
        plan.bakTime = QDateTime(QDate(2000, 1, 1), QTime::fromString(c.time, "HH:mm:ss"));
        EXPECT_EQ(CBakPlanInfo::LastDueTime(plan, at(c.now)), at(c.expected))
            << c.cycType << '/' << c.cycValue << ' ' << c.now;
    }
    // A weekly plan with weekday 0 has no valid slot, and the result is an invalid QDateTime.
    BakPlanStruct bad;
    bad.cycType = 1;
    bad.cycValue = 0;
    EXPECT_FALSE(CBakPlanInfo::LastDueTime(bad, at("2024-01-01 00:00:00")).isValid());
}

TEST(BakPlanTest, ListTexts) {
    BakPlanStruct p;
    p.bakTime = at("2000-01-01 02:30:00");
    // Each cycle text is a cycle word, then the weekday or month day (month end for 0), then the
    // time as HH:mm:ss.
    EXPECT_EQ(CBakPlanInfo::CycleText(p), "每日 02:30:00");
    p.cycType = 1;
    p.cycValue = 1;
    EXPECT_EQ(CBakPlanInfo::CycleText(p), "每周一 02:30:00");
    p.cycValue = 7;
    EXPECT_EQ(CBakPlanInfo::CycleText(p), "每周日 02:30:00");
    p.cycType = 2;
    p.cycValue = 5;
    EXPECT_EQ(CBakPlanInfo::CycleText(p), "每月5日 02:30:00");
    p.cycValue = 0;
    EXPECT_EQ(CBakPlanInfo::CycleText(p), "每月月末 02:30:00");
    // The remark shows the last due moment for the moment asked about: with day 0 and this month's
    // end still ahead, that is the previous month's last day at the plan's time.
    EXPECT_EQ(CBakPlanInfo::RemarkText(p, at("2024-04-15 10:00:00")), "上次备份:2024-03-31 02:30:00");
}

} // namespace
