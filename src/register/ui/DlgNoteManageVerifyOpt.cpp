/*
 * Asks which note states to verify for a register account and whether voided notes are included.
 * States maps the first four boxes to state codes and IncludeCanceled reads the fifth. The cut-off
 * date and the day count only mirror each other.
 */
#include "register/ui/DlgNoteManageVerifyOpt.h"

#include "register/RegisterClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgNoteManageVerifyOpt::CDlgNoteManageVerifyOpt(QWidget* parent) : QDialog(parent) {
    setWindowTitle("票据核销选项");
    for (const char* label : {"未用票", "已领用", "已报销", "预开票", "核销已作废票据"})
        m_boxes << new QCheckBox(QString::fromUtf8(label));
    // By default only 已报销 and 核销已作废票据 are ticked, so States gives [3] and IncludeCanceled gives
    // true.
    m_boxes[2]->setChecked(true);
    m_boxes[4]->setChecked(true);
    const QDate today = CRegisterClock::Now().date();
    m_days = new QSpinBox;
    m_days->setRange(0, 3650);
    m_days->setValue(30);
    m_cutOff = new QDateEdit(today.addDays(-30));
    m_cutOff->setDisplayFormat("yyyy-MM-dd");
    // Each change updates the other field. Qt emits only when the value really changes, so the
    // pair settles instead of looping. Example: 45 days sets the date to today minus 45.
    connect(m_days, &QSpinBox::valueChanged, this,
            [this, today](int d) { m_cutOff->setDate(today.addDays(-d)); });
    connect(m_cutOff, &QDateEdit::dateChanged, this,
            [this, today](const QDate& d) { m_days->setValue(int(d.daysTo(today))); });
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* b : m_boxes)
        layout->addWidget(b);
    auto* cut = new QHBoxLayout;
    cut->addWidget(new QLabel("核销截至"));
    cut->addWidget(m_cutOff);
    cut->addWidget(m_days);
    cut->addWidget(new QLabel("天以前"));
    layout->addLayout(cut);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QList<int> CDlgNoteManageVerifyOpt::States() const {
    QList<int> states;
    if (m_boxes[0]->isChecked())
        states << 0;
    // 预开票 stands for two states, 1 and 5. The list is built in state order, not in box order.
    if (m_boxes[3]->isChecked())
        states << 1 << 5;
    if (m_boxes[1]->isChecked())
        states << 2;
    if (m_boxes[2]->isChecked())
        states << 3;
    return states;
}

bool CDlgNoteManageVerifyOpt::IncludeCanceled() const {
    return m_boxes[4]->isChecked();
}
