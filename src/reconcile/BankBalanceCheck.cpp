/*
 * Sums the journal rows' debits as receipts and credits as payments, and turns each statement row
 * into receipt and payment in book sense through SENSE. It rounds the four totals by Round8 and
 * takes each net as receipts less payments.
 */
#include "reconcile/BankBalanceCheck.h"

#include "journal/JournalAmount.h"

BankBalanceCheckStruct BankBalanceCheckStruct::Compute(const QList<BankVerifyRowStruct>& journal,
                                                       const QList<BankVerifyRowStruct>& statement,
                                                       CBankBillSense sense) {
    BankBalanceCheckStruct c;
    for (const BankVerifyRowStruct& r : journal) {
        c.journalIncome += r.debit;
        c.journalExpense += r.credit;
    }
    for (const BankVerifyRowStruct& r : statement) {
        c.bankIncome += sense.Receipt(r.debit, r.credit);
        c.bankExpense += sense.Payment(r.debit, r.credit);
    }
    // Rounding happens once, after all rows are summed, so both nets are taken from rounded
    // totals.
    c.journalIncome = CJournalAmount::Round8(c.journalIncome);
    c.journalExpense = CJournalAmount::Round8(c.journalExpense);
    c.bankIncome = CJournalAmount::Round8(c.bankIncome);
    c.bankExpense = CJournalAmount::Round8(c.bankExpense);
    c.journalNet = CJournalAmount::Diff(c.journalIncome, c.journalExpense);
    c.bankNet = CJournalAmount::Diff(c.bankIncome, c.bankExpense);
    return c;
}
