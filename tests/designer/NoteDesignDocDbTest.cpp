/*
 * Tests CNoteDesignDoc, the designer's document for one note template, against a database. The
 * fixture stores a cheque template and opens it. A scripted prompt records every message with its
 * caption and icon, and answers each question from a queue. The tests cover the save question on
 * close, switching a workstation copy on and off, locking, rename and property checks, size and
 * position input in centimetres, background pictures, and delete confirmation. Stored reads the
 * template back from the note store, so each test can see what was actually written.
 */
#include "../note/NoteFixture.h"

#include "note/NoteDesignDoc.h"
#include "note/NoteSaveFlow.h"

namespace {
const QString kId = "{21000000-2121-2121-2121-212121212121}";

// The transfer cheque in the designer: three edit boxes and a label, 22.5 cm wide.
class NoteDesignDocDbTest : public NoteFixture {
protected:
    void SetUp() override {
        NoteFixture::SetUp();
        // NoteFixture's SetUp may fail or skip; the template is only added when it did neither.
        if (HasFatalFailure() || IsSkipped())
            return;
        CBillDocument d;
        d.billId = kId;
        d.billName = "转账支票";
        // Sizes are in units of 100 per centimetre: 2250 is 22.5 cm, and the tests below read 150
        // as 1.5 cm.
        d.width = 2250;
        d.height = 800;
        d.AddPart(1, {100, 100, 500, 200}, "收款人");
        d.AddPart(1, {100, 300, 500, 400}, "金额");
        d.AddPart(1, {100, 500, 500, 600}, "用途");
        d.AddPart(0, {0, 0, 90, 50}, "标题");
        ASSERT_EQ(AddNote(d), kId);
        m_doc = std::make_unique<CNoteDesignDoc>(&Conn());
        m_doc->Notes().SetHostName("ws");
        ASSERT_TRUE(m_doc->Open(kId)) << Shown();
    }
    CFormex& F() { return m_doc->Formex(); }
    int Id(const QString& name) { return F().FindPartByName(name); }
    // Reads the workstation's template, or the shared one when local is false, and returns its
    // bill name.
    QString Stored(bool local = true) {
        CNoteInfo notes = Notes();
        return Parse(notes.ReadNoteTemplate(kId, local)).billName;
    }
    // LastMessage and LastCaption return the newest prompt entry's text and caption, or an empty
    // string when nothing was shown.
    QString LastMessage() const {
        return m_prompt.Entries().isEmpty() ? QString() : m_prompt.Entries().last().text;
    }
    QString LastCaption() const {
        return m_prompt.Entries().isEmpty() ? QString() : m_prompt.Entries().last().caption;
    }
    static BillRect FirstRect(CNoteInfo& notes, bool local) {
        return RectOf(Parse(notes.ReadNoteTemplate(kId, local)), "金额");
    }
    std::unique_ptr<CNoteDesignDoc> m_doc;
};

TEST_F(NoteDesignDocDbTest, OpensTheWorkstationsTemplateUnmodified) {
    // Open works on a file on disk and starts in select mode. An unchanged shared template closes
    // without any question.
    EXPECT_TRUE(QFile::exists(m_doc->WorkingFile()));
    EXPECT_EQ(F().GetToolMode(), CFormex::ToolSelect);
    EXPECT_FALSE(m_doc->IsLocalized());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_GT(Id("金额"), 0);
    EXPECT_TRUE(m_doc->QueryClose()); // nothing to ask
    EXPECT_TRUE(m_prompt.Entries().isEmpty());
}

TEST_F(NoteDesignDocDbTest, CloseQuestionsThreeAnswers) {
    struct Case {
        PromptAnswer answer;
        bool closes;
        const char* stored;
    } cases[] = {{PromptAnswer::Cancel, false, "转账支票"},
                 {PromptAnswer::No, true, "转账支票"},
                 {PromptAnswer::Yes, true, "转账支票(新)"}};
    // Cancel keeps the document open and unsaved, No closes without saving, and Yes saves the new
    // name and clears the modified flag.
    for (const Case& c : cases) {
        m_prompt.Clear();
        m_doc->SetBillName("转账支票(新)");
        m_doc->SetModified(true);
        m_prompt.QueueAnswer(c.answer);
        EXPECT_EQ(m_doc->QueryClose(), c.closes);
        ASSERT_FALSE(m_prompt.Entries().isEmpty());
        // The question quotes the bill name as it stands now, not the stored name.
        EXPECT_EQ(m_prompt.Entries()[0].text, "是否保存对 \"转账支票(新)\" 的修改？");
        EXPECT_EQ(m_prompt.Entries()[0].caption, "票据设计");
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(m_doc->IsModified(), c.answer != PromptAnswer::Yes);
    }
    // The catalogue's name stays the catalogue's.
    EXPECT_EQ(Notes().NoteName(kId), "转账支票");
}

TEST_F(NoteDesignDocDbTest, LocalisationFromTheDesigner) {
    // EnableLocal creates a workstation copy and succeeds only once. After Save, 金额 sits at 150 in
    // that copy while the shared copy stays at 100.
    ASSERT_TRUE(m_doc->EnableLocal());
    EXPECT_TRUE(m_doc->IsLocalized());
    EXPECT_FALSE(m_doc->EnableLocal()); // only while not localised
    ASSERT_TRUE(F().SetPartRect(Id("金额"), 0, 150, 300, 550, 400));
    ASSERT_TRUE(m_doc->Save());
    CNoteInfo notes = Notes();
    EXPECT_EQ(FirstRect(notes, true).left, 150);
    EXPECT_EQ(FirstRect(notes, false).left, 100); // the shared copy keeps its own position

    // Unsaved work: switching off asks the close question first; Cancel keeps the copy and the work.
    m_doc->SetBillName("改过");
    m_doc->SetModified(true);
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_doc->DisableLocal());
    EXPECT_TRUE(m_doc->IsLocalized());
    EXPECT_EQ(F().BillName(), "改过");

    // With the answer No, the unsaved work is dropped, DisableLocal shows its notice, emits
    // Reloaded once, and loads the shared template again.
    m_prompt.QueueAnswer(PromptAnswer::No);
    int reloaded = 0;
    // The counter is connected before DisableLocal runs, so the Reloaded signal it emits is
    // counted.
    QObject::connect(m_doc.get(), &CNoteDesignDoc::Reloaded, [&] { ++reloaded; });
    ASSERT_TRUE(m_doc->DisableLocal());
    EXPECT_TRUE(m_prompt.Saw("已停用!"));
    EXPECT_FALSE(m_doc->IsLocalized());
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(F().BillName(), "转账支票"); // the shared template, unsaved work dropped as answered
    int l = 0, t = 0, r = 0, b = 0;
    F().GetPartRect(Id("金额"), 0, &l, &t, &r, &b);
    EXPECT_EQ(l, 100);
    // A separate CNoteSaveFlow over the same store also sees the template as no longer local.
    EXPECT_FALSE(CNoteSaveFlow(notes).IsLocalized(kId));
}

TEST_F(NoteDesignDocDbTest, LockingFollowsTheViewsState) {
    F().SetSelection({Id("收款人"), Id("金额"), Id("用途")});
    // With several parts selected, ToggleLock sets them all from LockState. That is why 金额,
    // unlocked by hand, still ends unlocked together with the others.
    ASSERT_TRUE(m_doc->ToggleLock());
    for (const char* name : {"收款人", "金额", "用途"})
        EXPECT_TRUE(F().GetPartLocked(Id(name))) << name;
    EXPECT_TRUE(m_doc->LockState());
    // Several with the state locked: all unlocked, even one that was unlocked meanwhile.
    F().SetPartLocked(Id("金额"), false);
    ASSERT_TRUE(m_doc->ToggleLock());
    for (const char* name : {"收款人", "金额", "用途"})
        EXPECT_FALSE(F().GetPartLocked(Id(name))) << name;
    // One part toggles its own lock, and the state flips all the same.
    F().SetSelection({Id("金额")});
    ASSERT_TRUE(m_doc->ToggleLock());
    EXPECT_TRUE(F().GetPartLocked(Id("金额")));
    EXPECT_TRUE(m_doc->LockState());
    F().SetSelection({});
    // With nothing selected, ToggleLock changes nothing and returns false.
    EXPECT_FALSE(m_doc->ToggleLock());
}

TEST_F(NoteDesignDocDbTest, RenameChecksInOrder) {
    // Giving 用途 a sub-table column name gives the third rename check, against sub-table column
    // names, something to match.
    ASSERT_TRUE(F().SetPartProperty(Id("用途"), "subTableColName", "摘要"));
    const struct {
        const char* typed;
        const char* message; // empty: accepted
    } cases[] = {
        {"  ", "必须键入部件名。"},
        {"金额", "指定部件与现有部件重名，请指定另一部件名。"},
        {"摘要", "指定部件与现有部件的子表列名重名，请指定另一部件名。"},
        {"123", "部件名称不能全为数字，请指定另一部件名。"},
        {"金额+1", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"收款(人)", "部件名称不能包含以下字符:\n+ - * / ( )"},
        {"收款_人", ""},
        {"  收款单位 ", ""},
    };
    for (const auto& c : cases) {
        m_prompt.Clear();
        // The first case selects 收款人, and each later case reuses whatever part is selected.
        const int part = F().Selection().isEmpty() ? Id("收款人") : F().Selection()[0];
        F().SetSelection({part});
        const QString before = F().GetPartName(part);
        const bool ok = m_doc->RenamePart(part, QString::fromUtf8(c.typed));
        EXPECT_EQ(ok, QString::fromUtf8(c.message).isEmpty()) << c.typed;
        if (ok) {
            // An accepted name is stored trimmed, and no message is shown.
            EXPECT_EQ(F().GetPartName(part), QString::fromUtf8(c.typed).trimmed());
            EXPECT_TRUE(m_prompt.Entries().isEmpty());
        } else {
            // A refused name keeps the old one and shows an error-icon message under the rename
            // caption. The cases run in the order the checks are made.
            EXPECT_EQ(F().GetPartName(part), before) << c.typed;
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
            EXPECT_EQ(LastCaption(), "重命名");
            EXPECT_EQ(m_prompt.Entries().last().icon, PromptIcon::Error);
        }
    }
}

TEST_F(NoteDesignDocDbTest, SubTableAndMustDifferRefusals) {
    const QList<int> a{Id("收款人")}, b{Id("金额")}, both{Id("收款人"), Id("金额")};
    // A column named like a part.
    EXPECT_FALSE(m_doc->SetProperty(a, "subTableColName", "用途"));
    EXPECT_EQ(LastMessage(), "列号与现有部件名重复！");
    // Two parts on the same cell; no check while the row is still empty.
    for (const auto& parts : {a, b}) {
        ASSERT_TRUE(m_doc->SetProperty(parts, "subTableName", "明细"));
        ASSERT_TRUE(m_doc->SetProperty(parts, "subTableColName", "摘要"));
    }
    ASSERT_TRUE(m_doc->SetProperty(a, "subTableRowNum", 1));
    // Once 收款人 holds row 1, 金额 asking for the same row, and so the same cell, is refused and stays
    // on row 0.
    EXPECT_FALSE(m_doc->SetProperty(b, "subTableRowNum", 1));
    EXPECT_EQ(LastMessage(), "两个控件不能重复");
    EXPECT_EQ(F().GetSubTableRowNum(Id("金额")), 0);
    // Several parts at once are all or none.
    EXPECT_FALSE(m_doc->SetProperty(both, "subTableRowNum", 2));
    // The refused group change leaves 收款人 on row 1.
    EXPECT_EQ(F().GetSubTableRowNum(Id("收款人")), 1);

    m_prompt.Clear();
    ASSERT_TRUE(m_doc->SetProperty(a, "tabOrder", 3));
    // A tab order already used by another part is refused with a message that names the part.
    EXPECT_FALSE(m_doc->SetProperty(b, "tabOrder", 3));
    EXPECT_EQ(LastMessage(), "部件“金额”的TAB顺序不能与其他部件重复");
    EXPECT_TRUE(m_doc->SetProperty(b, "tabOrder", 0));
    EXPECT_TRUE(m_doc->SetProperty(a, "tabOrder", 0)); // 0 is "none" and may repeat
    // Setting both parts to one non-zero order would make them clash with each other, so it is
    // refused.
    EXPECT_FALSE(m_doc->SetProperty(both, "tabOrder", 5));
}

TEST_F(NoteDesignDocDbTest, TemplateDialogsAndPositions) {
    // 22.5 cm shows 22; OK without change makes it 22 cm.
    EXPECT_EQ(CNoteDesignDoc::WholeCentimetres(F().GetBillWidth(0)), "22");
    // ApplyNoteSize takes whole centimetres as text, so "22" and "8" give a width of 2200.
    ASSERT_TRUE(m_doc->ApplyNoteSize(CNoteDesignDoc::WholeCentimetres(F().GetBillWidth(0)), "8"));
    EXPECT_EQ(F().GetBillWidth(0), 2200);
    const struct {
        const char* w;
        const char* message;
    } refusals[] = {{"0", "请输入一个在1和100厘米之间的一个数字"},
                    {"101", "请输入一个在1和100厘米之间的一个数字"},
                    {"宽", "不是有效的度量单位。"}};
    // Widths outside 1 to 100 cm, and text that is not a number, are refused with their own
    // messages, and the width stays 2200.
    for (const auto& r : refusals) {
        EXPECT_FALSE(m_doc->ApplyNoteSize(QString::fromUtf8(r.w), "8"));
        EXPECT_EQ(LastMessage(), QString::fromUtf8(r.message));
        EXPECT_EQ(LastCaption(), "票据设计");
    }
    EXPECT_EQ(F().GetBillWidth(0), 2200);

    // "1.5厘米" to the left: every part 150 tenths further left.
    ASSERT_TRUE(m_doc->ApplyNoteMove("1.5厘米", "0"));
    int l = 0, t = 0, r = 0, b = 0;
    F().GetPartRect(Id("收款人"), 0, &l, &t, &r, &b);
    // 收款人 started at left 100, so a move of 150 to the left gives -50; parts may end up past the
    // left edge.
    EXPECT_EQ(l, -50);
    // Text without a number is refused with a message that ends in an exclamation mark, unlike the
    // one from ApplyNoteSize.
    EXPECT_FALSE(m_doc->ApplyNoteMove("左", "0"));
    EXPECT_EQ(LastMessage(), "不是有效的度量单位！");

    // Position in centimetres, decimal: "2.30" is 230 tenths.
    ASSERT_TRUE(m_doc->SetPosition(Id("收款人"), CNoteDesignDoc::Left, "2.30"));
    ASSERT_TRUE(m_doc->SetPosition(Id("收款人"), CNoteDesignDoc::Width, "5.01"));
    F().GetPartRect(Id("收款人"), 0, &l, &t, &r, &b);
    EXPECT_EQ(l, 230);
    // Width 5.01 is 501 units from the new left of 230, so the right edge is 230 + 501 = 731.
    // Position reads the width back with two decimals.
    EXPECT_EQ(r, 731);
    EXPECT_EQ(m_doc->Position(Id("收款人"), CNoteDesignDoc::Width), "5.01");
    // Zero, negative and non-numeric heights are all refused. The height stays 1.00, the 100 units
    // from top 100 to bottom 200 set in SetUp.
    for (const char* bad : {"0", "-1", "abc"}) {
        EXPECT_FALSE(m_doc->SetPosition(Id("收款人"), CNoteDesignDoc::Height, bad)) << bad;
        EXPECT_EQ(LastMessage(), "不是有效的度量单位！");
    }
    EXPECT_EQ(m_doc->Position(Id("收款人"), CNoteDesignDoc::Height), "1.00");
}

TEST_F(NoteDesignDocDbTest, BackgroundPictureThatCannotBeReadChangesNothing) {
    // The .png file holds plain text, so it cannot be read as a picture. ApplyBackPicture fails
    // and leaves both no picture and the colour set just before.
    const QString bad = m_home.filePath("bad.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    ASSERT_TRUE(m_doc->ApplyBackColor(QColor("#eef6ee")));
    EXPECT_FALSE(m_doc->ApplyBackPicture(bad));
    EXPECT_FALSE(F().HasBackPicture());
    EXPECT_EQ(F().BackColor(), QColor("#eef6ee"));
    EXPECT_EQ(LastCaption(), "票据设计");
}

TEST_F(NoteDesignDocDbTest, DeleteQuestions) {
    EXPECT_FALSE(m_doc->ConfirmDelete()); // nothing selected: nothing asked
    EXPECT_TRUE(m_prompt.Entries().isEmpty());
    F().SetSelection({Id("金额")});
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // With one part selected, the question names that part, and the answer Yes makes ConfirmDelete
    // return true.
    EXPECT_TRUE(m_doc->ConfirmDelete());
    EXPECT_EQ(LastMessage(), "确实要删除部件\"金额\"吗?");
    EXPECT_EQ(LastCaption(), "确认部件删除");
    F().SetSelection({Id("金额"), Id("用途"), Id("标题")});
    m_prompt.QueueAnswer(PromptAnswer::No);
    // With three parts selected, the question gives the count under its own caption, and the
    // answer No makes ConfirmDelete return false.
    EXPECT_FALSE(m_doc->ConfirmDelete());
    EXPECT_EQ(LastMessage(), "确实要删除这3个部件吗?");
    EXPECT_EQ(LastCaption(), "确认删除多个部件");
}
} // namespace
