#pragma once

#include "journal/AcctBookStruct.h"
#include "journal/JournalContext.h"

#include <QDialog>

class CCbxSettleMode;
class CCbxSummary;
class CTbxBase;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "增加日记账" / "日记账编辑" (and their "-- 汇兑损益" forms): one journal entry. OK runs the checks of
// CAcctBookEntryFlow and stores the entry, alone or with its partner on another account (deposits and
// transfers); with "连续操作" a new entry is cleared for the next one and the dialog stays open.
class CDlgAcctBookEdit : public QDialog {
    Q_OBJECT
public:
    // ENTRY: a new entry (ID 0) or a stored one; PARTNER_ACCT: the other account of a deposit or transfer.
    CDlgAcctBookEdit(const JournalContext& context, const AcctBookStruct& entry, bool exchange = false,
                     int partnerAcct = 0, QWidget* parent = nullptr);

    // How many entries were stored while the dialog was open.
    int SavedCount() const { return m_saved; }
    const AcctBookStruct& Entry() const { return m_entry; }

    QDateEdit* DateEdit() const { return m_date; }
    QDoubleSpinBox* DebitEdit() const { return m_debit; }
    QDoubleSpinBox* CreditEdit() const { return m_credit; }
    QDoubleSpinBox* RateEdit() const { return m_rate; }
    QLineEdit* VoucherEdit() const { return m_voucher; }
    QCheckBox* Continuous() const { return m_continuous; }
    QComboBox* SummaryBox() const;

    // OK checks the entry and keeps it in Entry() without storing it (an entry a note makes, stored with its
    // partner afterwards).
    void SetCheckOnly(bool checkOnly) { m_checkOnly = checkOnly; }

    void accept() override;

private:
    void Build();
    void Show(const AcctBookStruct& e);
    void Gather(AcctBookStruct& e) const;
    void Renumber();
    void UpdateLocal();

    JournalContext m_ctx;
    AcctBookStruct m_entry;
    bool m_exchange;
    int m_partnerAcct;
    bool m_foreign = false;
    bool m_words = false, m_cashText = false, m_vouchText = false, m_autoNumber = false;
    int m_saved = 0;
    bool m_checkOnly = false;

    QDateEdit* m_date = nullptr;
    QComboBox* m_word = nullptr;
    QSpinBox* m_cashNum = nullptr;
    QLineEdit* m_cashStr = nullptr;
    QLineEdit* m_voucher = nullptr;
    QDoubleSpinBox* m_debit = nullptr;
    QDoubleSpinBox* m_credit = nullptr;
    QDoubleSpinBox* m_rate = nullptr;
    QLabel* m_local = nullptr;
    CCbxSummary* m_summary = nullptr;
    CCbxSettleMode* m_settleMode = nullptr;
    QLineEdit* m_settleId = nullptr;
    QComboBox* m_dept = nullptr;
    CTbxBase* m_person = nullptr;
    CTbxBase* m_project = nullptr;
    QComboBox* m_unitType = nullptr;
    CTbxBase* m_unit = nullptr;
    QLineEdit* m_subject = nullptr;
    CTbxBase* m_custom[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_continuous = nullptr;
};
