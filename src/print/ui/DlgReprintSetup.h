#pragma once

#include <QDialog>

class QRadioButton;

// "重新打印设置": reprint only, or overwrite the earlier record; and, when the note was redesigned since
// the record was printed, whether to print with the template of then or of now.
class CDlgReprintSetup : public QDialog {
    Q_OBJECT
public:
    CDlgReprintSetup(bool templateChanged, QWidget* parent = nullptr);
    bool Overwrite() const;
    bool TemplateOfThen() const;
    QRadioButton* OnlyButton() const { return m_only; }
    QRadioButton* OverwriteButton() const { return m_overwrite; }
    QRadioButton* ThenButton() const { return m_then; }

private:
    QRadioButton* m_only;
    QRadioButton* m_overwrite;
    QRadioButton* m_then = nullptr;
    QRadioButton* m_now = nullptr;
};
