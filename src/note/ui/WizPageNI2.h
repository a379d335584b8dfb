#pragma once

#include "note/NoteImportFlow.h"

#include <QWizardPage>

class CFormex;
class CNoteInfo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Second page of the import wizard: what the file holds, and the name, type and images of the new note.
class CWizPageNI2 : public QWizardPage {
    Q_OBJECT
public:
    CWizPageNI2(CNoteInfo& notes, CFormex& preview, QWidget* parent = nullptr);
    void initializePage() override;
    void Collect(NoteImportStruct& item) const;
    QComboBox* TypeCombo() const { return m_type; }

private:
    void TypeChosen();
    CNoteInfo& m_notes;
    CFormex& m_preview;
    QLabel* m_info;
    QLineEdit* m_name;
    QComboBox* m_type;
    QComboBox* m_style;
    QComboBox* m_logo;
    QCheckBox* m_common;
};
