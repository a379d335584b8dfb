#pragma once

// The schemes of CN_NoteRelateExt name template parts: a part renamed or removed in the designer takes its
// scheme rows with it (every relate type), inside the template's save.
void AddNoteRelateExtListener();
