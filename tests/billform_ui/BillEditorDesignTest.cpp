/*
 * Drives a CBillEditor in design mode with mouse and key events sent to its canvas, then checks
 * part rects, selection, undo history, clipboard and signals through the CFormex the editor wraps.
 * SetUp builds a 200 x 100 mm template with an edit box a, a label b and a frame c, and zooms so
 * that one screen pixel is one tenth of a millimetre. Pixel distances in drags can therefore be
 * read directly as rect changes. Drag sends a press, four moves and a release; Hover sends a
 * buttonless move straight to the canvas.
 */
#include "EditorFixture.h"
#include "billform/ui/DesignController.h"
#include "billform/ui/RulerBar.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

class BillEditorDesignTest : public EditorFixture {
protected:
    // The three parts lie well apart, so a click or rubber band near one of them never reaches
    // another by accident.
    void SetUp() override {
        CBillDocument doc;
        doc.width = 2000;
        doc.height = 1000;
        a = doc.AddPart(PartEdit, {100, 100, 500, 200}, QStringLiteral("甲"));
        b = doc.AddPart(PartLabel, {700, 300, 1000, 380}, QStringLiteral("乙"));
        c = doc.AddPart(PartRectangle, {1200, 500, 1500, 700}, QStringLiteral("丙"));
        Show(doc, CBillEditor::DesignMode);
        // After this, a drag of 123 pixels changes a rect by 123 tenths, which is 12.3 mm.
        ZoomToOnePixelPerTenth();
    }
    // Press, move in steps, release: what a user's drag looks like to the widget.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(canvas(), Qt::LeftButton, mods, from);
        // At i = 4 the move lands on `to` itself, so the release adds no further distance.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(canvas(), from + (to - from) * i / 4);
        QTest::mouseRelease(canvas(), Qt::LeftButton, mods, to);
    }
    // A pointer move with no button held, delivered to the canvas itself: QTest moves the real pointer on
    // X11, which reaches the widget later or not at all, while the offscreen platform sends the event.
    void Hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
    }
    int a = 0, b = 0, c = 0;
};

TEST_F(BillEditorDesignTest, DrawingInInsertModeAddsAPartOfThatTypeWithAUniqueName) {
    QSignalSpy added(&editor, &CBillEditor::PartsAdded);
    formex()->SetInsertType(PartEdit);
    Drag(Px(600, 600), Px(900, 680));
    ASSERT_EQ(added.count(), 1);
    // PartsAdded carries a list of ids; a drawn part is the only entry.
    const int id = added[0][0].value<QList<int>>().value(0);
    EXPECT_EQ(formex()->GetPartType(id), PartEdit);
    EXPECT_EQ(Rect(id), (BillRect{600, 600, 900, 680}));
    EXPECT_FALSE(formex()->GetPartName(id).isEmpty());
    EXPECT_EQ(formex()->FindPartByName(formex()->GetPartName(id)), id);
    EXPECT_EQ(formex()->Selection(), QList<int>{id});
    EXPECT_EQ(formex()->GetInsertType(), -1); // back to selection

    // Drawn from bottom-right to top-left, a second edit box gets the same normalised rectangle and
    // another name.
    formex()->SetInsertType(PartEdit);
    // The first box's name is already taken, so the second must be given a different one.
    Drag(Px(900, 880), Px(600, 800));
    const int second = added[1][0].value<QList<int>>().value(0);
    EXPECT_EQ(Rect(second), (BillRect{600, 800, 900, 880}));
    EXPECT_NE(formex()->GetPartName(second), formex()->GetPartName(id));

    // Lines keep the direction they were drawn in.
    formex()->SetInsertType(PartLine);
    Drag(Px(1800, 100), Px(1600, 300));
    const int line = added[2][0].value<QList<int>>().value(0);
    // Left stays 1800 and right stays 1600: a line's rect is not normalised, because its corners
    // are its two ends.
    EXPECT_EQ(Rect(line), (BillRect{1800, 100, 1600, 300}));
}

TEST_F(BillEditorDesignTest, EnterInInsertModeInsertsBelowTheSelection) {
    Click(a);
    formex()->SetInsertType(PartCheckBox);
    QTest::keyClick(canvas(), Qt::Key_Return);
    ASSERT_EQ(formex()->Selection().size(), 1);
    const int id = formex()->Selection()[0];
    EXPECT_EQ(formex()->GetPartType(id), PartCheckBox);
    EXPECT_EQ(Rect(id).left, 100);
    // a's bottom is 200, so the new part starts 50 tenths below it, at the same left edge.
    EXPECT_EQ(Rect(id).top, 250);
    EXPECT_EQ(formex()->GetInsertType(), -1);
    QTest::keyClick(canvas(), Qt::Key_Return); // in selection mode Enter adds nothing
    // Three parts from SetUp plus the one inserted by the first Enter.
    EXPECT_EQ(formex()->Document().PartCount(), 4);
}

TEST_F(BillEditorDesignTest, InsertSnapsToTheGridAndEscapeLeavesInsertMode) {
    editor.SetGrid(50, true);
    formex()->SetInsertType(PartDate);
    Drag(Px(612, 588), Px(1019, 671));
    ASSERT_EQ(formex()->Selection().size(), 1);
    // Each corner snaps to the nearest multiple of 50: 612 and 588 become 600, 1019 becomes 1000,
    // and 671 becomes 650 because it is 21 from 650 and 29 from 700.
    EXPECT_EQ(Rect(formex()->Selection()[0]), (BillRect{600, 600, 1000, 650}));
    formex()->SetInsertType(PartDate);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(formex()->GetInsertType(), -1);
}

// selected.value(0, 0) gives 0 for an empty selection, so an expected 0 means the click caught
// nothing. The off-stroke point (1650,150) lies 100 tenths across the line's direction from the
// line x + y = 1900, roughly 7 pixels from the stroke.
TEST_F(BillEditorDesignTest, FramesAndLinesAreCaughtAtTheirStrokesOnly) {
    const int line = formex()->AddPart(PartLine, 1600, 100, 1800, 300);
    ASSERT_TRUE(formex()->SetPartRect(line, 0, 1800, 100, 1600, 300)); // from top-right to bottom-left
    const struct {
        QPoint at;
        int expected;
    } cases[] = {
        {Px(1350, 600), 0},    // inside the frame c, away from its edges: the page
        {Px(1202, 600), c},    // on the frame's left edge
        {Px(1500, 650), c},    // on its right edge
        {Px(1700, 200), line}, // the middle of the line
        {Px(1650, 150), 0},    // inside its box, off the stroke
        {Px(1603, 298), line}, // its lower-left end
        {Px(300, 150), a},     // other parts anywhere inside
    };
    for (const auto& k : cases) {
        formex()->SetSelection({});
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, k.at);
        const QList<int> selected = formex()->Selection();
        EXPECT_EQ(selected.value(0, 0), k.expected) << k.at.x() << "," << k.at.y();
    }
    // A rubber band drawn inside the frame selects what lies there instead of moving the frame.
    const int inner = formex()->AddPart(PartLabel, 1300, 550, 1400, 600);
    // The drag starts inside c but off its stroke, so it opens a rubber band instead of pressing
    // the frame; c's rect must come out unchanged.
    Drag(Px(1250, 530), Px(1450, 650));
    EXPECT_EQ(formex()->Selection(), QList<int>{inner});
    EXPECT_EQ(Rect(c), (BillRect{1200, 500, 1500, 700}));
}

TEST_F(BillEditorDesignTest, DraggingMovesTheWholeSelectionInTenthsOfAMillimetre) {
    Click(a);
    Click(b, Qt::ShiftModifier);
    EXPECT_EQ(formex()->Selection(), (QList<int>{a, b}));
    // Both selected parts move by the same 123 by 47 tenths, while c, which is not selected, stays
    // where it is.
    Drag(Centre(a), Centre(a) + QPoint(123, 47));
    EXPECT_EQ(Rect(a), (BillRect{223, 147, 623, 247}));
    EXPECT_EQ(Rect(b), (BillRect{823, 347, 1123, 427}));
    EXPECT_EQ(Rect(c), (BillRect{1200, 500, 1500, 700}));
    Click(b); // a click without a drag picks one part out of the selection
    EXPECT_EQ(formex()->Selection(), QList<int>{b});
}

TEST_F(BillEditorDesignTest, DraggingWithSnapPutsThePressedPartOnTheGrid) {
    editor.SetGrid(50, true);
    Click(a);
    Drag(Centre(a), Centre(a) + QPoint(123, 47));
    // The pressed part's top-left snaps to the 50 grid: 100 + 123 = 223 becomes 200, and 100 + 47
    // = 147 becomes 150. Its size of 400 x 100 is kept.
    EXPECT_EQ(Rect(a), (BillRect{200, 150, 600, 250}));
}

TEST_F(BillEditorDesignTest, HandlesResizeTheEdgesTheyHold) {
    Click(a);
    const QRectF r = canvas()->Geometry().ToPixels(Rect(a));
    Drag(r.bottomRight().toPoint(), r.bottomRight().toPoint() + QPoint(80, 30));
    // The bottom-right handle moved 80 right and 30 down: right goes from 500 to 580 and bottom
    // from 200 to 230.
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 580, 230}));
    // (100,165) is the middle of a's left edge, since (100 + 230) / 2 = 165. The drag's vertical
    // part of 135 is ignored for this handle.
    Drag(Px(100, 165), Px(60, 300));
    EXPECT_EQ(Rect(a), (BillRect{60, 100, 580, 230})); // the left handle moves only the left edge
    // A handle cannot turn the part inside out.
    Drag(Px(60, 165), Px(900, 165));
    // Dragged past the right edge, the left edge stops one tenth short of it, at 580 - 1, leaving
    // a width of 1.
    EXPECT_EQ(Rect(a).left, 579);
    EXPECT_EQ(Rect(a).right, 580);
}

TEST_F(BillEditorDesignTest, ResizingALineKeepsItsDirectionAndAllowsItToBeFlat) {
    const int line = formex()->AddPart(PartLine, 1600, 100, 1800, 100);
    ASSERT_TRUE(formex()->SetPartRect(line, 0, 1800, 100, 1600, 300)); // drawn right to left, downwards
    formex()->SetSelection({line});
    Drag(Px(1800, 300), Px(1900, 100)); // the bottom-right handle: the line's start, flattened
    // The handle moved the larger x, stored in left (1800 becomes 1900), and the larger y, stored
    // in bottom (300 becomes 100). Bottom now equals top, so the line turned horizontal instead of
    // being refused.
    EXPECT_EQ(Rect(line), (BillRect{1900, 100, 1600, 100}));
}

TEST_F(BillEditorDesignTest, HoverCursorTellsWhatAPressWouldDo) {
    formex()->SetSelection({a});
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {{Px(500, 200), Qt::SizeFDiagCursor},
                 {Px(300, 200), Qt::SizeVerCursor},
                 {Px(100, 150), Qt::SizeHorCursor},
                 {Px(850, 340), Qt::SizeAllCursor},
                 {Px(700, 100), Qt::ArrowCursor}};
    for (const auto& c : cases) {
        Hover(c.at);
        EXPECT_EQ(canvas()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
    formex()->SetPartLocked(a, true);
    Hover(Px(500, 200));
    // A locked part's handles give no resize cursor.
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BillEditorDesignTest, ArrowKeysNudgeAndShiftTakesBiggerSteps) {
    Click(a);
    QTest::keyClick(canvas(), Qt::Key_Right);
    // A plain arrow press moves 5 tenths, and with Shift it moves 50.
    EXPECT_EQ(Rect(a), (BillRect{105, 100, 505, 200}));
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Rect(a), (BillRect{105, 150, 505, 250}));
    QTest::keyClick(canvas(), Qt::Key_Left);
    QTest::keyClick(canvas(), Qt::Key_Up);
    EXPECT_EQ(Rect(a), (BillRect{100, 145, 500, 245}));
    QTest::keyClick(canvas(), Qt::Key_Right, Qt::ControlModifier); // Ctrl resizes
    QTest::keyClick(canvas(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Right moved the right edge from 500 to 505, and Ctrl+Shift+Up moved the bottom edge
    // from 245 to 195, leaving the top at 145.
    EXPECT_EQ(Rect(a), (BillRect{100, 145, 505, 195}));
    editor.SetGrid(20, true);
    QTest::keyClick(canvas(), Qt::Key_Left);
    // With a snapping 20 grid, one Left press moves one grid step: 100 becomes 80 and 505 becomes
    // 485.
    EXPECT_EQ(Rect(a), (BillRect{80, 145, 485, 195}));
}

TEST_F(BillEditorDesignTest, LockedPartsNeitherMoveNorResize) {
    formex()->SetSelection({a, b});
    // Both parts were unlocked, so toggling locks the whole selection.
    editor.ToggleLock();
    EXPECT_TRUE(formex()->GetPartLocked(a));
    EXPECT_TRUE(formex()->GetPartLocked(b));
    formex()->SetPartLocked(b, false);
    Drag(Centre(a), Centre(a) + QPoint(100, 100));
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    // The drag started on the locked part a, yet the unlocked b moved by the full 100, 100.
    EXPECT_EQ(Rect(b), (BillRect{800, 400, 1100, 480})); // the unlocked one of the selection moves
    QTest::keyClick(canvas(), Qt::Key_Left);
    QTest::keyClick(canvas(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    formex()->SetSelection({a});
    const QRectF r = canvas()->Geometry().ToPixels(Rect(a));
    Drag(r.bottomRight().toPoint(), r.bottomRight().toPoint() + QPoint(50, 50));
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    editor.ToggleLock();
    EXPECT_FALSE(formex()->GetPartLocked(a));
}

// AlignLeft lines up the lefts at 100, the leftmost of the three, and keeps each part's width (c
// stays 300 wide); one Undo brings back every part's place.
TEST_F(BillEditorDesignTest, ArrangeAlignsThreePartsAndLeavesLockedOnesInPlace) {
    formex()->SetSelection({a, b, c});
    ASSERT_TRUE(editor.Arrange(CBillDocument::AlignLeft));
    EXPECT_EQ(Rect(b).left, 100);
    EXPECT_EQ(Rect(c).left, 100);
    EXPECT_EQ(Rect(c).Width(), 300);
    editor.Undo();
    EXPECT_EQ(Rect(b).left, 700);
    EXPECT_EQ(Rect(c).left, 1200);

    formex()->SetPartLocked(c, true);
    ASSERT_TRUE(editor.Arrange(CBillDocument::SameWidth));
    // b takes a's width of 400, while the locked c keeps its rect.
    EXPECT_EQ(Rect(b).Width(), 400);
    EXPECT_EQ(Rect(c), (BillRect{1200, 500, 1500, 700}));
    formex()->SetPartLocked(c, false);
    formex()->SetPartLocked(b, true);
    ASSERT_TRUE(editor.Arrange(CBillDocument::SpaceVertical));
    // b keeps its place under SpaceVertical because it is now locked; its width of 400 remains
    // from SameWidth.
    EXPECT_EQ(Rect(b), (BillRect{700, 300, 1100, 380}));
}

TEST_F(BillEditorDesignTest, UndoAndRedoTakeADragAsOneStep) {
    QSignalSpy modified(&editor, &CBillEditor::ModifiedChanged);
    Click(a);
    EXPECT_FALSE(editor.CanUndo()); // selecting changes nothing
    Drag(Centre(a), Centre(a) + QPoint(200, 100));
    EXPECT_EQ(Rect(a), (BillRect{300, 200, 700, 300}));
    EXPECT_TRUE(editor.IsModified());
    editor.Undo();
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(formex()->Selection(), QList<int>{a});
    // Both redo bindings, on the offscreen platform and on X11 alike.
    QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Rect(a), (BillRect{300, 200, 700, 300}));
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Rect(a), (BillRect{300, 200, 700, 300}));
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    // Six flips of the modified flag: the drag, the undo, Ctrl+Y, Ctrl+Z, Ctrl+Shift+Z and the
    // last Ctrl+Z.
    EXPECT_EQ(modified.count(), 6);

    // A new change after an undo drops the redo steps.
    editor.MoveSelection(10, 0);
    EXPECT_FALSE(editor.CanRedo());

    // A new template starts afresh: nothing to undo, nothing modified.
    formex()->SetDocument(CBillDocument());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(BillEditorDesignTest, AHeldArrowKeyIsOneUndoStep) {
    Click(a);
    QTest::keyClick(canvas(), Qt::Key_Right); // a step of its own
    QTest::keyClick(canvas(), Qt::Key_Down);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(canvas(), &repeat);
    }
    // Right moved x by 5. The Down press moved y by 5 and its five auto-repeats by 25 more: 100 +
    // 5 + 25 = 130.
    EXPECT_EQ(Rect(a), (BillRect{105, 130, 505, 230}));
    editor.Undo();
    // The first Undo takes back the Down press and all its repeats together; the second takes back
    // Right.
    EXPECT_EQ(Rect(a), (BillRect{105, 100, 505, 200}));
    editor.Undo();
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
}

TEST_F(BillEditorDesignTest, CutAndPasteKeepPropertiesAndPasteBesideTheOriginal) {
    formex()->SetPartProperty(a, "inputMode", 1);
    formex()->SetPartProperty(a, "fontSize", 14.0);
    formex()->SetPartProperty(a, "prefix", QStringLiteral("¥"));
    formex()->SetPartLocked(a, true);
    const CBillPart original = *formex()->Document().Part(a);
    formex()->SetSelection({a});
    QTest::keyClick(canvas(), Qt::Key_X, Qt::ControlModifier);
    // A type of -1 shows that the cut removed a from the document.
    EXPECT_EQ(formex()->GetPartType(a), -1);
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(formex()->Selection().size(), 1);
    const CBillPart pasted = *formex()->Document().Part(formex()->Selection()[0]);
    EXPECT_EQ(pasted.Name(), original.Name());
    EXPECT_EQ(pasted.Rect(), original.Rect());
    EXPECT_EQ(pasted.StoredValues(), original.StoredValues());
    EXPECT_TRUE(pasted.Locked());

    // After the first paste, the original's place and name are in use again, so this paste lands
    // 50 tenths right and 50 down under a different name.
    editor.Paste(); // the place is taken now: beside it, under a new name
    const CBillPart again = *formex()->Document().Part(formex()->Selection()[0]);
    EXPECT_EQ(again.Rect(), original.Rect().Translated(50, 50));
    EXPECT_NE(again.Name(), original.Name());

    // Into another template.
    CBillEditor other;
    // The clipboard belongs to the application, so a second editor with its own empty template can
    // paste what the first one cut.
    other.Paste();
    ASSERT_EQ(other.Formex()->Document().PartCount(), 1);
    EXPECT_EQ(other.Formex()->Document().Parts()[0].StoredValues(), original.StoredValues());
}

TEST_F(BillEditorDesignTest, CopyWithoutSelectionLeavesTheClipboardAlone) {
    QApplication::clipboard()->setText(QStringLiteral("别的内容"));
    formex()->SetSelection({});
    editor.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("别的内容"));
    editor.Paste();
    // The clipboard still holds plain text, and pasting it adds no part.
    EXPECT_EQ(formex()->Document().PartCount(), 3);
}

TEST_F(BillEditorDesignTest, DeleteKeyAsksTheDesignerWhenItListensElseDeletes) {
    QSignalSpy removed(&editor, &CBillEditor::PartsRemoved);
    formex()->SetSelection({a, b});
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(formex()->Document().PartCount(), 1);
    ASSERT_EQ(removed.count(), 1);
    // Both ids arrive in one PartsRemoved signal, and one Undo brings both parts back.
    EXPECT_EQ(removed[0][0].value<QList<int>>(), (QList<int>{a, b}));
    editor.Undo(); // both come back in one step
    EXPECT_EQ(formex()->Document().PartCount(), 3);

    int asked = 0;
    QObject::connect(&editor, &CBillEditor::DeleteRequested, [&] { ++asked; });
    formex()->SetSelection({c});
    // With a slot connected to DeleteRequested, the key only asks, and the part count stays at
    // three.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(formex()->Document().PartCount(), 3);
}

TEST_F(BillEditorDesignTest, RubberBandSelectsTheEnclosedPartsAndClickOnEmptyClears) {
    // The band from (50,50) to (1100,450) encloses a and b but not c, which starts at 1200.
    Drag(Px(50, 50), Px(1100, 450));
    EXPECT_EQ(formex()->Selection(), (QList<int>{a, b}));
    Drag(Px(1150, 450), Px(1600, 800), Qt::ShiftModifier);
    EXPECT_EQ(formex()->Selection(), (QList<int>{a, b, c}));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, Px(700, 100));
    EXPECT_TRUE(formex()->Selection().isEmpty());
    QTest::keyClick(canvas(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(formex()->Selection().size(), 3);
    // Ctrl+click takes b out of a full selection and leaves the others in order.
    Click(b, Qt::ControlModifier);
    EXPECT_EQ(formex()->Selection(), (QList<int>{a, c}));
}

TEST_F(BillEditorDesignTest, PickingToolChoosesAPartAndMovesNothing) {
    QSignalSpy picked(&editor, &CBillEditor::PartPicked);
    formex()->SetToolMode(CFormex::ToolLocked);
    // With the picking tool, pressing on b reports it once through PartPicked, and the drag moves
    // nothing.
    Drag(Centre(b), Centre(b) + QPoint(100, 100));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toInt(), b);
    EXPECT_EQ(Rect(b), (BillRect{700, 300, 1000, 380}));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, Px(700, 100));
    EXPECT_EQ(picked.count(), 1); // nothing there, nothing picked
    formex()->SetSelection({b});
    QTest::keyClick(canvas(), Qt::Key_Left);
    // Under this tool, neither arrow keys nor Delete change the selected part.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(Rect(b), (BillRect{700, 300, 1000, 380}));
}

TEST_F(BillEditorDesignTest, PickingWorksOverANoteBeingFilledWithoutOpeningEditors) {
    editor.SetMode(CBillEditor::FillMode);
    formex()->SetToolMode(CFormex::ToolLocked);
    QSignalSpy picked(&editor, &CBillEditor::PartPicked);
    Click(a);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toInt(), a);
    EXPECT_EQ(ActiveEditor(), nullptr);
    // In fill mode, Tab would normally step into the next part's editor; with the picking tool it
    // opens none.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(ActiveEditor(), nullptr);
}

TEST_F(BillEditorDesignTest, TabWalksTheSelectionThroughThePartsAndCtrlWheelZooms) {
    Click(a);
    // Tab steps from a to b to c and wraps round to a; Backtab from a wraps back to c.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(formex()->Selection(), QList<int>{b});
    QTest::keyClick(canvas(), Qt::Key_Tab);
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(formex()->Selection(), QList<int>{a});
    QTest::keyClick(canvas(), Qt::Key_Backtab);
    EXPECT_EQ(formex()->Selection(), QList<int>{c});

    editor.SetZoom(1.0);
    // One wheel notch (120) upward with Ctrl held zooms instead of scrolling.
    QWheelEvent up(QPointF(50, 50), editor.mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.viewport(), &up);
    EXPECT_DOUBLE_EQ(editor.Zoom(), 1.5);
    editor.StepZoom(false);
    editor.StepZoom(false);
    // From 1.5, two steps down reach 0.9.
    EXPECT_DOUBLE_EQ(editor.Zoom(), 0.9);
}

TEST_F(BillEditorDesignTest, HandToolScrollsInsteadOfMoving) {
    editor.resize(300, 200);
    QApplication::processEvents();
    formex()->SetToolMode(CFormex::ToolHand);
    editor.horizontalScrollBar()->setValue(400);
    editor.verticalScrollBar()->setValue(300);
    // The hand follows the mouse on the screen while the page slides away under it.
    const QPoint start = canvas()->mapToGlobal(Centre(b));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, Centre(b));
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(canvas(), canvas()->mapFromGlobal(start + QPoint(60, 40) * i / 4));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, canvas()->mapFromGlobal(start + QPoint(60, 40)));
    // Dragging the hand 60 right and 40 down scrolls the view back by the same distance: 400 - 60
    // = 340 and 300 - 40 = 260.
    EXPECT_EQ(editor.horizontalScrollBar()->value(), 340);
    EXPECT_EQ(editor.verticalScrollBar()->value(), 260);
    EXPECT_EQ(Rect(b), (BillRect{700, 300, 1000, 380}));
}

TEST_F(BillEditorDesignTest, RulerTicksStayOverThePageWhileItScrolls) {
    editor.SetRulerVisible(true);
    editor.resize(600, 400);
    QApplication::processEvents();
    auto* ruler = editor.findChild<CRulerBar*>();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->isVisible());
    // The ruler sits directly above the viewport, with no gap between them.
    EXPECT_EQ(ruler->geometry().bottom() + 1, editor.viewport()->geometry().top());
    // The 3 cm tick sits where 30 mm of the page lies in the window, before and after scrolling.
    auto tickAt = [&](int x) {
        const QImage img = ruler->grab().toImage();
        // Row 6 of the ruler image is dark only where a centimetre tick is drawn.
        return qGray(img.pixel(x, 6)) < 128; // only centimetre ticks reach this high
    };
    const int before = canvas()->mapTo(editor.viewport(), Px(300, 0)).x();
    EXPECT_TRUE(tickAt(before));
    // Five pixels are half a millimetre at this zoom, so no centimetre tick may appear there.
    EXPECT_FALSE(tickAt(before + 5));
    editor.horizontalScrollBar()->setValue(150);
    const int after = canvas()->mapTo(editor.viewport(), Px(300, 0)).x();
    // Scrolling by 150 moves the 3 cm mark 150 pixels left, and the tick must follow it.
    EXPECT_EQ(after, before - 150);
    EXPECT_TRUE(tickAt(after));
    EXPECT_FALSE(tickAt(before));
}

TEST_F(BillEditorDesignTest, TemplateMoveAndRenameAreStepsTheDesignerHears) {
    QSignalSpy renamed(&editor, &CBillEditor::PartRenamed);
    QSignalSpy changed(&editor, &CBillEditor::PartPropertiesChanged);
    editor.MoveBill(40, 80); // 1 cm left, 2 cm up
    // a moved by 100 tenths left and 200 up, from (100,100) to (0,-100).
    EXPECT_EQ(Rect(a), (BillRect{0, -100, 400, 0}));
    // One PartPropertiesChanged for each of the three parts moved.
    EXPECT_EQ(changed.count(), 3);
    ASSERT_TRUE(formex()->SetPartName(a, QStringLiteral("付款人")));
    ASSERT_EQ(renamed.count(), 1);
    // Argument 1 of PartRenamed is the old name, and argument 2 the new one.
    EXPECT_EQ(renamed[0][1].toString(), QStringLiteral("甲"));
    EXPECT_EQ(renamed[0][2].toString(), QStringLiteral("付款人"));
    editor.Undo();
    // Two Undo calls undo the rename and then the whole template move, so the move was a single
    // step.
    editor.Undo();
    EXPECT_EQ(Rect(a), (BillRect{100, 100, 500, 200}));
    EXPECT_EQ(formex()->GetPartName(a), QStringLiteral("甲"));
}

TEST_F(BillEditorDesignTest, DesignModeDoesNotEditValues) {
    Click(a);
    EXPECT_EQ(ActiveEditor(), nullptr);
    // Typing in design mode opens no editor, so the text of a stays empty.
    QTest::keyClicks(canvas(), "abc");
    EXPECT_EQ(formex()->GetPartText(a), "");
}

// While designing, every part shows its outline, also an empty edit box without a frame; filling shows
// only the face.
TEST_F(BillEditorDesignTest, EveryPartShowsItsOutlineWhileDesigning) {
    // a has no frame of its own, so any ink on its top edge can only come from the design outline.
    ASSERT_FALSE(formex()->Document().Part(a)->Bool("border"));
    formex()->SetSelection({});
    auto inkOnTopEdge = [this] {
        const QImage shot = canvas()->grab().toImage();
        const QRect r = canvas()->Geometry().ToPixels(Rect(a)).toAlignedRect();
        const QRgb page = shot.pixel(r.center());
        int ink = 0;
        // The count skips two pixels at each end and takes every pixel on the top edge that
        // differs from the page colour at the rect's centre.
        for (int x = r.left() + 2; x < r.right() - 2; ++x)
            ink += shot.pixel(x, r.top()) != page;
        return ink;
    };
    // More than 50 of the roughly 400 pixels along a's top edge must be inked while designing.
    EXPECT_GT(inkOnTopEdge(), 50);
    editor.SetMode(CBillEditor::FillMode);
    EXPECT_EQ(inkOnTopEdge(), 0);
}

// A rubber band around a horizontal or vertical line selects it, as it does any part it encloses.
TEST_F(BillEditorDesignTest, RubberBandSelectsFlatLines) {
    const int across = formex()->AddPart(PartLine, 100, 800, 900, 800);
    const int down = formex()->AddPart(PartLine, 1700, 100, 1700, 600);
    // Both lines have zero height or width, yet a band that encloses them still selects them.
    Drag(Px(50, 750), Px(950, 850));
    EXPECT_EQ(formex()->Selection(), QList<int>{across});
    Drag(Px(1650, 50), Px(1750, 650));
    EXPECT_EQ(formex()->Selection(), QList<int>{down});
}

// A pasted copy of a sub-table cell never shares the original's name, column and row.
TEST_F(BillEditorDesignTest, PastedSubTablePartTakesAFreeRow) {
    formex()->SetPartProperty(a, "subTableName", QStringLiteral("明细"));
    formex()->SetPartProperty(a, "subTableColName", QStringLiteral("品名"));
    formex()->SetPartProperty(a, "subTableRowNum", 1);
    formex()->SetSelection({a});
    editor.Copy();
    editor.Paste();
    editor.Paste();
    QSet<int> rows;
    for (const CBillPart& p : formex()->Document().Parts())
        if (p.Text("subTableColName") == QStringLiteral("品名"))
            rows.insert(p.Int("subTableRowNum"));
    // The original keeps row 1, and each paste takes the next free row: 2, then 3.
    EXPECT_EQ(rows, (QSet<int>{1, 2, 3}));
}

} // namespace
