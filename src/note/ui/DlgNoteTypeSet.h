#pragma once

#include <QDialog>

class CAdoConnection;
class QComboBox;

// "设置票据类型": one of the active note types.
class CDlgNoteTypeSet : public QDialog {
    Q_OBJECT
public:
    CDlgNoteTypeSet(CAdoConnection& connection, int currentType, QWidget* parent = nullptr);
    int ChosenType() const;

private:
    QComboBox* m_type;
};
