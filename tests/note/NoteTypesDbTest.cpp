/*
 * Exercises three note tables directly. CNoteTypeInfo is checked for its seeded types, name
 * checks, deletion and revival under the old id, and its settlement and rule lists. CNoteComInfo
 * is checked for each user's list of frequently used notes and its position arithmetic.
 * CNoteImgInfo is checked for keeping image files byte for byte while decoding only some formats.
 * Fill builds one user's frequent list, and Positions prints it as position:shortName in list
 * order.
 */
#include "NoteFixture.h"

#include "note/NoteComInfo.h"
#include "note/NoteImgInfo.h"
#include "note/NoteTypeInfo.h"

#include <QBuffer>
#include <QImage>

namespace {

class NoteTypesDbTest : public NoteFixture {
protected:
    QStringList Positions(int user) {
        QStringList out;
        for (const auto& c : CNoteComInfo(&Conn()).List(user))
            out << QString("%1:%2").arg(c.posIndex).arg(c.shortName);
        return out;
    }
    void Fill(int user, int count) {
        // Appended entries take positions 1 to count in call order, which is where the move tests
        // start from.
        for (int i = 1; i <= count; ++i)
            CNoteComInfo(&Conn()).Append(user, QString("{N%1}").arg(i), QString("e%1").arg(i), 0, 0);
    }
};

TEST_F(NoteTypesDbTest, SeededTypesAndRevivalKeepTheOldId) {
    CNoteTypeInfo types(&Conn());
    QStringList names;
    for (const auto& t : types.ActiveTypes())
        names << t.typeName;
    EXPECT_EQ(names, QStringList({"现金支票", "转账支票", "银行进账单", "电汇凭证", "信汇凭证", "其它票据"}));

    int id = 0;
    ASSERT_EQ(types.AddNoteType("本票", {1, 2}, {7}, &id), 0);
    ASSERT_GT(id, 0);
    // Result 1 means an active type already has the name; the settle list checked below is still
    // {1, 2}.
    EXPECT_EQ(types.AddNoteType("本票", {3}, {}), 1); // active name: nothing written
    EXPECT_EQ(types.SettleIDs(id), QList<int>({1, 2}));
    ASSERT_TRUE(types.DeleteNoteType(id));
    EXPECT_EQ(types.TypeID("本票"), 0);
    int revived = 0;
    // Adding a deleted name revives its row under the old id and replaces both of its lists.
    ASSERT_EQ(types.AddNoteType("本票", {3}, {7, 8}, &revived), 0);
    EXPECT_EQ(revived, id);
    EXPECT_EQ(types.SettleIDs(id), QList<int>({3}));
    EXPECT_EQ(types.AcctRuleIDs(id), QList<int>({7, 8}));
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteType WHERE TypeName='本票'"), 1);
}

TEST_F(NoteTypesDbTest, ModifyKeepsTheNameAndReplacesGivenLists) {
    CNoteTypeInfo types(&Conn());
    int id = 0;
    ASSERT_EQ(types.AddNoteType("汇票", {1}, {2}, &id), 0);
    const QList<int> settles = {4, 5};
    // A different name is refused with 1 and nothing changes. The same name with a new list
    // succeeds, and a null rule list leaves the rules as they were.
    EXPECT_EQ(types.ModifyNoteType(id, "汇票二", &settles, nullptr), 1);
    EXPECT_EQ(types.SettleIDs(id), QList<int>({1}));
    EXPECT_EQ(types.ModifyNoteType(id, "汇票", &settles, nullptr), 0);
    EXPECT_EQ(types.SettleIDs(id), settles);
    EXPECT_EQ(types.AcctRuleIDs(id), QList<int>({2}));
    EXPECT_EQ(types.ModifyNoteType(9999, "汇票", &settles, nullptr), 1);
}

TEST_F(NoteTypesDbTest, FrequentListMovesOnlyTheUsersEntries) {
    Fill(1, 5);
    Fill(2, 5);
    CNoteComInfo common(&Conn());
    // Move(user, from, to): position 4 goes to 2 and the entries in between shift down one. The
    // next move takes e4 from position 2 to the end.
    ASSERT_TRUE(common.Move(1, 4, 2));
    EXPECT_EQ(Positions(1), QStringList({"1:e1", "2:e4", "3:e2", "4:e3", "5:e5"}));
    ASSERT_TRUE(common.Move(1, 2, 5));
    EXPECT_EQ(Positions(1), QStringList({"1:e1", "2:e2", "3:e3", "4:e5", "5:e4"}));
    EXPECT_EQ(Positions(2), QStringList({"1:e1", "2:e2", "3:e3", "4:e4", "5:e5"}));

    // Create puts position 0 first and position 99 after the last entry. Inserting at 3 afterwards
    // pushes e2 onward down one, giving eight entries.
    ASSERT_GT(common.Create(2, "{X}", "first", 0, 0, 0), 0);
    ASSERT_GT(common.Create(2, "{Y}", "last", 0, 0, 99), 0);
    ASSERT_GT(common.Create(2, "{Z}", "third", 0, 0, 3), 0);
    EXPECT_EQ(Positions(2),
              QStringList({"1:first", "2:e1", "3:third", "4:e2", "5:e3", "6:e4", "7:e5", "8:last"}));
    EXPECT_EQ(Positions(1).size(), 5);

    const int id = common.List(2)[6].id; // e5 at 7
    // The last argument, 1, moves e5 from 7 to the front. Unlike Create, Modify with 99 leaves the
    // position unchanged.
    ASSERT_TRUE(common.Modify(2, id, "renamed", 3, 4, 1));
    EXPECT_EQ(Positions(2).first(), "1:renamed");
    EXPECT_EQ(common.List(2).first().imgTypeId, 3);
    ASSERT_TRUE(common.Modify(2, id, "kept", 0, 0, 99)); // out of range: stays
    EXPECT_EQ(Positions(2).first(), "1:kept");

    QList<int> reversed;
    for (const auto& c : common.List(1))
        reversed.prepend(c.id);
    // SavePositions numbers the ids from 1 in list order, so reversing [e1, e2, e3, e5, e4] puts
    // e4 first.
    ASSERT_TRUE(common.SavePositions(reversed));
    EXPECT_EQ(Positions(1), QStringList({"1:e4", "2:e5", "3:e3", "4:e2", "5:e1"}));
}

TEST_F(NoteTypesDbTest, ImagesAreStoredWholeAndDecoded) {
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CNoteImgInfo images(&Conn());
    QByteArray bytes;
    for (const char* format : {"BMP", "JPEG", "PNG"}) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, format));
        const QString path = m_home.filePath(QString("pic.") + format);
        ASSERT_TRUE(NoteScratch::Write(path, bytes));
        // Empty description, style kind and image type 2, read from the file just written.
        const int id = images.AddImage("", CNoteImgInfo::Style, 2, path);
        ASSERT_GT(id, 0);
        // The stored bytes equal the file exactly, whatever the format.
        EXPECT_EQ(images.ImageData(id), bytes);
        // Only BMP, JPEG and GIF are note images.
        const QImage decoded = images.Image(id);
        EXPECT_EQ(decoded.isNull(), QString(format) == "PNG") << format;
        if (!decoded.isNull()) {
            EXPECT_EQ(decoded.size(), QSize(8, 4));
        }
    }
    const QList<CNoteImgInfo::NoteImgStruct> styles = images.StyleImagesOfType(2);
    ASSERT_EQ(styles.size(), 3);
    // The style saved with an empty description is listed as 图片.
    EXPECT_EQ(styles.first().description, "图片");
    const int logo = images.AddImage("标志", CNoteImgInfo::Logo, 0, QString());
    EXPECT_EQ(images.ImageIDs(CNoteImgInfo::Logo), QList<int>{logo});

    ASSERT_TRUE(images.UpdateImage(styles[0].id, "样式", CNoteImgInfo::Style, 5, m_home.filePath("pic.BMP")));
    EXPECT_EQ(images.StyleImagesOfType(5).size(), 1);
    // A path with no file behind it fails and shows a message.
    EXPECT_FALSE(
        images.UpdateImage(styles[0].id, "样式", CNoteImgInfo::Style, 5, m_home.filePath("none.bmp")));
    EXPECT_TRUE(m_prompt.Saw("修改图标失败。"));
    EXPECT_TRUE(images.DeleteImage(logo, CNoteImgInfo::Style)); // wrong kind: nothing deleted
    EXPECT_EQ(images.ImageIDs(CNoteImgInfo::Logo).size(), 1);
    EXPECT_TRUE(images.DeleteImage(logo, CNoteImgInfo::Logo));
    EXPECT_TRUE(images.ImageIDs(CNoteImgInfo::Logo).isEmpty());
}
} // namespace
