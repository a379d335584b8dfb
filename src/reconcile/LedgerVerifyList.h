#pragma once

#include "journal/AcctInfoStruct.h"
#include "reconcile/BankVerifyRow.h"
#include "reconcile/LedgerVerifyScope.h"

#include <QList>
#include <QString>

class CAdoConnection;

// The two lists of the ledger reconciliation for one account: its journal entries of the period range in
// the journal's order, and the voucher lines of its ledger subject (of the account set's year) by voucher
// date, number and ID; both narrowed to the chosen auxiliary items and to a status (-1 all, 0 unreconciled,
// 1 reconciled, by CACheckFlag / CheckFlag). Amounts in the account's currency.
class CLedgerVerifyList {
public:
    enum Status { All = -1, Unreconciled = 0, Reconciled = 1 };

    explicit CLedgerVerifyList(CAdoConnection* connection = nullptr, int year = 0);

    bool Load(const LedgerVerifyScopeStruct& scope, int status);
    const QList<BankVerifyRowStruct>& Journal() const { return m_journal; }
    const QList<BankVerifyRowStruct>& Vouchers() const { return m_vouchers; }
    const AcctInfoStruct& Account() const { return m_acct; }
    QString ErrorText() const { return m_error; }

    // "总账科目：%s  出纳账户：%s  对账期间：第%d~%d期".
    QString Heading() const;
    // "当前选中：%d条日记账：%.2f；%d条凭证分录：%.2f；差额：%.2f".
    static QString SelectionText(int journalCount, double journal, int voucherCount, double vouchers);
    // "账户“%s”没有对应的总账科目。"
    static QString NoSubjectText(const QString& acctName);

private:
    bool Fail(const QString& text);
    bool ReadJournal(const LedgerVerifyScopeStruct& scope, int status, const QString& order);
    bool ReadVouchers(const LedgerVerifyScopeStruct& scope, int status);

    CAdoConnection* m_conn;
    int m_year;
    AcctInfoStruct m_acct;
    LedgerVerifyScopeStruct m_scope;
    bool m_foreign = false;
    int m_vouchNumType = 0;
    QList<BankVerifyRowStruct> m_journal;
    QList<BankVerifyRowStruct> m_vouchers;
    QString m_error;
};
