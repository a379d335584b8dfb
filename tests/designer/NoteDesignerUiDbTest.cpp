/*
 * Drives the note designer window against a database fixture. Each test opens a generated template
 * in a CNoteDesigner and works through its property grid, command actions, view and close path. It
 * then checks the effect on the CFormex control, the undo stack and the stored catalogue. SetUp
 * must run first: it stores a bill with one part of every part type, opens it, and leaves the
 * designer in m_designer. The helpers F, Props and Id reach through that designer, so they only
 * work while it is alive; the tab test hands it to the main frame instead. A last test, on the
 * plain NoteFixture, loads a sample template and grabs screenshots of the designer.
 */
#include "../note/NoteFixture.h"

#include "basedata/BaseClass.h"
#include "billform/BillPropertyTable.h"
#include "billform/BillTypes.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteDesignCommands.h"
#include "note/NoteDesignDoc.h"
#include "note/NoteTestPrint.h"
#include "note/ui/DlgNoteTestPrint.h"
#include "note/ui/NoteDesignPropBar.h"
#include "note/ui/NoteDesignView.h"
#include "note/ui/NoteDesigner.h"
#include "shell/MainFrame.h"
#include "widgets/UiRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Fixed note id that SetUp stores; AddNote must hand back exactly this id, which Open then loads.
const QString kId = "{21000000-0000-0000-0000-00000000d00d}";
using Cmd = CNoteDesignCommands;

class NoteDesignerUiDbTest : public NoteFixture {
protected:
    // One part of every type, named after its type code.
    void SetUp() override {
        // The base fixture may fail or skip, for example without a database; returning early keeps
        // the rest of SetUp off a fixture that is not ready.
        NoteFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CBillDocument d;
        d.billId = kId;
        d.billName = "转账支票";
        // Sizes are in hundredths of a centimetre: with no selection the grid later shows this
        // width of 2250 as "22.50".
        d.width = 2250;
        d.height = 800;
        for (int t = 0; t < PartTypeCount; ++t)
            d.AddPart(t, {100 + t * 100, 100, 180 + t * 100, 180}, QString("p%1").arg(t));
        // p1 carries the user-name system value; the test-print test later expects the current
        // user's name to appear in the printed PDF.
        d.Part(d.FindPartByName("p1"))->SetValue("systemValue", CBillPropertyTable::kSysUserName);
        ASSERT_EQ(AddNote(d), kId);
        m_designer = std::make_unique<CNoteDesigner>(&Conn());
        m_designer->View()->Doc().Notes().SetHostName("ws");
        ASSERT_TRUE(m_designer->Open(kId)) << Shown();
        m_designer->resize(1200, 800);
    }
    // Re-fetched through view and document on every call, so it always reaches the control of the
    // designer currently held in m_designer.
    CFormex& F() { return m_designer->View()->Doc().Formex(); }
    CNoteDesignPropBar* Props() { return m_designer->PropBar(); }
    // Returns whatever FindPartByName returns; the tests below treat 0 or less as "no such part".
    int Id(const QString& name) { return F().FindPartByName(name); }
    std::unique_ptr<CNoteDesigner> m_designer;
};

// The editor each kind of property gets.
const char* EditorClass(int kind) {
    // Maps a property kind to the widget class its grid editor must inherit. Kinds mapped to
    // nullptr are not checked by the caller.
    switch (kind) {
    case BillPropertyDef::Bool:
        return "QCheckBox";
    case BillPropertyDef::Choice:
        return "QComboBox";
    case BillPropertyDef::Color:
        return "QPushButton";
    default:
        return nullptr; // a text line, or a composite
    }
}

// For every part type, selecting that part alone must give exactly five fixed rows (name and the
// four position rows), followed by the table's properties in table order. Bytes-kind properties
// never get a row.
TEST_F(NoteDesignerUiDbTest, EachPartTypesGridFollowsTheTable) {
    for (int t = 0; t < PartTypeCount; ++t) {
        F().SetSelection({Id(QString("p%1").arg(t))});
        QStringList want{"名称", "位置/左边距", "位置/上边距", "位置/宽度", "位置/高度"};
        for (const BillPropertyDef& d : CBillPropertyTable::Properties(t))
            if (d.kind != BillPropertyDef::Bytes)
                want << d.group + "/" + d.caption;
        EXPECT_EQ(Props()->RowPaths(), want) << "type " << t;
        // Every row has an editor of its kind.
        QTreeWidget* tree = Props()->Tree();
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            // Column 1 carries the property key under Qt::UserRole; group header rows carry none
            // and have no editor.
            const QString key = (*it)->data(1, Qt::UserRole).toString();
            if (key.isEmpty())
                continue; // a group
            QWidget* editor = tree->itemWidget(*it, 1);
            ASSERT_NE(editor, nullptr) << key.toStdString();
            const BillPropertyDef* def = CBillPropertyTable::Find(t, key);
            // Find can return null for keys outside the table, such as the position rows; fontSize
            // is also left out of the class check.
            if (def && key != "fontSize" && EditorClass(def->kind)) {
                EXPECT_TRUE(editor->inherits(EditorClass(def->kind))) << key.toStdString() << " type " << t;
            }
        }
    }
    // No selection: the template's rows.
    F().SetSelection({});
    // With nothing selected, the grid switches to the template's own appearance and colour rows.
    EXPECT_EQ(Props()->RowPaths(), QStringList({"外观/名称", "外观/宽度", "外观/高度", "外观/图片",
                                                "颜色/背景类型", "颜色/背景色", "颜色/背景图"}));
    EXPECT_EQ(Props()->RowText("宽度"), "22.50");
    // The part list holds one more entry than there are parts, and with no selection the entry at
    // index 0 is current.
    EXPECT_EQ(Props()->PartList()->currentIndex(), 0);
    EXPECT_EQ(Props()->PartList()->count(), PartTypeCount + 1);
}

// p1 is an edit box and p2 a drop-down list. readOnly is set on p1 only, so the two parts disagree
// and the shared row shows empty.
TEST_F(NoteDesignerUiDbTest, SeveralPartsShareRowsAndChangeInOneStep) {
    // An edit box and a drop-down list: shared rows only, values only where they agree.
    ASSERT_TRUE(F().SetPartProperty(Id("p1"), "readOnly", true));
    F().SetSelection({Id("p1"), Id("p2")});
    const QStringList rows = Props()->RowPaths();
    // The name row disappears as soon as more than one part is selected.
    EXPECT_FALSE(rows.contains("名称"));
    EXPECT_TRUE(rows.contains("杂项/只读"));
    EXPECT_FALSE(rows.contains("格式/小数位数")); // the edit box's alone
    EXPECT_FALSE(rows.contains("杂项/TAB顺序"));  // must differ between parts
    EXPECT_EQ(Props()->RowText("只读"), "");
    // Both tops are 100, so they agree and the value is shown.
    EXPECT_EQ(Props()->RowText("上边距"), "1.00");
    ASSERT_TRUE(Props()->Edit("只读", false));
    EXPECT_FALSE(F().GetPartReadOnly(Id("p1")));
    EXPECT_EQ(Props()->RowText("只读"), "false");
    // After setting both parts to true, one Undo must return both to false, so a grid edit over
    // two parts is a single undo step.
    ASSERT_TRUE(Props()->Edit("只读", true));
    m_designer->View()->Editor()->Undo(); // one step undoes both parts
    EXPECT_FALSE(F().GetPartReadOnly(Id("p1")));
    EXPECT_FALSE(F().GetPartReadOnly(Id("p2")));
    // The document stays modified after the undo, because the earlier edit to false is still
    // applied.
    EXPECT_TRUE(m_designer->View()->Doc().IsModified());

    // A rename refused through the grid keeps the old name.
    F().SetSelection({Id("p1")});
    // Renaming p1 to the existing name p2 is refused, and the refusal text goes through the prompt
    // that m_prompt records.
    EXPECT_FALSE(Props()->Edit("名称", "p2"));
    EXPECT_TRUE(m_prompt.Saw("指定部件与现有部件重名，请指定另一部件名。"));
    EXPECT_EQ(Props()->RowText("名称"), "p1");
    // "2.30" centimetres becomes 230 units, which matches CNoteMeasure's factor of 100 in
    // NoteMeasureTest.
    EXPECT_TRUE(Props()->Edit("宽度", "2.30"));
    int l = 0, t = 0, r = 0, b = 0;
    F().GetPartRect(Id("p1"), 0, &l, &t, &r, &b);
    EXPECT_EQ(r - l, 230);
}

// What the editors of the rows show (not what the rows would compute): a drag updates only the position
// rows, any other change every row, and a window that is not shown catches up when it is shown.
TEST_F(NoteDesignerUiDbTest, ChangesReachTheEditorsShown) {
    // Reads the editor widget itself rather than the row's value: a partially checked box reads
    // "?", and a missing key reads "(no row)".
    const auto shownText = [this](const QString& key) -> QString {
        for (QTreeWidgetItemIterator it(Props()->Tree()); *it; ++it) {
            if ((*it)->data(1, Qt::UserRole).toString() != key)
                continue;
            QWidget* editor = Props()->Tree()->itemWidget(*it, 1);
            if (auto* check = qobject_cast<QCheckBox*>(editor))
                return check->checkState() == Qt::PartiallyChecked ? "?" : check->isChecked() ? "on" : "off";
            if (auto* edit = qobject_cast<QLineEdit*>(editor))
                return edit->text();
        }
        return "(no row)";
    };
    const struct {
        const char* name;
        bool move, readOnly, hideWhileChanging;
        const char* left;
        const char* readOnlyShown;
    } cases[] = {
        {"moved only", true, false, false, "1.50", "off"},
        {"a property only", false, true, false, "1.00", "on"},
        {"moved and a property in one turn", true, true, false, "1.50", "on"},
        {"changed while hidden", true, true, true, "1.50", "on"},
    };
    // The window must be shown, so that hiding and showing the property bar means something.
    m_designer->show();
    for (const auto& c : cases) {
        const QList<int> parts{Id("p1"), Id("p2")};
        // Each case starts from the same state: both parts moved to left 100 with their width
        // kept, and readOnly set to false.
        for (int part : parts) {
            int l = 0, t = 0, r = 0, b = 0;
            F().GetPartRect(part, 0, &l, &t, &r, &b);
            ASSERT_TRUE(F().SetPartRect(part, 0, 100, t, 100 + r - l, b));
            ASSERT_TRUE(F().SetPartProperty(part, "readOnly", false));
        }
        F().SetSelection(parts);
        // Lets the grid's pending updates run before the editors are read.
        QApplication::processEvents();
        ASSERT_EQ(shownText("@pos0"), "1.00") << c.name;
        // Hides the bar before the changes, so that showing it again must bring its editors up to
        // date.
        if (c.hideWhileChanging)
            Props()->hide();
        for (int part : parts) {
            int l = 0, t = 0, r = 0, b = 0;
            F().GetPartRect(part, 0, &l, &t, &r, &b);
            if (c.move) {
                // Left 150 must show as "1.50".
                ASSERT_TRUE(F().SetPartRect(part, 0, 150, t, 150 + r - l, b));
            }
            if (c.readOnly) {
                ASSERT_TRUE(F().SetPartProperty(part, "readOnly", true));
            }
        }
        QApplication::processEvents();
        Props()->show();
        EXPECT_EQ(shownText("@pos0"), c.left) << c.name;
        EXPECT_EQ(shownText("readOnly"), c.readOnlyShown) << c.name;
    }
}

// Each entry of the command table must have an action whose text is the entry's text and whose
// data is its id.
TEST_F(NoteDesignerUiDbTest, CommandsAreTheTablesAndDispatchToTheControl) {
    for (const NoteDesignCommandStruct& c : Cmd::All()) {
        QAction* a = m_designer->Action(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), c.text);
        EXPECT_EQ(a->data().toInt(), c.id);
    }
    // Insert commands set the control's insert type; the same again returns to selection.
    m_designer->Dispatch(Cmd::InsertLine + 3); // 编辑框
    EXPECT_EQ(F().GetInsertType(), 1);
    EXPECT_TRUE(m_designer->Action(Cmd::InsertLine + 3)->isChecked());
    // Dispatching the same insert command again toggles back to -1, meaning no insert type.
    m_designer->Dispatch(Cmd::InsertLine + 3);
    EXPECT_EQ(F().GetInsertType(), -1);
    // The hand tool toggles the same way, between ToolHand and ToolSelect.
    m_designer->Dispatch(Cmd::HandTool);
    EXPECT_EQ(F().GetToolMode(), CFormex::ToolHand);
    m_designer->Dispatch(Cmd::HandTool);
    EXPECT_EQ(F().GetToolMode(), CFormex::ToolSelect);
    // Localisation pair.
    EXPECT_TRUE(m_designer->Action(Cmd::EnableLocal)->isEnabled());
    EXPECT_FALSE(m_designer->Action(Cmd::DisableLocal)->isEnabled());
    // Enabling localisation flips which of the two actions is enabled.
    m_designer->Dispatch(Cmd::EnableLocal);
    EXPECT_FALSE(m_designer->Action(Cmd::EnableLocal)->isEnabled());
    EXPECT_TRUE(m_designer->Action(Cmd::DisableLocal)->isEnabled());
    // Zoom commands.
    m_designer->Dispatch(Cmd::Zoom50);
    EXPECT_DOUBLE_EQ(F().Zoom(), 0.5);
    EXPECT_TRUE(m_designer->Action(Cmd::Zoom50)->isChecked());
    // Lock with three parts: all locked.
    F().SetSelection({Id("p1"), Id("p2"), Id("p3")});
    // Lock acts on all three selected parts, and the single Undo below must unlock all three.
    m_designer->Dispatch(Cmd::Lock);
    for (const char* p : {"p1", "p2", "p3"})
        EXPECT_TRUE(F().GetPartLocked(Id(p))) << p;
    m_designer->View()->Editor()->Undo();
    for (const char* p : {"p1", "p2", "p3"})
        EXPECT_FALSE(F().GetPartLocked(Id(p))) << p;
}

// A drop-down's base-data rows offer the classes, then the show names of the chosen class's fields: what the
// printing window looks the values up by.
TEST_F(NoteDesignerUiDbTest, BaseDataRowsOfferClassesAndTheirFields) {
    // Reads the same catalogue through CBaseClass, so the expected lists follow the database. At
    // least two classes are needed to test switching between them.
    CBaseClass classes(&Conn());
    QStringList classNames;
    for (const BaseClassStruct& c : classes.ListClasses())
        classNames << c.className;
    ASSERT_GE(classNames.size(), 2);
    const int part = Id(QString("p%1").arg(PartDropDown));
    F().SetSelection({part});
    EXPECT_EQ(Props()->RowChoices("基础数据种类"), classNames);
    // The field row stays empty until a class is chosen.
    EXPECT_TRUE(Props()->RowChoices("基础数据项目").isEmpty()); // no class chosen yet

    // Two classes in turn, so the field choices must follow a change of class and not keep the
    // first class's list.
    for (const QString& cls : {classNames[0], classNames[1]}) {
        SCOPED_TRACE(cls.toStdString());
        QStringList fields;
        for (const BaseFieldStruct& f : classes.ListFields(classes.FindClass(cls)))
            fields << f.fieldShowName;
        ASSERT_FALSE(fields.isEmpty());
        ASSERT_TRUE(Props()->Edit("基础数据种类", cls));
        EXPECT_EQ(F().GetPartBaseClass(part), cls);
        EXPECT_EQ(Props()->RowChoices("基础数据项目"), fields);
        // Picks the last field so a stale first entry could not pass by chance.
        ASSERT_TRUE(Props()->Edit("基础数据项目", fields.last()));
        EXPECT_EQ(F().GetPartBaseField(part), fields.last());
        EXPECT_EQ(Props()->RowText("基础数据项目"), fields.last());
    }
}

// A drop-down's "数据" through its "..." button, one item a line: an item may hold a ";".
TEST_F(NoteDesignerUiDbTest, TextListEditsOneItemALine) {
    const int part = Id(QString("p%1").arg(PartDropDown));
    F().SetSelection({part});
    QPushButton* button = nullptr;
    // The items row's editor is a holder widget with the "..." button inside it, hence findChild.
    for (QTreeWidgetItemIterator it(Props()->Tree()); *it; ++it)
        if ((*it)->data(1, Qt::UserRole).toString() == "items")
            if (QWidget* holder = Props()->Tree()->itemWidget(*it, 1))
                button = holder->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    QString shown;
    // The zero timer fires from the dialog's own event loop once click() has opened it. It reads
    // the starting text, replaces it and accepts.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->textValue();
        // One item contains ";", and there is an empty line and a line of spaces. Only the two
        // non-blank lines may survive as items, with the ";" kept.
        dialog->setTextValue("甲;乙\n\n  \n丙");
        dialog->accept();
    });
    button->click();
    // The drop-down starts with no items, so the dialog opens empty.
    EXPECT_EQ(shown, "");
    EXPECT_EQ(F().GetPartProperty(part, "items").toStringList(), QStringList({"甲;乙", "丙"}));
}

// The expected values fit a ruler that takes 40 pixels from each side and the smaller of the width
// and height ratios, with the bill first divided by zoom. Case 1: 1000/2000 = 0.5. Case 2:
// 1040/2000 = 0.52. Case 3: the bill is 500x400, and 400/400 = 1.0 against 1000/500 = 2. An empty
// client gives 1.0.
TEST_F(NoteDesignerUiDbTest, WholePageFactor) {
    const struct {
        QSize client;
        bool ruler;
        QSize bill;
        double zoom;
        double factor;
    } cases[] = {
        {{1040, 440}, true, {2000, 400}, 1.0, 0.5},   // wider than the window: zooms out
        {{1040, 440}, false, {2000, 400}, 1.0, 0.52}, // without the ruler the factor is larger
        {{1040, 440}, true, {1000, 800}, 2.0, 1.0},   // bill at zoom 1 is 500x400: height decides
        {{0, 0}, false, {100, 100}, 1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CNoteDesignView::WholePageFactor(c.client, c.ruler, c.bill, c.zoom), c.factor);
}

TEST_F(NoteDesignerUiDbTest, CloseQuestionsAnswers) {
    m_designer->show();
    // Renaming the bill marks the document modified, which makes close ask the save question.
    m_designer->View()->Doc().SetBillName("改");
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    // Cancel keeps the window open.
    EXPECT_FALSE(m_designer->close());
    EXPECT_TRUE(m_prompt.Saw("是否保存对 \"改\" 的修改？"));
    m_prompt.QueueAnswer(PromptAnswer::No);
    // No closes without saving, so the catalogue keeps the old name.
    EXPECT_TRUE(m_designer->close());
    EXPECT_EQ(Notes().NoteName(kId), "转账支票");
}

// In a tab of the main frame the designer's own "关闭" closes the tab after the question; while the tab is
// open the printing window's "修改模板" opens no second designer of the note (one working file per note).
TEST_F(NoteDesignerUiDbTest, CloseInATabClosesTheTab) {
    CMainFrame frame;
    frame.show();
    // Ownership passes to the frame's page, so the fixture's unique_ptr must let go and not delete
    // the designer a second time.
    CNoteDesigner* designer = m_designer.release();
    ASSERT_EQ(::OpenPage("design:" + kId, "转账支票", "document-edit", [designer] { return designer; }),
              designer);
    QTabWidget* tabs = frame.Documents();
    const int open = tabs->count();
    QWidget over;
    // While this tab holds the note, OpenNote refuses to create a second designer for it and
    // returns nullptr.
    EXPECT_EQ(CNoteDesigner::OpenNote(kId, &over), nullptr);
    EXPECT_TRUE(m_prompt.Saw("这张票据的模板正在另一个设计窗口中编辑，请先关闭它。"));

    designer->View()->Doc().SetBillName("改");
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    // Cancel on the save question leaves the tab open and the designer visible.
    designer->Dispatch(Cmd::Close);
    EXPECT_TRUE(m_prompt.Saw("是否保存对 \"改\" 的修改？"));
    ASSERT_EQ(tabs->count(), open);
    EXPECT_TRUE(designer->isVisible());

    // Watches the designer so its deletion can be observed.
    QPointer<CNoteDesigner> gone(designer);
    m_prompt.QueueAnswer(PromptAnswer::No);
    designer->Dispatch(Cmd::Close);
    EXPECT_EQ(tabs->count(), open - 1);
    EXPECT_EQ(frame.Page("design:" + kId), nullptr);
    // Running the posted deferred deletions lets a designer scheduled for deleteLater be
    // destroyed, which clears the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Notes().NoteName(kId), "转账支票");
}

TEST_F(NoteDesignerUiDbTest, TestPrintFallbackFillsACopyAndPrintsIntoAPdf) {
    // QProcess::execute returns a negative value when the program cannot be started.
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is missing";
    CNoteDesignDoc& doc = m_designer->View()->Doc();
    // The dialog reads the template from the working file, so the control is saved there first.
    ASSERT_TRUE(F().SaveToFile(doc.WorkingFile()));
    CDlgNoteTestPrint dialog(Conn(), kId, doc.WorkingFile());
    // The dialog's own copy of the template: the edits below change neither the designer nor the
    // catalogue.
    CFormex& copy = dialog.Formex();
    ASSERT_TRUE(copy.SetPartRect(copy.FindPartByName("p1"), 0, 100, 300, 1500, 450));
    ASSERT_TRUE(copy.SetPartRect(copy.FindPartByName("p11"), 0, 100, 500, 1500, 650));
    ASSERT_TRUE(copy.SetPartText(copy.FindPartByName("p11"), "12345"));
    // Marks p1 for printing so that its user-name system value appears in the PDF.
    ASSERT_TRUE(copy.SetPartProperty(copy.FindPartByName("p1"), "print", true));
    const QString pdf = m_home.filePath("test.pdf");
    ASSERT_TRUE(dialog.PrintTo(pdf)) << Shown();
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The same user name the system value resolves to, which must appear in the extracted text.
    const QString user = CNoteTestPrint::EnvStruct::Current(Conn()).userName; // a system value
    ASSERT_FALSE(user.isEmpty());
    EXPECT_TRUE(text.contains(user)) << text.toStdString();
    EXPECT_TRUE(text.contains("5")) << text.toStdString();
    // Nothing recorded, the template in the catalogue untouched.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
}
} // namespace

namespace {
// The transfer cheque in the designer: one edit box selected, then three parts (for the screenshot script).
TEST_F(NoteFixture, DesignerWindowsRenderWithData) {
    // Parse gets an empty array if the sample file cannot be opened.
    CBillDocument sample = Parse([] {
        QFile f(QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    const QString noteId = AddNote(sample);
    ASSERT_FALSE(noteId.isEmpty());
    CNoteDesigner designer(&Conn());
    designer.View()->Doc().Notes().SetHostName("ws");
    ASSERT_TRUE(designer.Open(noteId)) << Shown();
    designer.resize(1280, 800);
    designer.show();
    // Fits the whole page into the window before the shots are taken.
    designer.Dispatch(CNoteDesignCommands::ZoomPage);
    CFormex& f = designer.View()->Doc().Formex();
    // Images are saved only when this variable names a directory.
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const struct {
        const char* name;
        QStringList parts;
        const char* nameRow; // what the grid's "名称" row shows; empty: several parts have none
    } shots[] = {{"designer", {"收款人"}, "收款人"},
                 {"designer-multi", {"收款人", "出票人账号", "付款行名称"}, ""}};
    for (const auto& s : shots) {
        QList<int> ids;
        for (const QString& p : s.parts)
            ids << f.FindPartByName(p);
        // FindPartByName gives 0 for a name the sample does not have.
        ASSERT_FALSE(ids.contains(0)) << s.name;
        f.SetSelection(ids);
        EXPECT_EQ(designer.PropBar()->RowText("名称"), QString::fromUtf8(s.nameRow)) << s.name;
        EXPECT_EQ(designer.PropBar()->RowText("高度"), "0.80") << s.name; // the three edit boxes agree
        const QImage shot = designer.grab().toImage();
        EXPECT_GT(shot.width(), 600);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + s.name + ".png")) << s.name;
        }
    }
}
} // namespace
