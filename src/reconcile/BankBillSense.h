#pragma once

struct AcctInfoStruct;

// The book sense of a statement line: what the line means to the journal, in the account's currency. Under
// a debit balance side a statement debit is the bank's receipt (amount = debit - credit); under a credit
// side a statement credit is (amount = credit - debit). Every balance, match and figure of the statement
// reads lines through here.
class CBankBillSense {
public:
    explicit CBankBillSense(bool creditSide) : m_credit(creditSide) {}
    // From the account set's BankBillConverse (0 debit side, 1 credit side).
    static CBankBillSense FromConverse(int bankBillConverse) { return CBankBillSense(bankBillConverse == 1); }

    bool CreditSide() const { return m_credit; }
    double Amount(double debit, double credit) const { return m_credit ? credit - debit : debit - credit; }
    // The receipts and payments of a line in book sense.
    double Receipt(double debit, double credit) const { return m_credit ? credit : debit; }
    double Payment(double debit, double credit) const { return m_credit ? debit : credit; }

    // "（余额方向在借方）" or "（余额方向在贷方）".
    const char* SideText() const;
    // "借", "贷" or "平" for a running balance on this side: a positive balance reads as the side itself.
    const char* DirectionText(double balance) const;

private:
    bool m_credit;
};

// Whether ACCT keeps its books in a currency other than the account set's own (NATURAL_CUR): its amounts
// are then read from the F columns.
bool BankBillIsForeign(const AcctInfoStruct& acct, int naturalCur);
