/*
 * Exercises the note catalogue against a real database through the fixture's Notes(host) views,
 * each of which reads and writes the same tables as a given workstation host. Each test builds
 * notes with AddNote and Doc, may give a host its own localised copy through Localise, then drives
 * the save, import, catalogue and part-list flows. It checks what they return and the CN_NoteBase,
 * CN_NotePartField and common-list rows they leave behind. Prompt answers are queued in advance on
 * m_prompt and the shown texts are read back, so the queued answers must come in the order the
 * flow asks its questions.
 */
#include "NoteFixture.h"

#include "note/NoteCatalogFlow.h"
#include "note/NoteComInfo.h"
#include "note/NoteSaveFlow.h"
#include "note/NoteScratch.h"
#include "widgets/WaitWindow.h"

#include <array>
#include <functional>

namespace {
// Bill id in the braced 38-character GUID form; the other tests derive their notes' ids from the
// same form with a different first group.
const QString kId = "{11111111-2222-3333-4444-555555555555}";

// Turns a rectangle into an array so EXPECT_EQ can compare it field by field and print both sides
// when they differ.
std::array<int, 4> R(const BillRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

class NoteCatalogueDbTest : public NoteFixture {
protected:
    // Adds HOST's localised copy of the note holding DOC.
    void Localise(const QString& noteId, const QString& host, const CBillDocument& doc) {
        CNoteInfo notes = Notes(host);
        // Goes through the host's own view, so the copy is recorded under that host's name; the
        // document is first written to local.che and enabled from that file.
        ASSERT_TRUE(CNoteSaveFlow(notes).EnableLocal(noteId, doc.billName, Write(doc, "local.che")));
    }
};

// Reading with true takes the caller's localised copy when its host has one and the shared row
// otherwise; reading with false takes the shared row even for host a. Only host a has a copy, with
// width 1234, so of the four reads only a's first sees 1234 and the rest see the shared 2100.
TEST_F(NoteCatalogueDbTest, LocalisedCopyIsReadOnlyByItsOwnHost) {
    const QString id = AddNote(Doc(kId));
    CBillDocument local = Doc(kId);
    local.width = 1234;
    Localise(id, "a", local);
    EXPECT_TRUE(Notes().HasLocalCopies(id));

    EXPECT_EQ(Parse(Notes("a").ReadNoteTemplate(id, true)).width, 1234);
    EXPECT_EQ(Parse(Notes("b").ReadNoteTemplate(id, true)).width, 2100);
    EXPECT_EQ(Parse(Notes("a").ReadNoteTemplate(id, false)).width, 2100);
    EXPECT_EQ(Parse(Notes("b").ReadNoteTemplate(id, false)).width, 2100);
    // Host names are trimmed and lower-cased on both sides.
    EXPECT_EQ(Parse(Notes("  A ").ReadNoteTemplate(id, true)).width, 1234);
    EXPECT_EQ(Notes().GetNoteRowForHost(id, " A"), Notes().GetNoteRowForHost(id, "a"));
    EXPECT_NE(Notes().GetNoteRowForHost(id, "a"), Notes().GetNoteRowForHost(id, "b"));
    // Only shared rows are listed; an unknown note reads as nothing.
    EXPECT_EQ(Notes().NotesOfLevel(0).size(), 1);
    EXPECT_TRUE(Notes().ReadNoteTemplate("{nope}", true).isEmpty());

    CNoteInfo a = Notes("a");
    CNoteSaveFlow flow(a);
    EXPECT_TRUE(flow.IsLocalized(id));
    // Dropping host a's copy leaves no host with one and is confirmed in a prompt.
    ASSERT_TRUE(flow.DisableLocal(id, m_home.filePath("work.che")));
    EXPECT_TRUE(m_prompt.Saw("已停用!"));
    EXPECT_FALSE(Notes().HasLocalCopies(id));

    // A workstation without a host name is written and looked up under one spelling.
    for (const char* host : {"", "UnknowHost", " unknowhost "})
        EXPECT_EQ(CNoteInfo::NormalizeHost(host), "UnknowHost") << host;
    // The copy made under the normalised spelling is stored once under exactly that spelling and
    // read back by a view opened with it.
    Localise(id, "UnknowHost", local);
    EXPECT_EQ(
        Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteID=? AND HostName='UnknowHost'", {id}),
        1);
    EXPECT_EQ(Parse(Notes("UnknowHost").ReadNoteTemplate(id, true)).width, 1234);
}

// Host a's and host b's copies start with different payee rectangles, so the checks below can tell
// whose rectangle each copy kept.
TEST_F(NoteCatalogueDbTest, SaveReachesEveryCopyKeepingEachCopysRectangles) {
    const QString id = AddNote(Doc(kId));
    for (const QString host : {"a", "b"}) {
        CBillDocument d = Doc(kId);
        d.SetPartRect(d.FindPartByName("收款人"),
                      host == "a" ? BillRect{0, 0, 400, 100} : BillRect{5, 5, 405, 105});
        Localise(id, host, d);
    }
    // Host "a" edits its copy: moves the payee and adds a part.
    CFormex editor;
    editor.SetDocument(Parse(Notes("a").ReadNoteTemplate(id, true)));
    editor.SetPartRect(editor.FindPartByName("收款人"), 0, 700, 700, 900, 800);
    const int added = editor.AddPart(1, 300, 300, 600, 400);
    editor.SetPartName(added, "用途");
    CNoteInfo a = Notes("a");
    // Host a saves, so its copy is the one that takes the editor's rectangles.
    ASSERT_TRUE(CNoteSaveFlow(a).Save(editor, m_home.filePath("work.che")));

    // The payee moves to 700,700,900,800 only in a's copy, while b keeps 5,5,405,105 and the
    // shared row keeps 100,100,500,200; the newly added part lands at 300,300,600,400 in all
    // three.
    const CBillDocument onA = Parse(Notes("a").ReadNoteTemplate(id, true));
    const CBillDocument onB = Parse(Notes("b").ReadNoteTemplate(id, true));
    const CBillDocument shared = Parse(Notes("c").ReadNoteTemplate(id, true));
    EXPECT_EQ(R(RectOf(onA, "收款人")), R({700, 700, 900, 800}));
    EXPECT_EQ(R(RectOf(onB, "收款人")), R({5, 5, 405, 105}));
    EXPECT_EQ(R(RectOf(shared, "收款人")), R({100, 100, 500, 200}));
    for (const CBillDocument* d : {&onA, &onB, &shared})
        EXPECT_EQ(R(RectOf(*d, "用途")), R({300, 300, 600, 400}));
    // The shared row plus the copies of a and b make three rows, each stamped with the same
    // last-update name.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteID=? AND LastUpdateName=?",
                               {id, "出纳"}),
              3);
    // The scratch save copy is gone once the save has succeeded.
    EXPECT_FALSE(QFile::exists(NoteScratch::Path(NoteScratch::kSaveCopy)));
}

// A part with only some of its sub-table properties set is refused before anything is written.
// With name and column set and the row number missing, the save fails with one message naming the
// part, and the shared template stays byte for byte as it was. Setting the row number lets the
// same editor save.
TEST_F(NoteCatalogueDbTest, IncompleteSubTablePropertiesSaveNothing) {
    const QString id = AddNote(Doc(kId));
    const QByteArray before = Notes().ReadNoteTemplate(id, false);
    CFormex editor;
    editor.SetDocument(Parse(before));
    const int part = editor.FindPartByName("收款人");
    editor.SetPartProperty(part, "subTableName", "明细");
    editor.SetPartProperty(part, "subTableColName", "摘要");
    CNoteInfo notes = Notes();
    EXPECT_FALSE(CNoteSaveFlow(notes).Save(editor, m_home.filePath("work.che")));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"部件“收款人”的主子表属性没有填写完整"});
    EXPECT_EQ(Notes().ReadNoteTemplate(id, false), before);
    editor.SetPartProperty(part, "subTableRowNum", 1);
    EXPECT_TRUE(CNoteSaveFlow(notes).Save(editor, m_home.filePath("work.che")));
}

// When the imported file's bill id already exists, the flow asks one question. Cancel imports
// nothing and returns an empty id. Yes stores the file as a new note with a fresh 38-character id,
// written into its bill id too. No overwrites the existing note in place.
TEST_F(NoteCatalogueDbTest, ImportOfAKnownBillIdAsksYesNoCancel) {
    const int level = Notes().AddLevel("支票", 0);
    const QString id = AddNote(Doc(kId), level, "我的支票");
    Localise(id, "a", Doc(kId));
    CBillDocument changed = Doc(kId);
    changed.width = 1500;
    CNoteInfo notes = Notes();
    CNoteImportFlow flow(notes, 0);
    NoteImportStruct item;
    item.path = Write(changed, "changed.ch6");

    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_TRUE(flow.Import(item).isEmpty());
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    const QString second = flow.Import(item);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(second, id);
    EXPECT_EQ(second.size(), 38);
    EXPECT_EQ(Parse(Notes().ReadNoteTemplate(second, false)).billId, second);
    EXPECT_EQ(Parse(Notes().ReadNoteTemplate(id, false)).width, 2100);

    // Overwriting reaches both the shared row and host a's copy, keeps the note's name and folder,
    // and adds no shared row; the two shared rows counted are the original and the one Yes made.
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(flow.Import(item), id);
    EXPECT_EQ(Parse(Notes("ws").ReadNoteTemplate(id, true)).width, 1500);
    EXPECT_EQ(Parse(Notes("a").ReadNoteTemplate(id, true)).width, 1500);
    CNoteInfo::NoteStruct note;
    ASSERT_EQ(Notes().GetNote(id, note), 0);
    EXPECT_EQ(note.noteName, "我的支票");
    EXPECT_EQ(note.levelId, level);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE IsIndividual=0"), 2);
}

TEST_F(NoteCatalogueDbTest, ImportFileChecksAndTypeProposal) {
    CFormex f;
    const struct {
        QString path;
        QString message;
    } refused[] = {
        {"", "请选择要导入的票据文件。"},
        {m_home.filePath("missing.che"), "找不到该文件。请确认路径和文件名是否正确。"},
        {Write(Doc(kId), "wrong.txt"), "程序无法读取该文件。\n无效的模板文件或不支持文件的格式。"}};
    // An empty path, a missing file and a file with the wrong extension are each refused with
    // exactly one message.
    for (const auto& c : refused) {
        m_prompt.Clear();
        EXPECT_FALSE(CNoteImportFlow::CheckFile(c.path, f));
        EXPECT_EQ(m_prompt.Messages(), QStringList{c.message});
    }
    QFile bad(m_home.filePath("bad.che"));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a template");
    bad.close();
    // A .che file whose content is not a template is refused too, while the shipped sample is
    // accepted.
    EXPECT_FALSE(CNoteImportFlow::CheckFile(bad.fileName(), f));
    EXPECT_TRUE(
        CNoteImportFlow::CheckFile(QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"), f));

    // Each bill name maps to a proposed type name, and ProposedTypeID returns the positive ID of
    // the CN_NoteType row with that name, so every proposed name must exist in the type table.
    const QList<QPair<QString, QString>> proposals = {
        {"现金支票", "现金支票"},     {"转帐支票", "转账支票"},   {"支票", "转账支票"},
        {"工行进帐单", "银行进账单"}, {"建行电汇单", "电汇凭证"}, {"信汇凭证", "信汇凭证"},
        {"现金支票二", "其它票据"}};
    CNoteInfo notes = Notes();
    CNoteImportFlow flow(notes, 0);
    for (const auto& [bill, type] : proposals) {
        EXPECT_EQ(CNoteImportFlow::ProposedTypeName(bill), type) << bill.toStdString();
        EXPECT_EQ(flow.ProposedTypeID(bill),
                  Conn().QueryLong("SELECT ID FROM CN_NoteType WHERE TypeName=?", {type}));
        EXPECT_GT(flow.ProposedTypeID(bill), 0);
    }
}

// A wait window whose "取消" is pressed once the given number of files went in.
class CancellingWait : public IWaitWindow {
public:
    explicit CancellingWait(int after) : m_after(after) {}
    // Every Begin and Progress text in call order; Begin's text carries a trailing * when the wait
    // can be cancelled.
    QStringList steps;
    void Begin(const QString& text, int, bool cancellable) override {
        steps << text + (cancellable ? "*" : "");
    }
    void Progress(int done, const QString& text) override {
        steps << text;
        m_done = done;
    }
    // Turns true as soon as Progress has reported m_after files done; with zero it is true before
    // any progress.
    bool Cancelled() const override { return m_done >= m_after; }
    void End() override {}

private:
    int m_after;
    int m_done = 0;
};

// With cancellation after one file, only the first of three identical items is imported and a
// single row is added. The result still has one slot per item, empty for the skipped ones, so ids
// line up with the inputs.
TEST_F(NoteCatalogueDbTest, BatchImportShowsItsFilesAndStopsWhenCancelled) {
    NoteImportStruct item;
    item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
    CancellingWait wait(1);
    // Reset to null right after the batch because it points at this local object.
    SetWaitWindow(&wait);
    CNoteInfo notes = Notes();
    const int before = Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase");
    const QStringList ids = CNoteImportFlow(notes, 0).BatchImport({item, item, item});
    SetWaitWindow(nullptr);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_FALSE(ids[0].isEmpty());
    EXPECT_TRUE(ids[1].isEmpty());
    EXPECT_TRUE(ids[2].isEmpty());
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase"), before + 1);
    // The first step is the batch caption marked cancellable, the second the first item's file
    // name.
    EXPECT_EQ(wait.steps.value(0), "正在导入票据，请稍候……*");
    EXPECT_EQ(wait.steps.value(1), "transfer-cheque.che");
}

TEST_F(NoteCatalogueDbTest, BatchImportKeepsOneSharedRowPerNoteId) {
    const QString path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
    CNoteInfo notes = Notes();
    CNoteImportFlow flow(notes, 0);
    NoteImportStruct item;
    item.path = path;
    item.addCommon = true;
    // The same file twice in one batch gives two different ids, each with exactly one row, and
    // with addCommon both land in user 0's common list.
    const QStringList ids = flow.BatchImport({item, item});
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(ids[0].isEmpty());
    EXPECT_FALSE(ids[1].isEmpty());
    EXPECT_NE(ids[0], ids[1]);
    for (const QString& id : ids)
        EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteID=?", {id}), 1);
    EXPECT_EQ(CNoteComInfo(&Conn()).Count(0), 2);
    // The cheque's well-known parts are bound to data fields.
    EXPECT_GT(
        Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePartField WHERE NoteID=? AND FldName='Date'", {ids[0]}),
        0);

    const QString out = m_home.filePath("out.ch6");
    // Export writes the template as ReadNoteTemplate(id, true) returns it for this view, byte for
    // byte.
    EXPECT_TRUE(flow.Export(ids[0], out));
    EXPECT_TRUE(m_prompt.Saw("导出完成。"));
    QByteArray exported;
    ASSERT_TRUE(NoteScratch::Read(out, exported));
    EXPECT_EQ(exported, Notes().ReadNoteTemplate(ids[0], true));
}

TEST_F(NoteCatalogueDbTest, EmptyingAFolderRemovesEverythingBelowIt) {
    CNoteInfo notes = Notes();
    // 顶/中/底 form a chain under the root and 别处 is a root sibling. Users 7 and 8 each list a note
    // from the chain first and the later-moved note second, so it sits at position 2 before the
    // emptying.
    const int top = notes.AddLevel("顶", 0);
    const int mid = notes.AddLevel("中", top);
    const int low = notes.AddLevel("底", mid);
    const int other = notes.AddLevel("别处", 0);
    const QString inTop = AddNote(Doc(kId), top);
    const QString inLow = AddNote(Doc("{AAAAAAAA-2222-3333-4444-555555555555}"), low);
    const QString moved = AddNote(Doc("{BBBBBBBB-2222-3333-4444-555555555555}"), top);
    Localise(moved, "a", Doc("{BBBBBBBB-2222-3333-4444-555555555555}"));
    CNoteComInfo(&Conn()).Append(7, inLow, "底票", 0, 0);
    CNoteComInfo(&Conn()).Append(7, moved, "别处票", 0, 0);
    CNoteComInfo(&Conn()).Append(8, inTop, "顶票", 0, 0);
    CNoteComInfo(&Conn()).Append(8, moved, "别处票", 0, 0);
    // Moving a note takes its localised copy along, so emptying its old folder leaves it whole.
    CNoteCatalogFlow flow(notes, 0);
    ASSERT_TRUE(flow.MoveNote(moved, other));
    EXPECT_EQ(notes.LevelPath(low), "顶/中/底");

    // Cancel at the confirmation leaves the folder untouched; Ok then removes every note and
    // subfolder below top but keeps top itself.
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(flow.EmptyFolder(top));
    EXPECT_TRUE(notes.NoteExists(inTop));
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(flow.EmptyFolder(top));
    EXPECT_TRUE(m_prompt.Saw("确实要清空票夹 \"顶\" 内的全部内容吗?"));
    EXPECT_TRUE(m_prompt.Saw("已经清空票夹内的全部内容。"));
    EXPECT_FALSE(notes.NoteExists(inTop));
    EXPECT_FALSE(notes.NoteExists(inLow));
    EXPECT_EQ(notes.LevelName(top), "顶");
    EXPECT_FALSE(notes.HasChildLevels(top));
    EXPECT_TRUE(notes.LevelName(low).isEmpty());
    // The entries of the removed notes are gone from every user's list and the rest close up.
    for (const int user : {7, 8}) {
        const auto left = CNoteComInfo(&Conn()).List(user);
        ASSERT_EQ(left.size(), 1) << user;
        EXPECT_EQ(left.first().noteId, moved);
        // moved was second in both lists and becomes first once the earlier entry goes.
        EXPECT_EQ(left.first().posIndex, 1) << user;
    }
    // Both the shared row and host a's copy of the moved note survive, since the move took them to
    // 别处.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteID=?", {moved}), 2);

    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // Deleting the folder removes the moved note and with it the last common entry of each user.
    ASSERT_TRUE(flow.DeleteFolder(other));
    EXPECT_TRUE(m_prompt.Saw("删除成功!"));
    EXPECT_FALSE(notes.NoteExists(moved));
    EXPECT_EQ(CNoteComInfo(&Conn()).Count(7) + CNoteComInfo(&Conn()).Count(8), 0);
}

TEST_F(NoteCatalogueDbTest, FolderAndNoteNamesAndSearch) {
    CNoteInfo notes = Notes();
    CNoteCatalogFlow flow(notes, 0);
    const int bank = flow.NewFolder(0, "银行");
    const int sub = flow.NewFolder(bank, "工行");
    ASSERT_GT(sub, 0);
    // Folder names must be unique among siblings and not blank: a second 银行 at the root and a
    // blank name return 0, and renaming 建行 to its sibling's name fails; the three messages come in
    // that order.
    EXPECT_EQ(flow.NewFolder(0, "银行"), 0);
    EXPECT_EQ(flow.NewFolder(bank, " "), 0);
    const int other = flow.NewFolder(bank, "建行");
    EXPECT_FALSE(flow.RenameFolder(other, "工行"));
    EXPECT_TRUE(flow.RenameFolder(other, "建设银行"));
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"指定的票夹名称与现有票夹重名。请指定另一票夹名称。",
                           "票夹名称不能为空。请指定票夹名称。",
                           "无法重命名该票夹：指定的票夹与现有票夹重名。请指定另一票夹名称。"}));
    EXPECT_FALSE(flow.MoveFolder(bank, sub)); // never below itself
    // A move keeps names unique among the new siblings.
    const int twin = flow.NewFolder(sub, "建设银行");
    ASSERT_GT(twin, 0);
    m_prompt.Clear();
    // twin under sub bears the same name as 建设银行 under bank, so the move is refused and twin keeps
    // sub as its parent.
    EXPECT_FALSE(flow.MoveFolder(twin, bank));
    EXPECT_EQ(notes.ParentLevel(twin), sub);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"无法移动该票夹：目标票夹中已有同名票夹。请先重命名。"});

    const QString a = AddNote(Doc(kId), sub, "工行支票");
    const QString b = AddNote(Doc("{AAAAAAAA-2222-3333-4444-555555555555}"), sub, "工行电汇");
    AddNote(Doc("{CCCCCCCC-2222-3333-4444-555555555555}"), 0, "外面的支票");
    m_prompt.Clear();
    // Note names are unique per folder as well, both on rename and on move.
    EXPECT_FALSE(flow.RenameNote(b, "工行支票"));
    EXPECT_EQ(m_prompt.Messages(),
              QStringList{"无法重命名该票据：指定的票据与现有票据重名。请指定另一票据名称。"});
    const QString outside = AddNote(Doc("{DDDDDDDD-2222-3333-4444-555555555555}"), 0, "工行电汇");
    EXPECT_FALSE(flow.MoveNote(outside, sub));
    EXPECT_EQ(notes.NoteLevelID(outside), 0);
    EXPECT_EQ(m_prompt.Messages().last(), "无法移动该票据：目标票夹中已有同名票据。请先重命名。");
    // bank holds no note named 工行电汇, so this move succeeds.
    ASSERT_TRUE(flow.MoveNote(outside, bank));
    Localise(a, "a", Doc(kId));
    // Renaming a note with a localised copy renames both of its rows.
    ASSERT_TRUE(flow.RenameNote(a, "工行转账支票"));
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteName='工行转账支票'"), 2);

    // A search from a folder covers its subfolders, so from bank it finds the note in sub but not
    // the root's 外面的支票; from 0 it covers the whole tree and finds both.
    QStringList found;
    for (const auto& n : notes.SearchNotes(bank, "支票"))
        found << n.noteName;
    EXPECT_EQ(found, QStringList{"工行转账支票"});
    EXPECT_EQ(notes.SearchNotes(0, "支票").size(), 2);
    // Letter case is ignored on both engines, and "%" and "_" are matched as typed.
    AddNote(Doc("{EEEEEEEE-2222-3333-4444-555555555555}"), 0, "Bank_A 100%");
    AddNote(Doc("{FFFFFFFF-2222-3333-4444-555555555555}"), 0, "BankXA 1000");
    // bank_a matches only Bank_A 100% because _ is literal, so BankXA does not qualify; 100%
    // likewise misses BankXA 1000; BANK matches both regardless of case.
    const struct {
        const char* text;
        int found;
    } cases[] = {{"bank_a", 1}, {"BANK", 2}, {"100%", 1}, {"_", 1}, {"%", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(notes.SearchNotes(0, QString::fromUtf8(c.text)).size(), c.found) << c.text;
    QStringList folders;
    // Lists the folders below the start folder but not the start itself: under bank it finds 工行
    // and both 建设银行, and from the root it adds 银行 for four.
    for (const auto& l : notes.SearchFolders(bank, "行"))
        folders << l.levelName;
    folders.sort();
    EXPECT_EQ(folders, QStringList({"工行", "建设银行", "建设银行"}));
    EXPECT_EQ(notes.SearchFolders(0, "行").size(), 4);
}

TEST_F(NoteCatalogueDbTest, DeletingANoteRenumbersTheUsersFrequentList) {
    QStringList ids;
    for (int i = 0; i < 4; ++i)
        ids << AddNote(Doc(QString("{0000000%1-2222-3333-4444-555555555555}").arg(i)), 0,
                       QString("票%1").arg(i));
    // User 5 lists all four notes at positions 1 to 4, user 6 lists ids[1] and ids[3] at 1 and 2,
    // and ids[0] is related to ids[1].
    CNoteComInfo common(&Conn());
    for (int i = 0; i < 4; ++i)
        common.Append(5, ids[i], QString("常%1").arg(i), 0, 0);
    common.Append(6, ids[1], "别人的", 0, 0);
    common.Append(6, ids[3], "别人的3", 0, 0);
    Conn().Execute("INSERT INTO CN_NNRelate (SrcNoteID, DestNoteID) VALUES (?, ?)", {ids[0], ids[1]});

    CNoteInfo notes = Notes();
    CNoteCatalogFlow flow(notes, 5);
    // Because ids[1] is the target of a relation, the confirmation warns about it, and the delete
    // removes the relation as well.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(flow.DeleteNote(ids[1]));
    EXPECT_EQ(m_prompt.Entries().first().text,
              "准备删除该票据。\n发现此票据已经被其它票据进行了关联。\n单击 \"确定\" "
              "即可永久删除该票据，并且删除关联的关系。您将无法撤销所作的更改。");
    EXPECT_EQ(m_prompt.Entries().first().caption, "确认票据删除");
    EXPECT_FALSE(notes.NoteExists(ids[1]));
    EXPECT_FALSE(notes.HasRelations(ids[0]));
    // ids[1] at position 2 is removed and the later entries shift up: 常2 from 3 to 2 and 常3 from 4
    // to 3.
    QStringList mine;
    for (const auto& c : common.List(5))
        mine << QString("%1:%2").arg(c.posIndex).arg(c.shortName);
    EXPECT_EQ(mine, QStringList({"1:常0", "2:常2", "3:常3"}));
    // Every user's list closes up, so the next entry appended takes the place after the last.
    ASSERT_EQ(common.List(6).size(), 1);
    // ids[3], formerly second for user 6, is now first, so the next append takes position 2.
    EXPECT_EQ(common.List(6).first().posIndex, 1);
    ASSERT_GT(common.Append(6, ids[0], "再加", 0, 0), 0);
    EXPECT_EQ(common.List(6).last().posIndex, 2);

    m_prompt.Clear();
    // A note without relations gets the plain confirmation, and Cancel keeps it.
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(flow.DeleteNote(ids[2]));
    EXPECT_EQ(m_prompt.Messages(),
              QStringList{"准备删除该票据。\n单击 \"确定\" 即可永久删除该票据。您将无法撤销所作的更改。"});
    EXPECT_TRUE(notes.NoteExists(ids[2]));
}

// The preset flag and the type are written to both the shared row and the localised copy, while
// TempletNotes counts the note once; the command text flips from setting to cancelling after the
// toggle.
TEST_F(NoteCatalogueDbTest, PresetFlagAndTypeChangeEveryCopy) {
    const QString id = AddNote(Doc(kId));
    Localise(id, "a", Doc(kId));
    CNoteInfo notes = Notes();
    CNoteCatalogFlow flow(notes, 0);
    EXPECT_EQ(flow.PresetCommandText(id), "设置预置格式");
    ASSERT_TRUE(flow.TogglePreset(id));
    EXPECT_EQ(m_prompt.Entries().last().caption, "设置预置格式");
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE IsTemplet=1"), 2);
    EXPECT_EQ(notes.TempletNotes().size(), 1);
    EXPECT_EQ(flow.PresetCommandText(id), "取消预置格式");
    ASSERT_TRUE(flow.SetNoteType(id, 3));
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteBase WHERE NoteTypeID=3"), 2);
}

TEST_F(NoteCatalogueDbTest, PartListCaptionsAndDataTypes) {
    CBillDocument d;
    d.billId = kId;
    d.billName = "测试";
    // Seventeen parts are added, the last a sub-table part, yet the list checked below holds
    // thirteen entries, so some part types are not listed.
    const QList<QPair<int, QVariantMap>> parts = {{0, {}},
                                                  {1, {{"inputMode", 0}}},
                                                  {1, {{"inputMode", 1}}},
                                                  {1, {{"inputMode", 2}}},
                                                  {1, {{"inputMode", 3}}},
                                                  {2, {}},
                                                  {3, {}},
                                                  {4, {}},
                                                  {5, {}},
                                                  {6, {}},
                                                  {7, {}},
                                                  {8, {}},
                                                  {10, {}},
                                                  {11, {}},
                                                  {11, {{"boxType", 1}}},
                                                  {12, {}}};
    for (const auto& [type, props] : parts) {
        const int id = d.AddPart(type, {0, 0, 100, 100});
        for (auto it = props.begin(); it != props.end(); ++it)
            d.Part(id)->SetValue(it.key(), it.value());
    }
    const int sub = d.AddPart(1, {0, 0, 100, 100}, "明细1");
    d.Part(sub)->SetValue("subTableName", "明细");
    d.Part(sub)->SetValue("subTableColName", "摘要");
    d.Part(sub)->SetValue("subTableRowNum", 1);
    const QString id = AddNote(d);
    QList<CNoteInfo::NotePartInfoStruct> list;
    ASSERT_EQ(Notes().GetNotePartList(id, list), 0);
    QStringList seen;
    for (const auto& p : list)
        seen << QString("%1/%2").arg(p.typeCaption).arg(p.dataType);
    // Each entry is the part's type caption and data type; the last entry also carries the
    // sub-table name, column and row number.
    EXPECT_EQ(seen,
              QStringList({"编辑框/0", "编辑框/4", "编辑框/3", "编辑框/0", "下拉框/0", "日期/2", "金额明细/4",
                           "条形码/0", "密码/0", "间隔框/4", "间隔框/0", "检查框/0", "编辑框/0"}));
    EXPECT_EQ(list.last().subTableName, "明细");
    EXPECT_EQ(list.last().subTableColName, "摘要");
    EXPECT_EQ(list.last().subTableRowNum, 1);
    // An unknown note returns 1 and clears the list, even though it still held the previous call's
    // entries.
    EXPECT_EQ(Notes().GetNotePartList("{none}", list), 1);
    EXPECT_TRUE(list.isEmpty());
}
} // namespace

namespace {
// A user without rights: every guarded command shows its refusal and changes nothing.
TEST_F(NoteCatalogueDbTest, RefusedRightsShowTheirMessages) {
    const QString id = AddNote(Doc(kId));
    CNoteInfo notes = Notes();
    const int level = notes.AddLevel("票夹", 0);
    // The flow's user and the application's current user are both 42.
    CAppState::Instance().currentUserID = 42;
    CNoteCatalogFlow flow(notes, 42);
    // The first five entries are static checks, since only a static member converts to a
    // no-argument std::function, so the user is not passed to them.
    const QList<QPair<std::function<bool()>, QString>> cases = {
        {&CNoteCatalogFlow::MayCreate, "您没有新建的权限。"},
        {&CNoteCatalogFlow::MayImport, "您没有导入的权限。"},
        {&CNoteCatalogFlow::MayBatchImport, "您没有批量导入的权限。"},
        {&CNoteCatalogFlow::MayManageTypes, "您没有管理票据类型的权限。"},
        {&CNoteCatalogFlow::MayManageCommon, "您没有管理常用票据的权限。"},
        {[&] { return flow.DeleteNote(id); }, "您没有删除票据的权限。"},
        {[&] { return flow.EmptyFolder(level); }, "您没有删除票据的权限。"},
        {[&] { return flow.DeleteFolder(level); }, "您没有删除票据的权限。"},
        {[&] { return flow.SetNoteType(id, 1); }, "您没有修改票据的权限。"},
        {[&] { return flow.RenameNote(id, "新名"); }, "您没有修改票据的权限。"},
    };
    for (const auto& [command, message] : cases) {
        m_prompt.Clear();
        // Each command must return false and leave exactly one refusal message.
        EXPECT_FALSE(command());
        EXPECT_EQ(m_prompt.Messages(), QStringList{message});
    }
    // The shared current user is reset to 0 before the checks that follow; those checks show that
    // no refused command changed the note, the folder or the type.
    CAppState::Instance().currentUserID = 0;
    EXPECT_TRUE(notes.NoteExists(id));
    EXPECT_EQ(notes.LevelName(level), "票夹");
    EXPECT_EQ(notes.NoteTypeID(id), 0);
}
} // namespace
