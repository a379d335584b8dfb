#pragma once

#include <QDialog>

class CNoteDesignDoc;
class QLineEdit;

// "移动模板": moves every part of the template left and up by distances in centimetres.
class CDlgNoteMove : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoteMove(CNoteDesignDoc& doc, QWidget* parent = nullptr);
    QLineEdit* LeftEdit() const { return m_left; }
    QLineEdit* UpEdit() const { return m_up; }
    void accept() override;

private:
    CNoteDesignDoc& m_doc;
    QLineEdit* m_left;
    QLineEdit* m_up;
};
