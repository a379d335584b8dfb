/*
 * Builds the balance adjustment statement of one account at a cut-off date. CBASheet::Load reads
 * the account record, asks CAcctBAInfo for the figures and for the unreconciled journal and
 * statement items, and then fills in the heading texts and the balance side. BASheetStruct words
 * its block titles by that side and sums the stored debit and credit of each block. Each failing
 * step ends Load through Fail, which keeps the text for ErrorText.
 */
#include "reconcile/BASheet.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "journal/AcctCurrency.h"
#include "reconcile/BankBillSense.h"

namespace {

// The member pointer picks the debit or credit column, so one loop serves all four block totals.
// The sum is rounded with Round8 so that float noise does not reach the totals.
double sum(const QList<BankVerifyRowStruct>& rows, double BankVerifyRowStruct::*amount) {
    double total = 0;
    for (const BankVerifyRowStruct& r : rows)
        total += r.*amount;
    return CJournalAmount::Round8(total);
}

QString sideText(bool creditSide) {
    return QString::fromUtf8(CBankBillSense(creditSide).SideText());
}

} // namespace

QString BASheetStruct::JournalBlockTitle() const {
    return QStringLiteral("补企业已列的银行未达款项") + sideText(creditSide);
}

QString BASheetStruct::StatementBlockTitle() const {
    return QStringLiteral("补银行已列的企业未达款项") + sideText(creditSide);
}

double BASheetStruct::JournalDebit() const {
    return sum(journal, &BankVerifyRowStruct::debit);
}

double BASheetStruct::JournalCredit() const {
    return sum(journal, &BankVerifyRowStruct::credit);
}

double BASheetStruct::StatementDebit() const {
    return sum(statement, &BankVerifyRowStruct::debit);
}

double BASheetStruct::StatementCredit() const {
    return sum(statement, &BankVerifyRowStruct::credit);
}

// A null connection falls back to the application's account connection, so m_conn is never null
// after construction.
CBASheet::CBASheet(CAdoConnection* connection) : m_conn(connection ? connection : &AccountConnection()) {}

bool CBASheet::Fail(const QString& text) {
    m_error = text;
    return false;
}

bool CBASheet::Load(int acctId, const QDate& cutoff, BASheetStruct& sheet) {
    // The sheet and the error are cleared first so a reused sheet or object carries nothing over.
    // After a later failure the sheet may still hold whatever the steps that succeeded had filled
    // in.
    sheet = {};
    m_error.clear();
    AcctInfoStruct acct;
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, acct))
        return Fail(accts.ErrorText());
    CAcctBAInfo ba(m_conn);
    // The steps short-circuit in order: figures, then journal items (false), then statement items
    // (true). The first step that fails stops the rest, and its error comes from ba.
    if (!ba.Compute(acctId, cutoff, sheet.figures) || !ba.Items(acctId, cutoff, false, sheet.journal) ||
        !ba.Items(acctId, cutoff, true, sheet.statement))
        return Fail(ba.ErrorText());
    CAcctParam params(m_conn, 0, true);
    sheet.acctId = acctId;
    sheet.cutoff = cutoff;
    // The balance side follows the bank bill converse setting read through CAcctParam. The block
    // titles and the book block's adjusted formula depend on it.
    sheet.creditSide = CBankBillSense::FromConverse(params.bankBillConverse).CreditSide();
    sheet.accountText =
        QStringLiteral("账户名称：%1%2    账号：%3").arg(acct.acctName, QString(), acct.bankAcct);
    const QString currency = AcctCurrencyName(*m_conn, acct);
    sheet.currencyText = QStringLiteral("币种：%1").arg(currency);
    sheet.cutoffText = QStringLiteral("截至日期：%1").arg(cutoff.toString(QStringLiteral("yyyy年MM月dd日")));
    return true;
}
