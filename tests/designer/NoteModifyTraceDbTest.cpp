/*
 * Tests CNoteModifyTraceInfo, which compares the control with the state recorded by SetSaved. On
 * Save it stores the template and carries part renames, deletions and additions into every row
 * keyed by part name. SetUp stores a four-part note and gives users 3 and 4 part columns, with
 * user 3's 收款人 widened to 250. It adds a print record, field bindings and relations both ways with
 * another note, then writes the template to a working file, loads it into m_formex and records it
 * as saved. Each test changes m_formex, calls Save and reads back the trace lines, columns and
 * rows.
 */
#include "../note/NoteFixture.h"

#include "app/Log.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteModifyTraceInfo.h"
#include "note/NotePartNameListeners.h"
#include "note/NotePartProInfo.h"
#include "note/NoteSaveFlow.h"
#include "print/PrintInstall.h"
#include "register/NoteRelateExtListener.h"

#include <QFile>
#include <functional>

namespace {
const QString kId = "{21212121-2121-2121-2121-212121212121}";
// A second note id used only as the far side of relations and as the owner of rows that must not
// move.
const QString kOther = "{21212121-0000-0000-0000-000000000000}";

// A note opened in the designer: its template in a working file and a control, the trace taken at opening.
// Two users have print-record columns; the note has print records, a field binding and relations.
class NoteModifyTraceDbTest : public NoteFixture {
protected:
    void SetUp() override {
        NoteFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CBillDocument d;
        d.billId = kId;
        d.billName = "转账支票";
        d.AddPart(0, {0, 0, 100, 50}, "标题");
        d.AddPart(1, {100, 100, 500, 200}, "收款人");
        // 金额 differs from the other edit boxes by its input mode.
        d.Part(d.AddPart(1, {100, 300, 500, 400}, "金额"))->SetValue("inputMode", 1);
        d.AddPart(1, {100, 500, 500, 600}, "用途");
        m_note = AddNote(d);
        ASSERT_EQ(m_note, kId);

        CNotePartProInfo props(&Conn());
        // Region 1 part columns for both users.
        for (int user : {3, 4})
            ASSERT_TRUE(props.InitNotePartProps(m_note, 1, user));
        ASSERT_TRUE(Conn().Execute("UPDATE CN_NotePartProperty SET ColWidth=250 WHERE UserID=3 AND "
                                   "PartName='收款人'"));
        ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NotePrintInfo (NoteID) VALUES (?)", {m_note}));
        const int info = Conn().QueryLong("SELECT MAX(ID) FROM CN_NotePrintInfo");
        ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NotePrintList (InfoID, PartName, DataValue) VALUES "
                                   "(?, '收款人', '甲公司'), (?, '用途', '货款')",
                                   {info, info}));
        // Removes the bindings the import made, so that only the two below exist.
        ASSERT_TRUE(Conn().Execute("DELETE FROM CN_NotePartField")); // the import bound its own
        ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NotePartField (NoteID, PartName, FldName) VALUES "
                                   "(?, '收款人', 'OpUnit'), (?, '用途', 'Summary')",
                                   {m_note, m_note}));
        ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NNRelate (NoteID, PartName, DestNoteID, DestPartName) "
                                   "VALUES (?, '收款人', ?, '户名'), (?, '户名', ?, '收款人')",
                                   {m_note, kOther, kOther, m_note}));

        m_work = m_home.filePath("work.che");
        CNoteInfo notes = Notes();
        ASSERT_TRUE(notes.WriteTemplateToFile(m_note, true, m_work));
        ASSERT_TRUE(m_formex.LoadFromFile(m_work));
        // The baseline: Save traces every change made after this point.
        m_trace.SetSaved(m_formex);
    }

    int PartId(const QString& name) { return m_formex.FindPartByName(name); }
    bool Save(QStringList* lines) {
        CNoteInfo notes = Notes();
        return m_trace.Save(notes, m_formex, m_work, lines);
    }
    // "user:name@order/width" of every part column of region 1.
    QStringList Columns() {
        QStringList out;
        CNotePartProInfo props(&Conn());
        for (int user : {3, 4})
            for (const auto& c : props.UserColumns(m_note, user, 1))
                if (!c.isBuiltIn)
                    out << QString("%1:%2@%3/%4").arg(user).arg(c.partName).arg(c.colOrder).arg(c.colWidth);
        return out;
    }
    QStringList Texts(const QString& sql) {
        QStringList out;
        CAdoRecordSet rs(&Conn());
        EXPECT_TRUE(rs.Open(sql, {}));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString s;
            rs.GetValue(0, s);
            out << s;
        }
        return out;
    }
    QStringList StoredPartNames() {
        QStringList out;
        CNoteInfo notes = Notes();
        const CBillDocument stored = Parse(notes.ReadNoteTemplate(m_note, true));
        for (const CBillPart& p : stored.Parts())
            out << p.Name();
        return out;
    }

    QString m_note;
    QString m_work;
    CFormex m_formex;
    CNoteModifyTraceInfo m_trace;
};

TEST_F(NoteModifyTraceDbTest, RenameKeepsEveryUsersSettingsAndReachesEveryRowKeyedByName) {
    ASSERT_TRUE(m_formex.SetPartName(PartId("收款人"), "收款单位"));
    QStringList lines;
    ASSERT_TRUE(Save(&lines));
    EXPECT_EQ(lines, QStringList{"改名 收款人 -> 收款单位"});
    // Only the renamed part's rows change name; user 3's width of 250 goes with it, and the orders
    // stay 3 to 5.
    EXPECT_EQ(Columns(), QStringList({"3:收款单位@3/250", "3:金额@4/100", "3:用途@5/100", "4:收款单位@3/100",
                                      "4:金额@4/100", "4:用途@5/100"}));
    EXPECT_EQ(Texts("SELECT PartName FROM CN_NotePrintList ORDER BY ID"), QStringList({"收款单位", "用途"}));
    EXPECT_EQ(Texts("SELECT PartName FROM CN_NotePartField ORDER BY ID"), QStringList({"收款单位", "用途"}));
    // Both directions of the relation follow the rename.
    EXPECT_EQ(Texts("SELECT PartName || '>' || DestPartName FROM CN_NNRelate ORDER BY ID"),
              QStringList({"收款单位>户名", "户名>收款单位"}));
    EXPECT_EQ(StoredPartNames(), QStringList({"标题", "收款单位", "金额", "用途"}));

    QFile log(CLog::ProgramLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The trace line is also written to the program log, after a tab.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("\t改名 收款人 -> 收款单位"));

    // The next save starts from this one: nothing more to trace.
    ASSERT_TRUE(Save(&lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(NoteModifyTraceDbTest, DeletionFirstAdditionLast) {
    ASSERT_TRUE(m_formex.DeletePart(PartId("用途")));
    // The freed name goes to a new part of type 3; the trace must list the deletion before the
    // addition.
    const int added = m_formex.AddPart(3, 100, 700, 500, 800);
    ASSERT_GT(added, 0);
    ASSERT_TRUE(m_formex.SetPartName(added, "用途"));        // a new date part takes the freed name
    // A type-0 part carries no data, so it gets no column.
    const int label = m_formex.AddPart(0, 0, 900, 100, 950); // carries no data: no column
    ASSERT_GT(label, 0);
    QStringList lines;
    ASSERT_TRUE(Save(&lines));
    EXPECT_EQ(lines, QStringList({"删除 用途 ", "添加 用途 "}));
    EXPECT_EQ(Columns(), QStringList({"3:收款人@3/250", "3:金额@4/100", "3:用途@5/100", "4:收款人@3/100",
                                      "4:金额@4/100", "4:用途@5/100"}));
    // The 用途 rows now carry the new part's data type instead of the deleted part's.
    EXPECT_EQ(Conn().QueryLong("SELECT MAX(DataType) FROM CN_NotePartProperty WHERE PartName='用途'"), 2);
    // The deleted part's field binding is removed and not handed to the new part of the same name.
    EXPECT_EQ(Texts("SELECT PartName FROM CN_NotePartField ORDER BY ID"), QStringList{"收款人"});
}

TEST_F(NoteModifyTraceDbTest, SwapGoesThroughATemporaryName) {
    // Swapped through a temporary name "x"; the trace shows only the net result, two renames.
    ASSERT_TRUE(m_formex.SetPartName(PartId("收款人"), "x"));
    ASSERT_TRUE(m_formex.SetPartName(PartId("用途"), "收款人"));
    ASSERT_TRUE(m_formex.SetPartName(PartId("x"), "用途"));
    QStringList lines;
    ASSERT_TRUE(Save(&lines));
    EXPECT_EQ(lines, QStringList({"改名 收款人 -> 用途", "改名 用途 -> 收款人"}));
    EXPECT_EQ(Columns(), QStringList({"3:用途@3/250", "3:金额@4/100", "3:收款人@5/100", "4:用途@3/100",
                                      "4:金额@4/100", "4:收款人@5/100"}));
    // The old 收款人 data now sits under 用途, its new name.
    EXPECT_EQ(Texts("SELECT DataValue FROM CN_NotePrintList WHERE PartName='用途'"), QStringList{"甲公司"});
    EXPECT_EQ(Texts("SELECT FldName FROM CN_NotePartField WHERE PartName='用途'"), QStringList{"OpUnit"});
    // No row is left under a name beginning with "~".
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePartProperty WHERE PartName LIKE '~%'"), 0);
}

// A chain (收款人 takes the name 用途 gives up) in one save, with the print jobs' and both schemes' rows of
// the subsystems that join the listener list: each row moves once and lands on the right part.
TEST_F(NoteModifyTraceDbTest, RenameChainReachesPrintJobsAndSchemes) {
    // Both install calls add tables to the rename listeners: print job rows and relate-ext rows.
    InstallPrintSubsystem();
    AddNoteRelateExtListener();
    // Two jobs, the second for the other note; job + 1 is that other note's job.
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_PrintJobInfo (NoteID) VALUES (?), (?)", {m_note, kOther}));
    const int job = Conn().QueryLong("SELECT MIN(ID) FROM CN_PrintJobInfo");
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_PrintJobList (InfoID, PartName, DataValue) VALUES (?, '收款人', "
                       "'甲公司'), (?, '用途', '货款'), (?, '金额', '12.50'), (?, '用途', '别的票据')",
                       {job, job, job, job + 1}));
    for (int type : {0, 1})
        ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteRelateExt (RelateType, NoteID, PartName, KeyValue) "
                                   "VALUES (?, ?, '收款人', 'Payee'), (?, ?, '用途', 'Summary'), "
                                   "(?, ?, '金额', 'Money'), (?, ?, '用途', 'Other')",
                                   {type, m_note, type, m_note, type, m_note, type, kOther}));

    ASSERT_TRUE(m_formex.SetPartName(PartId("用途"), "附言"));
    ASSERT_TRUE(m_formex.SetPartName(PartId("收款人"), "用途"));
    ASSERT_TRUE(m_formex.DeletePart(PartId("金额")));
    QStringList lines;
    ASSERT_TRUE(Save(&lines)) << Shown();
    // 用途 is renamed away before 收款人 takes its name, so each row moves once. Rows of the other note
    // keep 用途, and the 金额 job row is left as it was.
    EXPECT_EQ(lines, QStringList({"删除 金额 ", "改名 收款人 -> 用途", "改名 用途 -> 附言"}));
    EXPECT_EQ(Texts("SELECT PartName || '=' || DataValue FROM CN_PrintJobList ORDER BY ID"),
              QStringList({"用途=甲公司", "附言=货款", "金额=12.50", "用途=别的票据"}));
    EXPECT_EQ(
        Texts("SELECT RelateType || ':' || PartName || '=' || KeyValue FROM CN_NoteRelateExt ORDER BY ID"),
        QStringList({"0:用途=Payee", "0:附言=Summary", "0:用途=Other", "1:用途=Payee", "1:附言=Summary",
                     "1:用途=Other"}));
}

TEST_F(NoteModifyTraceDbTest, CutAndPasteChangesNothing) {
    CBillEditor editor(&m_formex);
    editor.SetMode(CBillEditor::DesignMode);
    const int before = PartId("收款人");
    m_formex.SetSelection({before});
    // Cut and Paste give the part a new id but the same name; the trace goes by name, so nothing
    // is recorded.
    editor.Cut();
    ASSERT_LE(PartId("收款人"), 0);
    editor.Paste();
    ASSERT_GT(PartId("收款人"), 0);
    ASSERT_NE(PartId("收款人"), before);
    // Pre-filled so the test can see that Save clears the list when there is nothing to trace.
    QStringList lines{"not cleared"};
    ASSERT_TRUE(Save(&lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(Columns(), QStringList({"3:收款人@3/250", "3:金额@4/100", "3:用途@5/100", "4:收款人@3/100",
                                      "4:金额@4/100", "4:用途@5/100"}));
}

TEST_F(NoteModifyTraceDbTest, InputModeAndSubTableChangesReachTheColumns) {
    ASSERT_TRUE(m_formex.SetPartProperty(PartId("用途"), "inputMode", 1));
    ASSERT_TRUE(m_formex.SetPartProperty(PartId("收款人"), "subTableName", "明细"));
    ASSERT_TRUE(m_formex.SetPartProperty(PartId("收款人"), "subTableColName", "户名"));
    ASSERT_TRUE(m_formex.SetPartProperty(PartId("收款人"), "subTableRowNum", 1));
    ASSERT_TRUE(Save(nullptr));
    // The changed input mode reaches every user's 用途 row as a new data type.
    EXPECT_EQ(Conn().QueryLong("SELECT MIN(DataType) FROM CN_NotePartProperty WHERE PartName='用途'"), 4);
    // Sub-table name and column reach both users' rows.
    EXPECT_EQ(Texts("SELECT SubTableName || '/' || SubTableColName FROM CN_NotePartProperty WHERE "
                    "PartName='收款人' ORDER BY UserID"),
              QStringList({"明细/户名", "明细/户名"}));
}

// Sub-table columns joined, emptied, split and added to, one save after another: each user's part columns
// stay numbered without gaps, the parts of one sub-table column under one number, the rest where they were.
TEST_F(NoteModifyTraceDbTest, SubTableColumnsKeepOneNumberEachWithoutGaps) {
    // Sets column, then table, then row for one part, and stops at the first refusal.
    const auto into = [this](const QString& part, const QString& column, int row) {
        // Column first, row last: each step passes the check that no two parts share a cell.
        return m_formex.SetPartProperty(PartId(part), "subTableColName", column) &&
               m_formex.SetPartProperty(PartId(part), "subTableName", "明细") &&
               m_formex.SetPartProperty(PartId(part), "subTableRowNum", row);
    };
    const struct {
        const char* what;
        std::function<bool()> change;
        QStringList columns; // user 3's part columns, "name@order"; user 4's are the same
    } steps[] = {
        {"two parts into one column",
         [&] { return into("收款人", "户名", 1) && into("用途", "户名", 2); },
         {"收款人@3", "用途@3", "金额@4"}},
        {"the column after it removed",
         [&] { return m_formex.DeletePart(PartId("金额")); },
         {"收款人@3", "用途@3"}},
        {"a part added",
         [&] { return m_formex.SetPartName(m_formex.AddPart(1, 0, 700, 400, 800), "备注"); },
         {"收款人@3", "用途@3", "备注@4"}},
        {"a part moved into a column of its own",
         [&] { return into("用途", "账号", 1); },
         {"收款人@3", "用途@4", "备注@5"}},
        {"a part moved into that column",
         [&] { return into("备注", "账号", 2); },
         {"收款人@3", "用途@4", "备注@4"}},
    };
    // Each step is saved before the next, so every step starts from the previous save's baseline.
    for (const auto& step : steps) {
        ASSERT_TRUE(step.change()) << step.what;
        ASSERT_TRUE(Save(nullptr)) << step.what << Shown();
        QStringList want;
        for (int user : {3, 4})
            for (const QString& c : step.columns)
                want << QString("%1:%2/%3")
                            .arg(user)
                            .arg(c)
                            .arg(user == 3 && c.startsWith("收款人") ? 250 : 100);
        EXPECT_EQ(Columns(), want) << step.what;
        // The built-in columns before them are untouched.
        EXPECT_EQ(Conn().QueryLong("SELECT MAX(ColOrder) FROM CN_NotePartProperty WHERE IsBuiltIn=1"), 2)
            << step.what;
    }
}

TEST_F(NoteModifyTraceDbTest, AFailingTraceLeavesTemplatesAndRowsAsTheyWere) {
    // A localised copy too: a failure must not leave one copy saved and the other not.
    CNoteInfo notes = Notes();
    CNoteSaveFlow flow(notes);
    // Enables a local copy as well, so the failure must leave both copies unsaved.
    ASSERT_TRUE(flow.EnableLocal(m_note, "转账支票", m_work));
    // Without this table, carrying the rename into relations fails partway through the save.
    ASSERT_TRUE(Conn().Execute("DROP TABLE CN_NNRelate"));
    const QStringList columns = Columns();

    ASSERT_TRUE(m_formex.SetPartName(PartId("收款人"), "收款单位"));
    // The failed save leaves the server template, the local copy, the columns and the print rows
    // unchanged.
    EXPECT_FALSE(Save(nullptr));
    EXPECT_EQ(StoredPartNames(), QStringList({"标题", "收款人", "金额", "用途"}));
    EXPECT_EQ(Parse(notes.ReadNoteTemplate(m_note, false)).FindPartByName("收款单位"), 0);
    EXPECT_EQ(Columns(), columns);
    EXPECT_EQ(Texts("SELECT PartName FROM CN_NotePrintList ORDER BY ID"), QStringList({"收款人", "用途"}));

    // Once the fault is gone the same change is traced again: nothing was forgotten.
    ASSERT_TRUE(
        Conn().Execute("CREATE TABLE CN_NNRelate (ID INTEGER, NoteID VARCHAR(38), PartName VARCHAR(255), "
                       "DestNoteID VARCHAR(38), DestPartName VARCHAR(255), Type INTEGER)"));
    QStringList lines;
    // The failed save did not move the baseline, so the same rename is traced again and saved to
    // both copies.
    ASSERT_TRUE(Save(&lines));
    EXPECT_EQ(lines, QStringList{"改名 收款人 -> 收款单位"});
    EXPECT_EQ(StoredPartNames(), QStringList({"标题", "收款单位", "金额", "用途"}));
    EXPECT_GT(Parse(notes.ReadNoteTemplate(m_note, false)).FindPartByName("收款单位"), 0);
}

TEST_F(NoteModifyTraceDbTest, ListenersJoinAndReplaceByTable) {
    // Listeners are global and outlive this test, so counts are taken relative to what is already
    // registered.
    const int before = CNotePartNameListeners::All().size();
    QStringList seen;
    NotePartNameListener extra;
    extra.table = "CN_Test";
    extra.renamed = [&seen](CAdoConnection&, const QString& note, const QString& from, const QString& to) {
        seen << QString("%1 %2>%3").arg(note == kId ? "note" : note, from, to);
        return true;
    };
    CNotePartNameListeners::Add(extra);
    // A second Add with the same table replaces the first, so the count grows by one.
    CNotePartNameListeners::Add(extra); // the same table again replaces, does not double
    EXPECT_EQ(CNotePartNameListeners::All().size(), before + 1);
    ASSERT_TRUE(m_formex.SetPartName(PartId("金额"), "小写金额"));
    // The listener has no deletion handler, so deleting a part calls nothing.
    ASSERT_TRUE(m_formex.DeletePart(PartId("用途"))); // no deletion handler: nothing called
    ASSERT_TRUE(Save(nullptr));
    EXPECT_EQ(seen, QStringList{"note 金额>小写金额"});

    // A listener that returns false makes the whole Save fail.
    extra.renamed = [](CAdoConnection&, const QString&, const QString&, const QString&) { return false; };
    CNotePartNameListeners::Add(extra);
    ASSERT_TRUE(m_formex.SetPartName(PartId("小写金额"), "金额"));
    EXPECT_FALSE(Save(nullptr));
    extra.renamed = [](CAdoConnection&, const QString&, const QString&, const QString&) { return true; };
    CNotePartNameListeners::Add(extra); // leave a harmless listener behind for the other tests
}
} // namespace
