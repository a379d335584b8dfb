#pragma once

#include <QDialog>

class CBaseCustom;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Adds a user column to a class (FIELDID 0) or changes one: its caption, and the width of a text column
// (only wider). The DDL runs on OK; a refused caption keeps the dialog open.
class CDlgBaseColumn : public QDialog {
    Q_OBJECT
public:
    CDlgBaseColumn(CBaseCustom& custom, int fieldId, QWidget* parent = nullptr);
    QLineEdit* CaptionEdit() const { return m_caption; }
    QComboBox* TypeBox() const { return m_type; }
    QSpinBox* WidthBox() const { return m_width; }

public slots:
    void OnOk();

private:
    CBaseCustom& m_custom;
    int m_fieldId;
    QLineEdit* m_caption;
    QComboBox* m_type;
    QSpinBox* m_width;
};
