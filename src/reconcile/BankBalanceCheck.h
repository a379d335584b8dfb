#pragma once

#include "reconcile/BankBillSense.h"
#include "reconcile/BankVerifyRow.h"

#include <QList>

// The six figures of the balance check ("平衡检查") over the rows now listed: the journal's receipts
// (debits), payments (credits) and net; the statement's the same in book sense (under a credit balance side
// its credits are the receipts).
struct BankBalanceCheckStruct {
    double journalIncome = 0, journalExpense = 0, journalNet = 0;
    double bankIncome = 0, bankExpense = 0, bankNet = 0;

    static BankBalanceCheckStruct Compute(const QList<BankVerifyRowStruct>& journal,
                                          const QList<BankVerifyRowStruct>& statement, CBankBillSense sense);
};
