#pragma once

#include <QColor>
#include <QDialog>

class CNoteDesignDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "设置背景": the template's background colour or picture; opens on the picture when there is one.
class CDlgNoteBkgndSet : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoteBkgndSet(CNoteDesignDoc& doc, QWidget* parent = nullptr);
    QRadioButton* ColorChoice() const { return m_colorChoice; }
    QRadioButton* PictureChoice() const { return m_pictureChoice; }
    QLineEdit* PathEdit() const { return m_path; }
    void SetColor(const QColor& color);
    void accept() override;

private:
    void Browse();
    CNoteDesignDoc& m_doc;
    QColor m_color;
    QRadioButton* m_colorChoice;
    QRadioButton* m_pictureChoice;
    QPushButton* m_colorButton;
    QLineEdit* m_path;
};
