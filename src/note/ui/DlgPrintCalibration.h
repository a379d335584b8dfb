#pragma once

#include "billform/BillDocument.h"
#include "billform/PrintParams.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "打印校准页": prints a grid over the note's parts onto the form with the current parameters; the user
// types how far the grid landed from where it belongs, and the offsets are corrected by it.
class CDlgPrintCalibration : public QDialog {
    Q_OBJECT
public:
    CDlgPrintCalibration(const CBillDocument& doc, const PrintParamsStruct& params,
                         QWidget* parent = nullptr);
    void accept() override;
    // Stored offsets after the correction (valid after OK).
    double CorrectedX() const { return m_correctedX; }
    double CorrectedY() const { return m_correctedY; }
    QLineEdit* ShiftXEdit() const { return m_shiftX; }
    QLineEdit* ShiftYEdit() const { return m_shiftY; }
    QPushButton* PrintButton() const { return m_print; }

private:
    void PrintPage();

    CBillDocument m_doc;
    PrintParamsStruct m_params;
    QLineEdit* m_shiftX;
    QLineEdit* m_shiftY;
    QPushButton* m_print;
    double m_correctedX = 0;
    double m_correctedY = 0;
};
