#include "note/ui/NoteImportWizard.h"

#include "app/AppState.h"
#include "note/NoteImportFlow.h"
#include "note/ui/WizPageNI1.h"
#include "note/ui/WizPageNI2.h"

CNoteImportWizard::CNoteImportWizard(CNoteInfo& notes, int levelId, QWidget* parent)
    : QWizard(parent), m_notes(notes), m_levelId(levelId) {
    setWindowTitle("导入模板向导");
    setWizardStyle(QWizard::ModernStyle);
    m_file = new CWizPageNI1(m_preview);
    m_props = new CWizPageNI2(notes, m_preview);
    addPage(m_file);
    addPage(m_props);
}

void CNoteImportWizard::accept() {
    NoteImportStruct item;
    item.path = m_file->Path();
    item.levelId = m_levelId;
    m_props->Collect(item);
    CNoteImportFlow flow(m_notes, CurrentUserID());
    m_noteId = flow.Import(item);
    // Cancel on a known bill id closes the wizard without a change; a failed import (already reported)
    // keeps it open, so nothing the user entered is lost.
    if (!m_noteId.isEmpty() || flow.Cancelled())
        QWizard::accept();
}
