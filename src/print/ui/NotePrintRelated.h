#pragma once

class CNotePrintWnd;

// The printing window's commands that open other windows: the related note in a second printing window,
// an earlier record of the same note ("整票参照") and an approved over-quota note ("已审票据").
namespace NotePrintRelated {
void Open(CNotePrintWnd& window);
void WholeNoteReference(CNotePrintWnd& window);
void ApprovedNotes(CNotePrintWnd& window);
} // namespace NotePrintRelated
