/*
 * Approve-or-reject form for a note submission that shows the note name, submitter and submission
 * time. A reason field is enabled only while reject is checked. The caller reads the result after
 * exec through Approve and Reason.
 */
#include "print/ui/DlgQuotaDecision.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgQuotaDecision::CDlgQuotaDecision(const QString& noteName, const QString& submitter,
                                     const QDateTime& submitted, QWidget* parent)
    : QDialog(parent), m_approve(new QRadioButton(QStringLiteral("批准"), this)),
      m_reject(new QRadioButton(QStringLiteral("拒绝"), this)), m_reason(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("审批"));
    m_approve->setChecked(true);
    m_reason->setEnabled(false);
    m_reason->setMaxLength(200);
    // The field follows reject's checked state, so it turns on with reject and off with approve.
    // Text typed earlier stays in the field, but Reason ignores it unless reject is checked.
    connect(m_reject, &QRadioButton::toggled, m_reason, &QLineEdit::setEnabled);
    // The group keeps exactly one of the two choices checked.
    auto* group = new QButtonGroup(this);
    group->addButton(m_approve);
    group->addButton(m_reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("票据："), new QLabel(noteName, this));
    form->addRow(QStringLiteral("开票人："), new QLabel(submitter, this));
    form->addRow(QStringLiteral("提交时间："),
                 new QLabel(submitted.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")), this));
    auto* choice = new QHBoxLayout;
    choice->addWidget(m_approve);
    choice->addWidget(m_reject);
    choice->addStretch();
    form->addRow(QStringLiteral("审批结果："), choice);
    form->addRow(QStringLiteral("拒绝原因："), m_reason);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
    // A height of 0 lets the layout's minimum height decide.
    resize(380, 0);
}

bool CDlgQuotaDecision::Approve() const {
    return m_approve->isChecked();
}

QString CDlgQuotaDecision::Reason() const {
    // Empty when approving, trimmed and at most 200 characters when rejecting. An empty reason on
    // reject is not refused here.
    return m_reject->isChecked() ? m_reason->text().trimmed() : QString();
}
