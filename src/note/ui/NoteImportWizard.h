/*
 * Declares the two-page import wizard. Both pages share the m_preview CFormex held here. accept()
 * builds the import from the pages and keeps the resulting note id for NoteID().
 */
#pragma once

#include "billform/Formex.h"

#include <QWizard>

class CNoteInfo;
class CWizPageNI1;
class CWizPageNI2;

// "导入模板向导": imports one template file into a folder.
class CNoteImportWizard : public QWizard {
    Q_OBJECT
public:
    CNoteImportWizard(CNoteInfo& notes, int levelId, QWidget* parent = nullptr);
    void accept() override;
    const QString& NoteID() const { return m_noteId; }
    CWizPageNI1* FilePage() const { return m_file; }
    CWizPageNI2* PropertyPage() const { return m_props; }

private:
    CNoteInfo& m_notes;
    int m_levelId;
    CFormex m_preview;
    CWizPageNI1* m_file;
    CWizPageNI2* m_props;
    QString m_noteId;
};
