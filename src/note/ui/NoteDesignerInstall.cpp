/*
 * Registers the "编辑票据模板" note command, which opens the designer for the chosen note, gated by the
 * NOTE/NOTEMODIFY right with its refusal message.
 */
#include "note/ui/NoteDesignerInstall.h"

#include "note/ui/NoteDesigner.h"
#include "widgets/UiRegistry.h"

void InstallNoteDesignerUi() {
    CUiRegistry::Instance().AddNoteCommand(
        {.id = "note.design",
         .caption = "编辑票据模板",
         .icon = "document-edit",
         .run = [](const QString& noteId) { CNoteDesigner::OpenNote(noteId); },
         .right = {"NOTE", "NOTEMODIFY", "您没有编辑票据模板的权限。"},
         .order = 25});
}
