/*
 * Turns the balance side into its labels and a running balance into its direction: on a debit side
 * 100 reads "借" and -100 "贷", on a credit side the reverse.
 */
#include "reconcile/BankBillSense.h"

#include "journal/AcctInfoStruct.h"
#include "journal/JournalAmount.h"

const char* CBankBillSense::SideText() const {
    return m_credit ? "（余额方向在贷方）" : "（余额方向在借方）";
}

const char* CBankBillSense::DirectionText(double balance) const {
    // Below 0.00001 a balance shows as 0.
    if (CJournalAmount::Below(balance, 0, 0.00001))
        return "平";
    const bool positive = balance > 0;
    return positive != m_credit ? "借" : "贷";
}

bool BankBillIsForeign(const AcctInfoStruct& acct, int naturalCur) {
    return acct.currencyId != 0 && naturalCur != 0 && acct.currencyId != naturalCur;
}
