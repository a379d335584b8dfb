#pragma once

#include "reconcile/LedgerVerifyScope.h"

#include <QDialog>
#include <array>

class CAdoConnection;
class QCheckBox;
class QComboBox;

// "过滤" of the ledger reconciliation: the period range, the status and, optionally, the auxiliary items
// (each with its value) the two lists are narrowed to. OK is refused while the choice cannot be read.
class CDlgAcctVerifyFilter : public QDialog {
    Q_OBJECT
public:
    CDlgAcctVerifyFilter(CAdoConnection& conn, const LedgerVerifyScopeStruct& scope, int status,
                         QWidget* parent = nullptr);
    LedgerVerifyScopeStruct Scope() const;
    int Status() const;

    QComboBox* PeriodFrom() const { return m_from; }
    QComboBox* PeriodTo() const { return m_to; }
    QCheckBox* ByAux() const { return m_byAux; }
    QCheckBox* AuxOn(int aux) const { return m_auxOn[aux]; }
    QComboBox* AuxValue(int aux) const { return m_auxValue[aux]; }

    void accept() override;

private:
    LedgerVerifyScopeStruct m_scope;
    QComboBox* m_from;
    QComboBox* m_to;
    QComboBox* m_status;
    QCheckBox* m_byAux;
    std::array<QCheckBox*, LedgerVerifyScopeStruct::AuxCount> m_auxOn{};
    std::array<QComboBox*, LedgerVerifyScopeStruct::AuxCount> m_auxValue{};
};
