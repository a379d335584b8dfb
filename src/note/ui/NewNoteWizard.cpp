/*
 * Implements the two-page new-note wizard: the first page collects the note's details, the second
 * its common-note settings, and accept merges both into one NewNoteStruct for CNoteCreateFlow.
 */
#include "note/ui/NewNoteWizard.h"

#include "app/AppState.h"
#include "note/NoteCreateFlow.h"
#include "note/NoteInfo.h"
#include "note/ui/NewNoteAddCom.h"
#include "note/ui/NoteNewDlg.h"

#include <QLineEdit>

CNewNoteWizard::CNewNoteWizard(CNoteInfo& notes, int levelId, QWidget* parent)
    : QWizard(parent), m_notes(notes), m_levelId(levelId) {
    setWindowTitle("新建票据向导");
    setWizardStyle(QWizard::ModernStyle);
    m_first = new CNoteNewDlg(notes);
    m_common = new CNewNoteAddCom(notes.Connection());
    addPage(m_first);
    addPage(m_common);
}

void CNewNoteWizard::accept() {
    NewNoteStruct note;
    m_first->Collect(note);
    note.levelId = m_levelId;
    note.addCommon = m_common->AddCommon();
    note.shortName = m_common->ShortName();
    note.commonImgTypeId = m_common->ImgTypeID();
    note.commonImgLogoId = m_common->ImgLogoID();
    // An empty NoteID means creation failed; the wizard then stays open so the user can correct
    // the input and finish again.
    m_noteId = CNoteCreateFlow(m_notes).Create(note, CurrentUserID());
    if (!m_noteId.isEmpty())
        QWizard::accept();
}
