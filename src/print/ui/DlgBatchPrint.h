#pragma once

#include "print/BatchPrintTypes.h"

#include <QDialog>
#include <QList>

class CBatchPrintPanel;
class CPrinterInfo;
class QLineEdit;
class QRadioButton;

// "打印" for the jobs of one note: the common choices and the range of list rows, "全部", "选定内容" or
// "指定范围" ("1,3,5-12").
class CDlgBatchPrint : public QDialog {
    Q_OBJECT
public:
    // ROWCOUNT jobs are listed; SELECTED are the 1-based rows chosen in the list.
    CDlgBatchPrint(const CPrinterInfo& printers, int printType, int rowCount, const QList<int>& selected,
                   QWidget* parent = nullptr);
    CBatchPrintPanel* Panel() const { return m_panel; }
    // The 1-based list rows to print, ascending; valid after OK.
    const QList<int>& Rows() const { return m_rows; }
    BatchPrintOptionsStruct Options() const;
    void accept() override;

    QRadioButton* AllRadio() const { return m_all; }
    QRadioButton* SelectedRadio() const { return m_selectedRadio; }
    QRadioButton* RangeRadio() const { return m_rangeRadio; }
    QLineEdit* RangeEdit() const { return m_range; }

private:
    int m_rowCount;
    QList<int> m_selected;
    QList<int> m_rows;
    CBatchPrintPanel* m_panel;
    QRadioButton* m_all;
    QRadioButton* m_selectedRadio;
    QRadioButton* m_rangeRadio;
    QLineEdit* m_range;
};
