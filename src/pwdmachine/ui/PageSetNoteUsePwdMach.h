#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class CPwdMachineSheetFlow;

// "票据选择": the notes whose passwords come from the device; chosen from the catalogue, added and removed,
// written on OK.
class CPageSetNoteUsePwdMach : public QWidget {
public:
    CPageSetNoteUsePwdMach(CPwdMachineSheetFlow& flow, QWidget* parent = nullptr);
    bool Apply();
    QComboBox* NoteBox() const { return m_notes; }
    QListWidget* Grid() const { return m_grid; }
    void Add();
    void Remove();

private:
    CPwdMachineSheetFlow& m_flow;
    QComboBox* m_notes;
    QListWidget* m_grid;
};
