#pragma once

#include <QDateTime>
#include <QDialog>

class QLineEdit;
class QRadioButton;

// "审批": the approver's decision on one submitted over-quota note, approve or reject with a reason. The
// checks and the confirmation are the approval flow's, after OK.
class CDlgQuotaDecision : public QDialog {
    Q_OBJECT
public:
    CDlgQuotaDecision(const QString& noteName, const QString& submitter, const QDateTime& submitted,
                      QWidget* parent = nullptr);
    bool Approve() const;
    QString Reason() const;

    QRadioButton* ApproveRadio() const { return m_approve; }
    QRadioButton* RejectRadio() const { return m_reject; }
    QLineEdit* ReasonEdit() const { return m_reason; }

private:
    QRadioButton* m_approve;
    QRadioButton* m_reject;
    QLineEdit* m_reason;
};
