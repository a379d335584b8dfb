/*
 * Checks note creation: validation of the new-note first page, creation from a preset format
 * loaded into a PresetFormatStruct and copied into a NewNoteStruct, and the standard presets a new
 * account set receives. Sizes are typed as centimetre text and stored as integers a hundred times
 * larger, so the text 17.50 and the stored 1750 are the same width.
 */
#include "NoteFixture.h"

#include "note/NoteComInfo.h"
#include "note/NoteCreateFlow.h"
#include "note/NoteInstall.h"
#include "note/NotePresets.h"
#include "note/NoteTypeInfo.h"

#include <algorithm>

namespace {

class NoteCreateDbTest : public NoteFixture {};

TEST_F(NoteCreateDbTest, FirstPageRefusals) {
    // Each row gives the field CheckFirstPage blames and its single message; 1 and 100 are
    // accepted at both ends, while 0.99 and 100.01 are refused.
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
    // 8.015 gives 801, so the third decimal is dropped rather than rounded up; 22 gives 2200.
    EXPECT_EQ(CNoteCreateFlow::ToTenths(8.015), 801);
    EXPECT_EQ(CNoteCreateFlow::ToTenths(22), 2200);
}

TEST_F(NoteCreateDbTest, CreateFromAPresetFormat) {
    CBillDocument preset = Doc("{33333333-2222-3333-4444-555555555555}", "预置");
    preset.width = 1750;
    preset.height = 905;
    preset.backColor = QColor("#112233");
    const QString presetId = AddNote(preset);
    // The image ids and the preset flag are set only on the row, so the 4 and 5 loaded below come
    // from the row, not the document.
    Conn().Execute("UPDATE CN_NoteBase SET ImgTypeID=4, ImgLogoID=5, IsTemplet=1 WHERE NoteID=?", {presetId});

    CNoteInfo notes = Notes();
    CNoteCreateFlow flow(notes);
    PresetFormatStruct p;
    ASSERT_TRUE(flow.LoadPreset(presetId, p));
    // 1750 and 905 come back as centimetre text with two decimals.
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
    // Goes through the same conversion, giving the width 801 checked below, while the height keeps
    // the preset's 905.
    n.widthText = "8.015";
    n.heightText = p.heightText;
    n.backColor = p.backColor;
    n.noteTypeId = 2;
    n.levelId = notes.AddLevel("新", 0);
    n.addCommon = true;
    n.shortName = "新票";
    const QString id = flow.Create(n, 9);
    ASSERT_EQ(id.size(), 38);
    // Creating a note moves the default name on, so the next suggestion differs.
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
    // The new note is not a preset format even though its source is; it is stamped with the
    // fixture host ws and put first in user 9's common list.
    EXPECT_FALSE(row.isTemplet);
    EXPECT_EQ(row.lastUpdateHost, "ws");
    const auto common = CNoteComInfo(&Conn()).List(9);
    ASSERT_EQ(common.size(), 1);
    EXPECT_EQ(common.first().shortName, "新票");
    EXPECT_EQ(common.first().posIndex, 1);
}
} // namespace

namespace {
// A new account set's standard notes: every shipped template reads, has a bank form's size, is a preset
// format of its type, and a first note can be made from it at once.
TEST_F(NoteCreateDbTest, StandardNotesArePresetFormatsOfANewAccountSet) {
    QString error;
    // Installing must leave exactly four preset formats, all in the 标准票据 folder.
    ASSERT_TRUE(CNotePresets::Install(Conn(), error)) << error.toStdString();
    CNoteInfo notes = Notes();
    const struct {
        const char* name;
        const char* type;
        int width, height;
    } expected[] = {{"转账支票", "转账支票", 2400, 800},
                    {"现金支票", "现金支票", 2400, 800},
                    {"现金缴款单", "其它票据", 2100, 990},
                    {"电汇凭证", "电汇凭证", 2120, 1270}};
    const int folder = notes.LevelOfPath("标准票据", false);
    ASSERT_GT(folder, 0);
    ASSERT_EQ(notes.TempletNotes().size(), 4);
    for (const auto& e : expected) {
        const QString id = notes.NoteIDOfName(QString::fromUtf8(e.name));
        ASSERT_FALSE(id.isEmpty()) << e.name;
        EXPECT_TRUE(notes.IsTemplet(id)) << e.name;
        EXPECT_EQ(notes.NoteLevelID(id), folder) << e.name;
        EXPECT_EQ(notes.NoteTypeID(id), CNoteTypeInfo(&Conn()).TypeID(QString::fromUtf8(e.type))) << e.name;
        const CBillDocument doc = Parse(notes.ReadNoteTemplate(id, false));
        EXPECT_EQ(doc.width, e.width) << e.name;
        EXPECT_EQ(doc.height, e.height) << e.name;
        QList<CNoteInfo::NotePartInfoStruct> parts;
        ASSERT_EQ(notes.GetNotePartList(id, parts), 0) << e.name;
        // Each must have at least six parts and yield a new note with the same part count, made
        // from its loaded sizes alone.
        EXPECT_GE(parts.size(), 6) << e.name << ": a form to fill";

        NewNoteStruct n;
        n.name = QString::fromUtf8(e.name) + "-1";
        n.presetNoteId = id;
        PresetFormatStruct p;
        ASSERT_TRUE(CNoteCreateFlow(notes).LoadPreset(id, p));
        n.widthText = p.widthText;
        n.heightText = p.heightText;
        const QString made = CNoteCreateFlow(notes).Create(n, 0);
        ASSERT_FALSE(made.isEmpty()) << e.name;
        EXPECT_EQ(Parse(notes.ReadNoteTemplate(made, false)).PartCount(), doc.PartCount()) << e.name;
    }
    // The account-set template is built with them once the note subsystem is installed.
    InstallNoteSubsystem();
    // After InstallNoteSubsystem the account template's seeds include one named note-presets.
    const auto& seeds = CSchema::TemplateSeeds(CSchema::Account);
    EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(),
                            [](const CSchema::SeedStruct& s) { return s.name == "note-presets"; }));
}
} // namespace
