/*
 * Drives the bill editor in fill mode the way a cashier would and checks what each part ends up
 * storing. FillNote builds a document with one part of each fillable type, plus a label and a
 * read-only edit. Each test shows that document through SetUp, then clicks and types through the
 * fixture helpers and reads values back through formex(). The Type helper is the common path:
 * click the part, type into its editor, press Enter, read the stored text. The tests cover input
 * cleaning per type, date parsing and refusal, Tab order, check-box groups, commit and cancel,
 * read-only handling, zoom, and whether the screen matches CBillRenderer's drawing.
 */
#include "EditorFixture.h"
#include "billform/BillRenderer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>

namespace {

// Creates a part and applies each property through SetValue, failing the test and naming the key
// when a property is rejected. A misspelt key in the fixture therefore shows up instead of
// silently leaving the part at its default. Returns the id given by AddPart, which the tests use
// for every later lookup.
int Add(CBillDocument& d, int type, const char* name, BillRect r, const QVariantMap& props = {}) {
    const int id = d.AddPart(type, r, QString::fromUtf8(name));
    for (auto it = props.begin(); it != props.end(); ++it)
        EXPECT_TRUE(d.Part(id)->SetValue(it.key(), it.value())) << qPrintable(it.key());
    return id;
}

// One part of every type a cashier fills, in a Tab order that differs from the drawing order.
struct FillNote {
    CBillDocument doc;
    // Ids of the parts, one per fillable type; the tests reach them through pointers to members or
    // by name.
    int text, amount, digits, letters, shortDigits, list, date, detail, box, customBox, check, password;
    // The label and the read-only edit are never expected in the Tab order; they check that
    // non-fillable parts are skipped.
    int label, locked;
    // Only amount (1), text (2) and digits (3) get an explicit tabOrder. Every other fillable part
    // is unnumbered and follows them, which gives amount, text, digits, letters, shortDigits,
    // list, date, detail, box, customBox, check, password.
    FillNote() {
        doc.width = 2000;
        doc.height = 900;
        label = Add(doc, PartLabel, "标签", {20, 20, 300, 80}, {{"text", QStringLiteral("收款人")}});
        text = Add(doc, PartEdit, "收款人", {300, 20, 900, 100}, {{"tabOrder", 2}});
        amount = Add(doc, PartEdit, "金额", {1000, 20, 1600, 100}, {{"inputMode", 1}, {"tabOrder", 1}});
        digits = Add(doc, PartEdit, "账号", {300, 120, 900, 200}, {{"inputMode", 2}, {"tabOrder", 3}});
        letters = Add(doc, PartEdit, "代码", {1000, 120, 1600, 200}, {{"inputMode", 3}});
        // With maxLength 4, typing 123456 stores 1234, as the first test's table expects.
        shortDigits = Add(doc, PartEdit, "短号", {300, 220, 600, 300}, {{"inputMode", 2}, {"maxLength", 4}});
        list = Add(doc, PartDropDown, "付款行", {1000, 220, 1600, 300},
                   {{"items", QStringList{"工商银行", "建设银行", "农业银行"}}, {"autoQuery", true}});
        date = Add(doc, PartDate, "日期", {300, 320, 900, 400});
        detail = Add(doc, PartAmountDetail, "金额明细", {1000, 320, 1900, 450});
        box = Add(doc, PartSpacedBox, "间隔框", {300, 470, 900, 550});
        customBox =
            Add(doc, PartSpacedBox, "自定义框", {1000, 470, 1600, 550}, {{"boxType", 1}, {"cellCount", 6}});
        check = Add(doc, PartCheckBox, "检查框", {300, 570, 360, 630});
        password = Add(doc, PartPassword, "密码", {1000, 570, 1600, 650});
        // Starts with a value so the read-only test can show that clicking and typing leave it
        // unchanged.
        locked = Add(doc, PartEdit, "只读框", {300, 670, 900, 750},
                     {{"readOnly", true}, {"text", QStringLiteral("固定")}});
    }
};

class BillEditorFillTest : public EditorFixture {
protected:
    // gtest builds a fresh fixture, and so a fresh FillNote, for each test, so no test sees
    // another test's edits.
    void SetUp() override { Show(note.doc, CBillEditor::FillMode); }
    // Clicks the part, types into its editor and presses Enter; returns the stored value.
    QString Type(int part, const QString& keys) {
        Click(part);
        QWidget* w = ActiveEditor();
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        QWidget* target = w;
        // An editable combo takes its text through its line edit, so keys and Enter go there
        // rather than to the combo itself.
        if (auto* box = qobject_cast<QComboBox*>(w))
            target = box->lineEdit();
        TypeText(target, keys);
        QTest::keyClick(target, Qt::Key_Return);
        // When the typed value is refused, this returns what the part already held, which the date
        // test relies on.
        return formex()->GetPartText(part);
    }
    FillNote note;
};

TEST_F(BillEditorFillTest, TypingStoresTheNormalisedValueOfEachPartType) {
    const struct {
        // A pointer to member, so each row can name a FillNote id before the fixture exists;
        // note.*c.part resolves it.
        int FillNote::*part;
        const char* typed;
        const char* stored;
    } cases[] = {
        {&FillNote::text, "abc 12", "abc 12"},
        {&FillNote::amount, "1,2a34.5.6", "1234.56"}, // amount input keeps digits and one point
        {&FillNote::digits, "12-ab34", "1234"},
        {&FillNote::letters, "ab12Cd", "abCd"},
        {&FillNote::shortDigits, "123456", "1234"}, // cut to the maximum length
        {&FillNote::detail, "12,345.6", "12345.6"}, // typed as one number
        {&FillNote::box, "88.5", "88.5"},
        {&FillNote::customBox, "ABCDEFGH", "ABCDEF"}, // one character per cell
        {&FillNote::password, "1234 5678x", "12345678"},
        {&FillNote::list, "自填银行", "自填银行"}, // a value outside the list is allowed
    };
    for (const auto& c : cases)
        EXPECT_EQ(Type(note.*c.part, QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST_F(BillEditorFillTest, MultiLineTextTakesLineBreaksWithShiftEnter) {
    // With multiLine set, Shift+Enter inserts a line break and plain Enter commits. Focus then
    // moves to digits, the next part after text in Tab order.
    formex()->SetPartProperty(note.text, "multiLine", true);
    Click(note.text);
    ASSERT_NE(ActiveEditor(), nullptr);
    TypeText(ActiveEditor(), "ab");
    QTest::keyClick(ActiveEditor(), Qt::Key_Return, Qt::ShiftModifier);
    TypeText(ActiveEditor(), "cd");
    QTest::keyClick(ActiveEditor(), Qt::Key_Return);
    EXPECT_EQ(formex()->GetPartText(note.text), "ab\ncd");
    EXPECT_EQ(editor.CurrentPart(), note.digits);
}

TEST_F(BillEditorFillTest, EditorShowsTheRawValueAndTheFaceTheFormattedOne) {
    // With these settings the face reads ¥1,234.50 while the editor is given the raw 1234.5, so
    // the user never edits the prefix or the separators.
    formex()->SetPartProperty(note.amount, "prefix", QStringLiteral("¥"));
    formex()->SetPartProperty(note.amount, "sepMode", 1);
    formex()->SetPartText(note.amount, "1234.5");
    EXPECT_EQ(formex()->GetPartDisplayText(note.amount), QStringLiteral("¥1,234.50"));
    Click(note.amount);
    auto* edit = qobject_cast<QLineEdit*>(ActiveEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "1234.5");
}

TEST_F(BillEditorFillTest, DropDownFiltersWhileTypingAndReportsTheChosenRow) {
    // Records the part id and the row index (argument 1) for each chosen item; later checks read
    // rows[n][1].
    QSignalSpy rows(&editor, &CBillEditor::DropDownRowChosen);
    QSignalSpy values(&editor, &CBillEditor::ValueChanged);
    Click(note.list);
    auto* box = qobject_cast<QComboBox*>(ActiveEditor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    TypeText(box->lineEdit(), QStringLiteral("建设"));
    ASSERT_NE(box->completer(), nullptr);
    // Of the three items, only one contains the typed text, so the completer narrows to a single
    // match.
    EXPECT_EQ(box->completer()->completionCount(), 1);
    EXPECT_EQ(box->completer()->currentCompletion(), QStringLiteral("建设银行"));
    ASSERT_TRUE(box->completer()->popup()->isVisible());
    QTest::keyClick(box->completer()->popup(), Qt::Key_Down);
    // Down selects the only completion and Return accepts it. The reported row is its index in the
    // full item list (1), not in the filtered list.
    QTest::keyClick(box->completer()->popup(), Qt::Key_Return);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(formex()->GetPartText(note.list), QStringLiteral("建设银行"));
    rows.clear();
    values.clear();
    // Clearing the stored value makes the combo reopen empty, so choosing from the full popup is
    // tested without a leftover selection.
    formex()->SetPartText(note.list, "");
    Click(note.list);
    box = qobject_cast<QComboBox*>(ActiveEditor());
    ASSERT_NE(box, nullptr);

    box->lineEdit()->clear();
    box->showPopup();
    // Which row Down lands on depends on the combo's starting row. So the check compares the
    // stored text with the item at the reported row rather than with a fixed index.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][0].toInt(), note.list);
    EXPECT_EQ(formex()->GetPartText(note.list), box->itemText(rows[0][1].toInt()));
    // The choice produces exactly one ValueChanged, not one for the row and another for the text.
    EXPECT_EQ(values.count(), 1);

    // Typing an item in full and pressing Enter chooses its row too; a base-data binding names its field.
    formex()->SetPartProperty(note.list, "baseClass", QStringLiteral("银行"));
    formex()->SetPartProperty(note.list, "baseField", QStringLiteral("开户银行"));
    QSignalSpy fields(&editor, &CBillEditor::BaseFieldChosen);
    Click(note.list);
    box = qobject_cast<QComboBox*>(ActiveEditor());
    ASSERT_NE(box, nullptr);
    box->lineEdit()->clear();
    TypeText(box->lineEdit(), QStringLiteral("农业银行"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // rows was last cleared before the popup phase, so the full-typed choice is the second entry.
    // Its row is 2, the third item.
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows[1][1].toInt(), 2);
    ASSERT_EQ(fields.count(), 1);
    // The second argument carries the baseField value set above.
    EXPECT_EQ(fields[0][1].toString(), QStringLiteral("开户银行"));
}

TEST_F(BillEditorFillTest, ItemsFilledWhileTheListIsOpenAppearAndKeepWhatWasTyped) {
    Click(note.list);
    auto* box = qobject_cast<QComboBox*>(ActiveEditor());
    ASSERT_NE(box, nullptr);
    TypeText(box->lineEdit(), QStringLiteral("招商"));
    // Items replaced while the editor is open show up at once (count 2), but the text the user has
    // typed so far is kept, not replaced by the first item.
    formex()->SetPartItems(note.list, {QStringLiteral("招商银行"), QStringLiteral("中信银行")});
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("招商"));
}

// A date is typed in the part's own shape or as digits, stored as ISO, refused when it cannot be a date (the
// editor stays open on it, nothing is guessed), and cleared by emptying it.
TEST_F(BillEditorFillTest, DateIsTypedRefusedWhenImpossibleAndCanBeCleared) {
    // ValueRefused comes from the fill controller, not the editor; its second argument is the
    // message shown to the user.
    QSignalSpy refused(editor.Filling(), &CFillController::ValueRefused);
    Click(note.date);
    auto* edit = qobject_cast<QLineEdit*>(ActiveEditor());
    ASSERT_NE(edit, nullptr);
    // Tabbing through an empty date must not store anything, such as today's date.
    QTest::keyClick(edit, Qt::Key_Tab); // passing through fills nothing
    EXPECT_EQ(formex()->GetPartText(note.date), "");

    // Eight digits are read as year, month and day and stored in ISO form.
    EXPECT_EQ(Type(note.date, "20260305"), "2026-03-05");
    // Type does not clear the editor, so these digits are appended to the shown 2026-03-05. The
    // result cannot be a date, so the old value stays, one refusal is counted, and the editor
    // stays open.
    EXPECT_EQ(Type(note.date, QStringLiteral("２０２６０４０１")), "2026-03-05"); // appended: no date
    ASSERT_NE(ActiveEditor(), nullptr);
    EXPECT_EQ(refused.count(), 1);
    // Escape drops the refused text, so the next Click opens a fresh editor.
    QTest::keyClick(ActiveEditor(), Qt::Key_Escape);

    const struct {
        const char* typed;
        const char* stored; // nullptr: refused, the part keeps what it held
    } cases[] = {
        {"20260231", nullptr},
        {"2026-13-45", nullptr},
        {"2026-02-31", nullptr},
        {"2026/4/1", "2026-04-01"},
        {"２０２６０４０２", "2026-04-02"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Captured per case so a refused entry can be checked against what the part held just
        // before.
        const QString before = formex()->GetPartText(note.date);
        const int refusals = refused.count();
        Click(note.date);
        ASSERT_NE(ActiveEditor(), nullptr) << c.typed;
        // Clears the shown date so only the case's text is typed. Without this, each entry would
        // be appended to the previous value.
        qobject_cast<QLineEdit*>(ActiveEditor())->clear();
        const QString after = Type(note.date, QString::fromUtf8(c.typed));
        // Rows with a stored value must commit and move on. Rows with nullptr must leave the value
        // as it was, count one more refusal, and keep the editor open on the date.
        if (c.stored) {
            EXPECT_EQ(after, QString::fromUtf8(c.stored)) << c.typed;
            EXPECT_NE(editor.CurrentPart(), note.date) << c.typed; // Enter moved on
        } else {
            EXPECT_EQ(after, before) << c.typed;
            EXPECT_EQ(refused.count(), refusals + 1) << c.typed;
            EXPECT_EQ(editor.CurrentPart(), note.date) << c.typed; // still open on what was typed
            ASSERT_NE(ActiveEditor(), nullptr) << c.typed;
            // The refusal message must contain this text so the user learns why Enter did nothing.
            EXPECT_TRUE(refused.last()[1].toString().contains(QStringLiteral("不是有效的日期")));
            QTest::keyClick(ActiveEditor(), Qt::Key_Escape);
        }
    }

    // The editor shows the date the way the part shows it, in digits.
    formex()->SetPartText(note.date, "2026-03-05");
    const struct {
        int format, labels;
        const char* shown;
    } formats[] = {
        {2, 1, "2026-03-05"}, {3, 2, "2026/3/5"}, {0, 0, "2026年03月05日"}, {11, 1, "2026年03月05日"}};
    for (const auto& f : formats) {
        formex()->SetPartProperty(note.date, "dateFormat", f.format);
        formex()->SetPartProperty(note.date, "labelFormat", f.labels);
        Click(note.date);
        edit = qobject_cast<QLineEdit*>(ActiveEditor());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::fromUtf8(f.shown)) << f.format;
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

// A date has no Tab position of its own: it takes its place by position among the numbered parts, so the
// issue date at the top of a cheque is not left for last.
TEST_F(BillEditorFillTest, DateTakesItsTabPlaceByPosition) {
    // This date sits above every other part, so it comes before amount even though amount has
    // tabOrder 1.
    const int top = formex()->AddPart(PartDate, 20, 0, 200, 15);
    const int between = formex()->AddPart(PartDate, 950, 110, 990, 190); // after 金额 and 收款人, before 账号
    const QList<int> order = editor.Filling()->TabOrder();
    ASSERT_GE(order.size(), 5);
    EXPECT_EQ(order.mid(0, 5), (QList<int>{top, note.amount, note.text, between, note.digits}));
    // The fixture's own date sits among the unnumbered parts and follows list, two places after
    // shortDigits.
    EXPECT_EQ(order.indexOf(note.date),
              order.indexOf(note.shortDigits) + 2); // after the unnumbered before it
}

TEST_F(BillEditorFillTest, CheckBoxTogglesByClickAndSpace) {
    formex()->SetPartText(note.check, "");
    // A check box toggles on the click itself and opens no editor; its values are the strings 1
    // and 0.
    Click(note.check);
    EXPECT_EQ(formex()->GetPartText(note.check), "1");
    EXPECT_EQ(ActiveEditor(), nullptr);
    // Space goes to the canvas because no editor is open, and it toggles the current part.
    QTest::keyClick(canvas(), Qt::Key_Space);
    EXPECT_EQ(formex()->GetPartText(note.check), "0");
    Click(note.check);
    EXPECT_EQ(formex()->GetPartText(note.check), "1");
}

TEST_F(BillEditorFillTest, TickingACheckBoxClearsTheOthersOfItsGroup) {
    const int second = formex()->AddPart(PartCheckBox, 400, 570, 460, 630);
    const int outsider = formex()->AddPart(PartCheckBox, 500, 570, 560, 630);
    // Only these two share a group; the outsider has none, so its ticked state must survive.
    for (int id : {note.check, second})
        formex()->SetPartProperty(id, "checkGroup", QStringLiteral("结算方式"));
    formex()->SetPartText(outsider, "1");
    Click(note.check);
    Click(second);
    EXPECT_EQ(formex()->GetPartText(second), "1");
    EXPECT_EQ(formex()->GetPartText(note.check), "0");
    EXPECT_EQ(formex()->GetPartText(outsider), "1");
    // Unlike a radio group, the last ticked box can be unticked, leaving no box in the group
    // ticked.
    Click(second); // unticking leaves the group empty
    EXPECT_EQ(formex()->GetPartText(second), "0");
    EXPECT_EQ(formex()->GetPartText(note.check), "0");
}

TEST_F(BillEditorFillTest, TabFollowsTabOrderSkipsReadOnlyPartsAndWraps) {
    const QList<int> expected = {note.amount,      note.text,      note.digits, note.letters,
                                 note.shortDigits, note.list,      note.date,   note.detail,
                                 note.box,         note.customBox, note.check,  note.password};
    EXPECT_EQ(editor.Filling()->TabOrder(), expected);
    Click(note.amount);
    QList<int> visited = {editor.CurrentPart()};
    for (int i = 1; i < expected.size(); ++i) {
        // Parts without an editor, such as the check box, take keys on the canvas, so Tab must be
        // sent there.
        QWidget* focus = ActiveEditor() ? ActiveEditor() : canvas();
        if (auto* box = qobject_cast<QComboBox*>(focus))
            focus = box->lineEdit();
        QTest::keyClick(focus, Qt::Key_Tab);
        visited << editor.CurrentPart();
    }
    EXPECT_EQ(visited, expected);
    QTest::keyClick(ActiveEditor(), Qt::Key_Tab);
    // Tab after the last part wraps to the first, and Backtab from the first goes to the last.
    EXPECT_EQ(editor.CurrentPart(), note.amount); // wraps
    QTest::keyClick(ActiveEditor(), Qt::Key_Backtab);
    EXPECT_EQ(editor.CurrentPart(), note.password);
}

TEST_F(BillEditorFillTest, EnterMovesOnAndEscapeCancels) {
    formex()->SetPartText(note.text, "旧值");
    Click(note.text);
    TypeText(ActiveEditor(), "新");
    // Escape restores the old value and closes the editor, but the part stays current so typing
    // can resume on it.
    QTest::keyClick(ActiveEditor(), Qt::Key_Escape);
    EXPECT_EQ(formex()->GetPartText(note.text), "旧值");
    EXPECT_EQ(ActiveEditor(), nullptr);
    EXPECT_EQ(editor.CurrentPart(), note.text);

    // Typing on the canvas opens an editor that keeps the existing text and appends the key, not
    // one that replaces it.
    TypeText(canvas(), "Y"); // typing on the part starts a new edit
    ASSERT_NE(qobject_cast<QLineEdit*>(ActiveEditor()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(ActiveEditor())->text(), QStringLiteral("旧值Y"));
    QTest::keyClick(ActiveEditor(), Qt::Key_Escape);
    Click(note.text);
    QTest::keyClick(ActiveEditor(), Qt::Key_End);
    TypeText(ActiveEditor(), "X");
    // The keypad Enter commits and moves on just as Return does.
    QTest::keyClick(ActiveEditor(), Qt::Key_Enter);
    EXPECT_EQ(formex()->GetPartText(note.text), "旧值X");
    EXPECT_EQ(editor.CurrentPart(), note.digits);
}

TEST_F(BillEditorFillTest, ValueChangedOnlyForUserEditsAndEndEditCommits) {
    QSignalSpy values(&editor, &CBillEditor::ValueChanged);
    // A value set by the program must not be reported as a user change.
    formex()->SetPartText(note.text, "程序写入");
    EXPECT_EQ(values.count(), 0);
    Click(note.digits);
    TypeText(ActiveEditor(), "42");
    // Typed text is held in the editor until it is committed; the part still reads empty.
    EXPECT_EQ(formex()->GetPartText(note.digits), "");
    // EndEdit commits the open editor, so code that reads values can take in-progress typing
    // first.
    formex()->EndEdit(); // the printing window before it reads values
    EXPECT_EQ(formex()->GetPartText(note.digits), "42");
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values[0][0].toInt(), note.digits);
    formex()->EndEdit(); // nothing in progress: nothing happens
    EXPECT_EQ(values.count(), 1);
}

TEST_F(BillEditorFillTest, AValueSetByTheProgramDuringAnEditIsNotOverwritten) {
    Click(note.text);
    TypeText(ActiveEditor(), "用户");
    // A program write during an edit closes the editor, so the later EndEdit has no typing left to
    // commit over it.
    formex()->SetPartText(note.text, "程序"); // e.g. filled from a chosen base-data row
    EXPECT_EQ(ActiveEditor(), nullptr);
    formex()->EndEdit();
    EXPECT_EQ(formex()->GetPartText(note.text), "程序");

    // A new template with the same part ids closes the editor too.
    Click(note.digits);
    TypeText(ActiveEditor(), "77");
    CBillDocument other = note.doc;
    other.Part(note.digits)->SetPartText("123");
    // Replacing the document while editing closes the editor as well, even though the part ids
    // stay the same.
    formex()->SetDocument(other);
    formex()->EndEdit();
    EXPECT_EQ(formex()->GetPartText(note.digits), "123");
}

TEST_F(BillEditorFillTest, ReadOnlyPartsAndTheReadOnlyFormRefuseInput) {
    QSignalSpy values(&editor, &CBillEditor::ValueChanged);
    Click(note.locked);
    EXPECT_EQ(ActiveEditor(), nullptr);
    // With no editor open, keys on the canvas must not reach the read-only part either.
    TypeText(canvas(), "abc");
    EXPECT_EQ(formex()->GetPartText(note.locked), "固定");

    editor.SetMode(CBillEditor::ReadOnlyMode);
    formex()->SetPartText(note.check, "0");
    Click(note.check);
    QTest::keyClick(canvas(), Qt::Key_Space);
    EXPECT_EQ(formex()->GetPartText(note.check), "0");
    Click(note.text);
    EXPECT_EQ(ActiveEditor(), nullptr);
    // In ReadOnlyMode there is nothing to Tab to, and no edit or toggle emits ValueChanged.
    EXPECT_TRUE(editor.Filling()->TabOrder().isEmpty());
    EXPECT_EQ(values.count(), 0);

    editor.SetMode(CBillEditor::FillMode);
    Click(note.text);
    EXPECT_NE(ActiveEditor(), nullptr);
}

TEST_F(BillEditorFillTest, MakingThePartOrTheFormReadOnlyDropsTheEditInProgress) {
    Click(note.text);
    TypeText(ActiveEditor(), "半截");
    editor.SetMode(CBillEditor::ReadOnlyMode);
    // Switching the form to read-only drops the typed text, so EndEdit finds nothing to commit.
    formex()->EndEdit();
    EXPECT_EQ(formex()->GetPartText(note.text), "");

    editor.SetMode(CBillEditor::FillMode);
    Click(note.text);
    TypeText(ActiveEditor(), "半截");
    // Making just this part read-only closes its editor at once and drops the typing in the same
    // way.
    formex()->SetPartReadOnly(note.text, true);
    EXPECT_EQ(ActiveEditor(), nullptr);
    formex()->EndEdit();
    EXPECT_EQ(formex()->GetPartText(note.text), "");
}

TEST_F(BillEditorFillTest, DefaultTextsFillOnlyEmptyParts) {
    formex()->SetPartProperty(note.text, "defaultText", QStringLiteral("默认收款人"));
    formex()->SetPartProperty(note.digits, "defaultText", QStringLiteral("999"));
    formex()->SetPartText(note.digits, "123");
    // Only parts that are empty take their defaultText; digits already holds 123 and keeps it.
    editor.ApplyDefaultTexts();
    EXPECT_EQ(formex()->GetPartText(note.text), QStringLiteral("默认收款人"));
    EXPECT_EQ(formex()->GetPartText(note.digits), "123");
}

TEST_F(BillEditorFillTest, UnitPickerKeyReportsThePart) {
    QSignalSpy units(&editor, &CBillEditor::UnitPicked);
    Click(note.text);
    // F2 in an open editor emits UnitPicked with the part's id as its first argument.
    QTest::keyClick(ActiveEditor(), Qt::Key_F2);
    ASSERT_EQ(units.count(), 1);
    EXPECT_EQ(units[0][0].toInt(), note.text);
}

TEST_F(BillEditorFillTest, ZoomIsClampedAndScalesPageAndEditor) {
    editor.SetZoom(0.05);
    // Zoom is clamped to the range 0.2 to 3.0: 0.05 becomes 0.2 and 9 becomes 3.0.
    EXPECT_DOUBLE_EQ(editor.Zoom(), 0.2);
    editor.SetZoom(9);
    EXPECT_DOUBLE_EQ(editor.Zoom(), 3.0);
    editor.SetZoom(1.0);
    const QSize one = canvas()->size();
    editor.SetZoom(2.0);
    const QSize two = canvas()->size();
    // The margins do not scale, so only the page width inside them doubles; the 2 pixel tolerance
    // allows for rounding.
    EXPECT_NEAR(two.width() - 2 * CBillCanvas::kMargin, 2.0 * (one.width() - 2 * CBillCanvas::kMargin), 2);
    Click(note.text);
    const QRectF part = canvas()->Geometry().ToPixels(Rect(note.text));
    EXPECT_NEAR(ActiveEditor()->geometry().left(), part.left(), 1);
    EXPECT_NEAR(ActiveEditor()->geometry().width(), part.width(), 2);
    // Changing the zoom while editing resizes the open editor to the part's new pixel rectangle.
    editor.SetZoom(1.0); // the open editor follows the part
    EXPECT_NEAR(ActiveEditor()->geometry().width(), canvas()->Geometry().ToPixels(Rect(note.text)).width(),
                2);
}

TEST_F(BillEditorFillTest, WholePageFitsTheWindowWithRoomForTheRuler) {
    editor.resize(500, 300);
    editor.ZoomWholePage();
    const QRectF page = canvas()->Geometry().ToPixels({0, 0, note.doc.width, note.doc.height});
    // Half a pixel of slack allows for the fractional page size that ToPixels returns.
    EXPECT_LE(page.width(), editor.viewport()->width() + 0.5);
    EXPECT_LE(page.height(), editor.viewport()->height() + 0.5);
    // The whole canvas, margins included, fits: nothing is cut off and no scroll bar is needed.
    EXPECT_LE(canvas()->sizeHint().width(), editor.viewport()->width());
    EXPECT_LE(canvas()->sizeHint().height(), editor.viewport()->height());
    const double plain = editor.Zoom();
    // The ruler takes space from the viewport, so fitting the whole page again must give a smaller
    // zoom.
    editor.SetRulerVisible(true);
    editor.ZoomWholePage();
    EXPECT_LT(editor.Zoom(), plain);
}

TEST_F(BillEditorFillTest, FaceOnScreenIsTheRenderersDrawing) {
    formex()->SetPartText(note.text, "上海浦江建材");
    formex()->SetPartText(note.detail, "1234.5");
    CBillDocument doc = formex()->Document();
    doc.backColor = QColor("#f3f8ee");
    formex()->SetDocument(doc);
    editor.SetZoom(1.5);
    const QImage shown = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect page = canvas()->Geometry().ToPixels({0, 0, doc.width, doc.height}).toRect();
    // Filled with black, the reference image shows any place where the canvas paints something the
    // renderer does not.
    QImage expected(shown.size(), QImage::Format_RGB32);
    // Copying the grabbed image's resolution means anything the painter derives from the device
    // resolution comes out the same as on the canvas.
    expected.setDotsPerMeterX(shown.dotsPerMeterX());
    expected.setDotsPerMeterY(shown.dotsPerMeterY());
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        // The map uses the canvas origin, its logical DPI and the 1.5 zoom, so the renderer places
        // the page exactly where the canvas shows it.
        const CDeviceMap map(canvas()->Geometry().Origin(), canvas()->logicalDpiX(), canvas()->logicalDpiY(),
                             1.5);
        CBillRenderer::Render(&p, doc, map, CBillRenderer::Face);
    }
    // The page's outermost pixels blend with what lies around it, which differs on purpose.
    const QRect inner = page.adjusted(1, 1, -1, -1);
    // Pixel-exact match inside the page, one pixel in from each edge.
    EXPECT_EQ(shown.copy(inner), expected.copy(inner));
}

} // namespace
