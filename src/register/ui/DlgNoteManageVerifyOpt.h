#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QSpinBox;

// "票据核销选项": the states to verify for a whole register account. "预开票" selects the pre-issued
// cheques (states 1 and 5); the cut-off date is shown as the dialog always did and not used.
class CDlgNoteManageVerifyOpt : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoteManageVerifyOpt(QWidget* parent = nullptr);
    QList<int> States() const;
    bool IncludeCanceled() const;
    QCheckBox* Box(int index) const { return m_boxes[index]; }

private:
    QList<QCheckBox*> m_boxes; // 未用票, 已领用, 已报销, 预开票, 核销已作废票据
    QDateEdit* m_cutOff;
    QSpinBox* m_days;
};
