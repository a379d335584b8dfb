#pragma once

#include "note/NoteCreateFlow.h"

#include <QWizardPage>

class CNoteInfo;
class QComboBox;
class QLineEdit;
class QPushButton;

// First page of the new-note wizard: name, preset format, type, colour, size and images.
class CNoteNewDlg : public QWizardPage {
    Q_OBJECT
public:
    explicit CNoteNewDlg(CNoteInfo& notes, QWidget* parent = nullptr);
    bool validatePage() override;
    // The answers of this page written into NOTE.
    void Collect(NewNoteStruct& note) const;

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QComboBox* PresetCombo() const { return m_preset; }

private:
    void PresetChosen();
    void SetColor(const QColor& color);
    static void SelectImage(QComboBox* combo, int id);

    CNoteInfo& m_notes;
    QLineEdit* m_name;
    QComboBox* m_preset;
    QComboBox* m_type;
    QPushButton* m_color;
    QColor m_backColor = Qt::white;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QComboBox* m_style;
    QComboBox* m_logo;
};
