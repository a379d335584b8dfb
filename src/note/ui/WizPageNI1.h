#pragma once

#include <QWizardPage>

class CFormex;
class QLabel;
class QLineEdit;

// First page of the import wizard: the template file, checked and previewed.
class CWizPageNI1 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPageNI1(CFormex& preview, QWidget* parent = nullptr);
    bool validatePage() override;
    QString Path() const;
    QLineEdit* PathEdit() const { return m_path; }

private:
    void Browse();
    CFormex& m_preview;
    QLineEdit* m_path;
};
