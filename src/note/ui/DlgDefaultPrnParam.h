#pragma once

#include "note/PrintParamStruct.h"
#include "note/PrinterInfo.h"

#include <QDialog>

class CAdoConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "内置打印参数": the built-in default parameters per printer driver, feed direction and system type, with
// the picture of how the paper is fed. Offsets are shown as stored.
class CDlgDefaultPrnParam : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDefaultPrnParam(const CPrinterInfo* printers = nullptr, CAdoConnection* connection = nullptr,
                                 QWidget* parent = nullptr);

    QListWidget* DriverList() const { return m_drivers; }
    QComboBox* DirectionBox() const { return m_direction; }
    QComboBox* SystemBox() const { return m_system; }
    QRadioButton* ModeRadio(int mode) const { return m_mode[mode]; }
    QRadioButton* AlignRadio(int align) const { return m_align[align]; }
    QComboBox* PaperBox() const { return m_paper; }
    QLineEdit* LeftEdit() const { return m_left; }
    QLineEdit* TopEdit() const { return m_top; }
    QLabel* Picture() const { return m_picture; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ImportButton() const { return m_import; }
    // The picture file "修改" stores with the default (chosen with "图片...").
    void SetPictureFile(const QString& path) { m_pictureFile = path; }

    // "修改": saves what the dialog shows; "导入": imports "defaultPrinter.ini" of the configuration folder.
    bool SaveCurrent();
    bool ImportFile();

private:
    void FillDrivers();
    void LoadCurrent();
    void FillPapers();
    void ShowPicture(const QByteArray& data);
    const CPrinterInfo& Printers() const { return m_printers ? *m_printers : m_systemPrinters; }

    const CPrinterInfo* m_printers;
    CPrinterInfo m_systemPrinters;
    CAdoConnection* m_connection;
    PrinterParamStruct m_record;
    QString m_pictureFile;
    QListWidget* m_drivers;
    QComboBox* m_direction;
    QComboBox* m_system;
    QRadioButton* m_mode[3];
    QRadioButton* m_align[3];
    QComboBox* m_paper;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLabel* m_picture;
    QPushButton* m_save;
    QPushButton* m_import;
};
