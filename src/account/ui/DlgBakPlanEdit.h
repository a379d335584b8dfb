#pragma once

#include "account/BakPlanInfo.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class QTimeEdit;

// "备份计划编辑": account set (open ones only), cycle, day and time of a backup plan.
class CDlgBakPlanEdit : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBakPlanEdit(const BakPlanStruct& plan, QWidget* parent = nullptr);
    BakPlanStruct Plan() const;
    QComboBox* DayBox() const { return m_day; }
    QRadioButton* CycleButton(int cycle) const { return m_cycle[cycle]; }

public slots:
    void accept() override;

private:
    void FillDays();

    BakPlanStruct m_plan;
    QComboBox* m_account;
    QRadioButton* m_cycle[3];
    QComboBox* m_day;
    QTimeEdit* m_time;
};
