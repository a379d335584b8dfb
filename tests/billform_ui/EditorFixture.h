#pragma once

#include "billform/Formex.h"
#include "billform/ui/BillCanvas.h"
#include "billform/ui/BillEditor.h"
#include "billform/ui/FillController.h"

#include <QTest>
#include <gtest/gtest.h>

// An editor on screen over a given template, with helpers that click and type as a user does.
class EditorFixture : public ::testing::Test {
protected:
    void Show(const CBillDocument& doc, CBillEditor::Mode mode) {
        editor.Formex()->SetDocument(doc);
        editor.ResetHistory();
        editor.SetMode(mode);
        editor.resize(900, 500);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    // The zoom at which one canvas pixel is exactly 0.1 mm, so positions can be checked exactly.
    void ZoomToOnePixelPerTenth() { editor.SetZoom(BillUnits::kTenthsPerInch / canvas()->logicalDpiX()); }
    CFormex* formex() { return editor.Formex(); }
    CBillCanvas* canvas() { return editor.Canvas(); }
    QPoint Px(int xTenths, int yTenths) { return canvas()->Geometry().ToPixels(xTenths, yTenths).toPoint(); }
    QPoint Centre(int part) {
        return canvas()->Geometry().ToPixels(formex()->Document().Part(part)->Rect()).center().toPoint();
    }
    void Click(int part, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(canvas(), Qt::LeftButton, mods, Centre(part));
    }
    // Types text key by key, Chinese included (QTest's own key mapping knows ASCII only).
    static void TypeText(QWidget* w, const QString& text) {
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(w, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    BillRect Rect(int part) { return formex()->Document().Part(part)->Rect(); }
    QWidget* ActiveEditor() { return editor.Filling()->ActiveEditor(); }

    CBillEditor editor;
};
