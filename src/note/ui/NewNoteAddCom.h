/*
 * Declares the wizard page that adds the new note to the user's common notes with a short name, a
 * style image and a logo image; the wizard reads the choices through the getters.
 */
#pragma once

#include <QWizardPage>

class CAdoConnection;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Page that makes the new note one of the user's frequently used notes.
class CNewNoteAddCom : public QWizardPage {
    Q_OBJECT
public:
    explicit CNewNoteAddCom(CAdoConnection& connection, QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;
    bool AddCommon() const;
    QString ShortName() const;
    int ImgTypeID() const;
    int ImgLogoID() const;
    QCheckBox* CommonCheck() const { return m_common; }
    QLineEdit* ShortNameEdit() const { return m_shortName; }

private:
    QCheckBox* m_common;
    QLineEdit* m_shortName;
    QComboBox* m_style;
    QComboBox* m_logo;
};
