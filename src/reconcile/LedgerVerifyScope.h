#pragma once

#include <QString>
#include <array>

// What a ledger reconciliation covers: one cashier account against the voucher lines of its ledger subject
// over a period range, optionally narrowed to the rows of chosen auxiliary items (each with its value).
struct LedgerVerifyScopeStruct {
    enum Aux { Dept = 0, Person, Project, Customer, Supplier, AuxCount };

    int acctId = 0;
    int periodFrom = 0, periodTo = 0; // 0: not chosen
    bool byAux = false;
    std::array<bool, AuxCount> auxOn{};
    std::array<int, AuxCount> auxId{};

    // The refusal for a scope that cannot be read ("请选择一个会计期间。", the reversed range, no auxiliary
    // item chosen); empty when it can.
    QString Problem() const;
    // "对账期间：第%d~%d期".
    QString PeriodText() const;
    // "部门", "职员", "项目", "客户", "供应商".
    static QString AuxName(int aux);
};
