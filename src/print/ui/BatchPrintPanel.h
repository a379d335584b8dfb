#pragma once

#include "note/PrintParamStruct.h"
#include "print/BatchPrintTypes.h"

#include <QWidget>
#include <functional>

class CPrinterInfo;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What both batch print dialogs ask: printer, "单页纸"/"连续纸" with the stored paper ("纸张模式：…",
// "纸型：%s"), "打印份数" with "逐份打印", "正向打印"/"侧向打印" and "参数设置".
class CBatchPrintPanel : public QWidget {
    Q_OBJECT
public:
    // The note's stored parameters for print type, direction and printer (-1: none stored).
    using LookUp =
        std::function<int(int printType, bool sideways, const QString& printer, PrinterParamStruct& params)>;
    // The note's parameter dialog for the print type ("参数设置").
    using Setup = std::function<void(int printType)>;

    // With ANYPRINTER the first printer entry leaves each note on its own printer.
    CBatchPrintPanel(const CPrinterInfo& printers, int printType, bool anyPrinter, QWidget* parent = nullptr);
    void SetLookUp(LookUp lookUp);
    void SetSetup(Setup setup) { m_setup = std::move(setup); }
    // Shows the stored paper of the note LOOKUP answers for (after the note or a choice changed).
    void UpdatePaper();
    // False, after "副本份数错误。", when the copies cannot be printed.
    bool CheckCopies() const;
    BatchPrintOptionsStruct Options() const;

    QComboBox* PrinterBox() const { return m_printer; }
    QRadioButton* SingleRadio() const { return m_single; }
    QRadioButton* ContinuousRadio() const { return m_continuous; }
    QLabel* PaperModeLabel() const { return m_paperMode; }
    QLabel* PaperLabel() const { return m_paper; }
    QSpinBox* CopiesBox() const { return m_copies; }
    QCheckBox* CollateBox() const { return m_collate; }
    QRadioButton* UprightRadio() const { return m_upright; }
    QRadioButton* SidewaysRadio() const { return m_sideways; }
    QPushButton* SetupButton() const { return m_setupButton; }

    static QString PaperModeText(int paperMode);

private:
    LookUp m_lookUp;
    Setup m_setup;
    bool m_choosingPrinter = false;
    QComboBox* m_printer;
    QRadioButton* m_single;
    QRadioButton* m_continuous;
    QLabel* m_paperMode;
    QLabel* m_paper;
    QSpinBox* m_copies;
    QCheckBox* m_collate;
    QRadioButton* m_upright;
    QRadioButton* m_sideways;
    QPushButton* m_setupButton;
};
