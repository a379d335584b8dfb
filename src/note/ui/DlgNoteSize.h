#pragma once

#include <QDialog>

class CNoteDesignDoc;
class QLineEdit;

// "票据尺寸": the bill's width and height in whole centimetres.
class CDlgNoteSize : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoteSize(CNoteDesignDoc& doc, QWidget* parent = nullptr);
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    void accept() override;

private:
    CNoteDesignDoc& m_doc;
    QLineEdit* m_width;
    QLineEdit* m_height;
};
