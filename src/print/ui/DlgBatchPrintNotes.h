#pragma once

#include "note/PrintParamStruct.h"
#include "print/BatchPrintTypes.h"

#include <QDialog>
#include <QList>
#include <functional>

class CBatchPrintPanel;
class CPrinterInfo;
class QCheckBox;
class QTableWidget;

// "打印" for the jobs of several notes: a grid of the notes with the range of each (empty: all), the
// common choices, "交叉打印" and "切换票据时提醒换纸".
class CDlgBatchPrintNotes : public QDialog {
    Q_OBJECT
public:
    struct NoteRowStruct {
        QString noteId;
        QString noteName;
        int rowCount = 0; // jobs listed for the note
    };
    using LookUp = std::function<int(const QString& noteId, int printType, bool sideways,
                                     const QString& printer, PrinterParamStruct& params)>;

    CDlgBatchPrintNotes(const CPrinterInfo& printers, int printType, const QList<NoteRowStruct>& notes,
                        QWidget* parent = nullptr);
    // Paper texts for the note of the current grid row.
    void SetLookUp(LookUp lookUp);
    CBatchPrintPanel* Panel() const { return m_panel; }
    // Per note, the 1-based rows to print (valid after OK), in grid order.
    const QList<QList<int>>& Rows() const { return m_rows; }
    BatchPrintOptionsStruct Options() const;
    void accept() override;

    QTableWidget* Grid() const { return m_grid; }
    QCheckBox* InterleaveBox() const { return m_interleave; }
    QCheckBox* ReminderBox() const { return m_reminder; }
    // The note of the current grid row ("参数设置" sets its parameters).
    QString CurrentNote() const;

private:
    QList<NoteRowStruct> m_notes;
    QList<QList<int>> m_rows;
    LookUp m_lookUp;
    CBatchPrintPanel* m_panel;
    QTableWidget* m_grid;
    QCheckBox* m_interleave;
    QCheckBox* m_reminder;
};
