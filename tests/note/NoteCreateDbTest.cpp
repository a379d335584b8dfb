#include "NoteFixture.h"

#include "note/NoteComInfo.h"
#include "note/NoteCreateFlow.h"

namespace {

class NoteCreateDbTest : public NoteFixture {};

TEST_F(NoteCreateDbTest, FirstPageRefusals) {
    const struct {
        QString name, width, height;
        CNoteCreateFlow::Field field;
        QString message;
    } cases[] = {
        {"票", "1", "100", CNoteCreateFlow::FieldNone, ""},
        {"票", "100.00", "1.00", CNoteCreateFlow::FieldNone, ""},
        {" ", "22", "8", CNoteCreateFlow::FieldName, "请输入票据名称"},
        {"票", "abc", "8", CNoteCreateFlow::FieldWidth, "无效的度量单位"},
        {"票", "22", "", CNoteCreateFlow::FieldHeight, "无效的度量单位"},
        {"票", "0.99", "8", CNoteCreateFlow::FieldWidth, "请输入一个在1和100厘米之间的一个数字"},
        {"票", "22", "100.01", CNoteCreateFlow::FieldHeight, "请输入一个在1和100厘米之间的一个数字"},
    };
    for (const auto& c : cases) {
        m_prompt.Clear();
        NewNoteStruct n;
        n.name = c.name;
        n.widthText = c.width;
        n.heightText = c.height;
        EXPECT_EQ(CNoteCreateFlow::CheckFirstPage(n), c.field) << c.width.toStdString();
        EXPECT_EQ(m_prompt.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    NewNoteStruct n;
    n.name = "票";
    n.widthText = "0.99";
    CNoteCreateFlow::CheckFirstPage(n);
    EXPECT_EQ(m_prompt.Entries().last().caption, "票据设计");
    EXPECT_EQ(m_prompt.Entries().last().icon, PromptIcon::Warning);
    EXPECT_EQ(CNoteCreateFlow::ToTenths(8.015), 801);
    EXPECT_EQ(CNoteCreateFlow::ToTenths(22), 2200);
}

TEST_F(NoteCreateDbTest, CreateFromAPresetFormat) {
    CBillDocument preset = Doc("{33333333-2222-3333-4444-555555555555}", "预置");
    preset.width = 1750;
    preset.height = 905;
    preset.backColor = QColor("#112233");
    const QString presetId = AddNote(preset);
    Conn().Execute("UPDATE CN_NoteBase SET ImgTypeID=4, ImgLogoID=5, IsTemplet=1 WHERE NoteID=?", {presetId});

    CNoteInfo notes = Notes();
    CNoteCreateFlow flow(notes);
    PresetFormatStruct p;
    ASSERT_TRUE(flow.LoadPreset(presetId, p));
    EXPECT_EQ(p.widthText, "17.50");
    EXPECT_EQ(p.heightText, "9.05");
    EXPECT_EQ(p.backColor, QColor("#112233"));
    EXPECT_EQ(p.imgTypeId, 4);
    EXPECT_EQ(p.imgLogoId, 5);

    const QString first = CNoteCreateFlow::DefaultName();
    EXPECT_TRUE(first.startsWith("未命名-"));
    NewNoteStruct n;
    n.name = first;
    n.presetNoteId = presetId;
    n.widthText = "8.015";
    n.heightText = p.heightText;
    n.backColor = p.backColor;
    n.noteTypeId = 2;
    n.levelId = notes.AddLevel("新", 0);
    n.addCommon = true;
    n.shortName = "新票";
    const QString id = flow.Create(n, 9);
    ASSERT_EQ(id.size(), 38);
    EXPECT_NE(CNoteCreateFlow::DefaultName(), first);

    const CBillDocument made = Parse(notes.ReadNoteTemplate(id, false));
    EXPECT_EQ(made.billId, id);
    EXPECT_EQ(made.billName, first);
    EXPECT_EQ(made.width, 801);
    EXPECT_EQ(made.height, 905);
    EXPECT_EQ(made.PartCount(), preset.PartCount());
    CNoteInfo::NoteStruct row;
    ASSERT_EQ(notes.GetNote(id, row), 0);
    EXPECT_EQ(row.levelId, n.levelId);
    EXPECT_EQ(row.noteTypeId, 2);
    EXPECT_FALSE(row.isTemplet);
    EXPECT_EQ(row.lastUpdateHost, "ws");
    const auto common = CNoteComInfo(&Conn()).List(9);
    ASSERT_EQ(common.size(), 1);
    EXPECT_EQ(common.first().shortName, "新票");
    EXPECT_EQ(common.first().posIndex, 1);
}
} // namespace
