/*
 * Edits one backup plan: account set, a daily, weekly or monthly cycle, the day within the cycle
 * and the time of day. FillDays rebuilds the day list whenever the cycle changes. Plan() reads the
 * widgets back into a copy of the plan passed in and derives the database name from the chosen
 * set.
 */
#include "account/ui/DlgBakPlanEdit.h"

#include "account/AccountInfo.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

CDlgBakPlanEdit::CDlgBakPlanEdit(const BakPlanStruct& plan, QWidget* parent)
    : QDialog(parent), m_plan(plan), m_account(new QComboBox), m_day(new QComboBox), m_time(new QTimeEdit) {
    setWindowTitle("备份计划编辑");
    for (const AccountStruct& a : CAccountInfo().ListAccounts()) {
        // Only open sets are listed, plus the plan's own set even if closed, so an existing plan
        // on a closed set still shows its set.
        if (a.haveClose == 0 || a.id == plan.acctId)
            m_account->addItem(QString("%1<%2>").arg(a.acctName).arg(a.id), a.id);
    }
    // findData returns -1 when the plan's set is not listed, for example a new plan, and the first
    // entry is then chosen.
    m_account->setCurrentIndex(qMax(0, m_account->findData(plan.acctId)));
    auto* group = new QButtonGroup(this);
    auto* cycles = new QHBoxLayout;
    // The button index is the cycType value, and FillDays and Plan index m_cycle with the Daily,
    // Weekly and Monthly constants. These must therefore be 0, 1 and 2 in this order.
    const char* names[] = {"每日", "每周", "每月"};
    for (int i = 0; i < 3; ++i) {
        m_cycle[i] = new QRadioButton(names[i]);
        group->addButton(m_cycle[i], i);
        cycles->addWidget(m_cycle[i]);
    }
    // An out-of-range cycType is clamped: 5 becomes monthly and -1 becomes daily.
    m_cycle[qBound(0, plan.cycType, 2)]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this] { FillDays(); });
    FillDays();
    // This must run after FillDays has filled the list. A stored day that is not listed, such as 9
    // on a weekly plan, leaves the first entry selected.
    const int day = m_day->findData(plan.cycValue);
    if (day >= 0)
        m_day->setCurrentIndex(day);
    m_time->setDisplayFormat("HH:mm:ss");
    // Plans without a valid time default to 02:00.
    m_time->setTime(plan.bakTime.isValid() ? plan.bakTime.time() : QTime(2, 0));
    auto* form = new QFormLayout;
    form->addRow("账套", m_account);
    form->addRow("备份周期", cycles);
    form->addRow("日期", m_day);
    form->addRow("时间", m_time);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBakPlanEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgBakPlanEdit::FillDays() {
    m_day->clear();
    if (m_cycle[BakPlanStruct::Weekly]->isChecked()) {
        const char* days[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
        // Weekdays are stored as 1 to 7 starting with Monday. Monthly days are 1 to 31, with 0
        // meaning the end of the month. A daily cycle leaves the list empty and disabled.
        for (int i = 0; i < 7; ++i)
            m_day->addItem(days[i], i + 1);
    } else if (m_cycle[BakPlanStruct::Monthly]->isChecked()) {
        for (int i = 1; i <= 31; ++i)
            m_day->addItem(QString("%1日").arg(i), i);
        m_day->addItem("月末", 0);
    }
    m_day->setEnabled(!m_cycle[BakPlanStruct::Daily]->isChecked());
}

BakPlanStruct CDlgBakPlanEdit::Plan() const {
    BakPlanStruct p = m_plan;
    p.acctId = m_account->currentData().toInt();
    p.dbName = CAccountInfo().DatabaseName(p.acctId);
    for (int i = 0; i < 3; ++i) {
        if (m_cycle[i]->isChecked())
            p.cycType = i;
    }
    // For a daily cycle the list is empty, so the value is fixed at 0 instead of read from it.
    p.cycValue = p.cycType == BakPlanStruct::Daily ? 0 : m_day->currentData().toInt();
    // Only the time is edited, so the saved date is always the day of saving.
    p.bakTime = QDateTime(QDate::currentDate(), m_time->time());
    return p;
}

void CDlgBakPlanEdit::accept() {
    // The index is -1 only when the combo is empty, that is when no set can be chosen.
    if (m_account->currentIndex() < 0) {
        Prompt().Message("请至少选择一个账套。");
        return;
    }
    QDialog::accept();
}
