#pragma once

#include <QDialog>

class CNotePrintFlow;
class CFormex;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

// "打印预览": the page as it will print on a chosen printer, with that printer's offsets and paper for this
// note. "打印" closes it with the printer chosen; the window then prints with it.
class CPreviewDlg : public QDialog {
    Q_OBJECT
public:
    CPreviewDlg(CNotePrintFlow& flow, const CFormex& formex, const QStringList& printers,
                const QString& current, QWidget* parent = nullptr);
    QString ChosenPrinter() const;
    QComboBox* PrinterBox() const { return m_printer; }
    QLabel* Page() const { return m_page; }
    // What the last rendering reported: the print result code (1 when the page could be laid out).
    int LastResult() const { return m_result; }

private:
    void Render();

    CNotePrintFlow& m_flow;
    const CFormex& m_formex;
    QComboBox* m_printer;
    QCheckBox* m_face;
    QLabel* m_info;
    QLabel* m_page;
    int m_result = 0;
};
