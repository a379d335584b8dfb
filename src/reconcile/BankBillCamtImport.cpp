/*
 * Imports a camt.053 statement from raw bytes through Run, the only public entry besides the
 * static helpers. Run checks the edit right and parses the file. It then refuses the file when its
 * account number or an entry's currency differs from the account's or statement's, and asks about
 * balance mismatches through Balances. Finally it hands the entries, as a headed table built by
 * Rows, to CBankBillImport. Balances sets GO to false when the user declines a mismatch, which
 * stops Run before anything is stored.
 */
#include "reconcile/BankBillCamtImport.h"

#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "reconcile/BankBillFlow.h"
#include "reconcile/BankBillImport.h"

namespace {

// Balances are stated to the cent; within half a cent they agree.
constexpr double kBalanceTolerance = 0.005;

// Two decimals, used only for the balances shown in the mismatch questions.
QString money(double v) {
    return QString::number(v, 'f', 2);
}

} // namespace

CBankBillCamtImport::CBankBillCamtImport(const JournalContext& context) : m_ctx(context) {}

bool CBankBillCamtImport::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// Example: "ab 12-3" becomes "AB123", so spacing or case differences between the file and the
// stored number do not refuse the import.
QString CBankBillCamtImport::AccountKey(const QString& number) {
    QString out;
    for (const QChar c : number)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c.toUpper();
    return out;
}

QList<QStringList> CBankBillCamtImport::Rows(const Camt053StatementStruct& statement, CBankBillSense sense) {
    // The heading row the table import reads, in order: date, settlement number, summary,
    // counter-party, debit, credit.
    QList<QStringList> rows{{QStringLiteral("日期"), QStringLiteral("结算号"), QStringLiteral("摘要"),
                             QStringLiteral("往来单位"), QStringLiteral("借方"), QStringLiteral("贷方")}};
    for (const Camt053EntryStruct& e : statement.entries) {
        // Five decimals carry the file's amount into whichever column it belongs to; the other
        // column stays empty.
        const QString amount = QString::number(e.amount, 'f', 5);
        // A receipt stands on the statement's balance side.
        const bool debit = e.credit != sense.CreditSide();
        // Under a debit balance side (CreditSide false) a credit entry goes to the debit column;
        // under a credit side it goes to the credit column.
        rows << QStringList{
            e.bookingDate.toString(Qt::ISODate), e.number, e.summary, e.party, debit ? amount : QString(),
            debit ? QString() : amount};
    }
    return rows;
}

// Returns false only when the stored lines cannot be summed; GO carries the user's answer. A file
// with neither balance is not checked.
bool CBankBillCamtImport::Balances(int acctId, const Camt053StatementStruct& s, bool& go) {
    go = true;
    if (!s.hasOpening && !s.hasClosing)
        return true;
    AcctInfoStruct acct;
    CAcctInfo(&m_ctx.Conn()).Load(acctId, acct);
    CAcctParam params(&m_ctx.Conn(), 0, true);
    const bool foreign = BankBillIsForeign(acct, params.naturalCur);
    const CBankBillSense sense = CBankBillSense::FromConverse(params.bankBillConverse);
    // The statement balance the account holds before the file's first day.
    QDate first = s.openingDate;
    // The earliest of the opening date and every booking date. When none is valid, no stored lines
    // are summed.
    for (const Camt053EntryStruct& e : s.entries)
        if (!first.isValid() || e.bookingDate < first)
            first = e.bookingDate;
    CAcctBankBillInfo::SumsStruct sums;
    CAcctBankBillInfo bills(&m_ctx.Conn());
    // Stored lines from the account's creation date up to the day before the file begins.
    if (first.isValid() &&
        !bills.Sums(CAcctBankBillInfo::FilterStruct(acctId, acct.createDate.date(), first.addDays(-1)), sums))
        return Refuse(bills.ErrorText());
    // The account's opening statement balance plus those lines in book sense, taken from the
    // foreign-currency columns for a foreign account.
    const double before =
        (foreign ? acct.fPreBankBalance : acct.preBankBalance) +
        (foreign ? sense.Amount(sums.fDebit, sums.fCredit) : sense.Amount(sums.debit, sums.credit));
    double after = before;
    for (const Camt053EntryStruct& e : s.entries)
        after += e.credit ? e.amount : -e.amount;
    // Stores the answer in GO and returns it, so a No both ends this check and stops Run.
    const auto ask = [&go](const QString& text) {
        go = Prompt().Question(text, PromptButtons::YesNo) == PromptAnswer::Yes;
        return go;
    };
    // A declined opening question returns at once without asking about the closing balance. True
    // is still returned, and GO carries the No.
    if (s.hasOpening && !CJournalAmount::AtMost(before, s.opening, kBalanceTolerance) &&
        !ask(QStringLiteral("对账单文件的期初余额%1与账户的对账单余额%2不一致。\n是否继续导入？")
                 .arg(money(s.opening), money(before))))
        return true;
    // Only GO records this answer. The question shows the rounded computed balance, while the
    // comparison uses the unrounded one.
    if (s.hasClosing && !CJournalAmount::AtMost(after, s.closing, kBalanceTolerance))
        ask(QStringLiteral("对账单文件的期末余额%1与导入后的对账单余额%2不一致。\n是否继续导入？")
                .arg(money(s.closing), money(CJournalAmount::Round8(after))));
    return true;
}

// Each refusal below shows its warning and returns -1 through a comma expression that drops
// Refuse's false.
int CBankBillCamtImport::Run(int acctId, const QByteArray& bytes) {
    if (!CBankBillFlow(m_ctx).MayEdit(acctId))
        return -1;
    Camt053StatementStruct statement;
    QString error;
    if (!CCamt053Reader::Read(bytes, statement, error)) {
        // A file that cannot be read is a failure, not a refusal.
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    AcctInfoStruct acct;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, acct))
        return Refuse(accts.ErrorText()), -1;
    // Both numbers are compared through AccountKey, so hyphens and spacing in either do not
    // matter.
    if (AccountKey(statement.account) != AccountKey(acct.bankAcct))
        return Refuse(QStringLiteral("对账单文件的账号“%1”与账户“%2”的账号“%3”不一致。")
                          .arg(statement.account, acct.acctName, acct.bankAcct)),
               -1;
    for (int i = 0; i < statement.entries.size(); ++i) {
        const QString currency = statement.entries[i].currency;
        // An entry or statement without a currency is not compared; the message counts entries
        // from 1.
        if (!currency.isEmpty() && !statement.currency.isEmpty() && currency != statement.currency)
            return Refuse(QStringLiteral("第%1笔交易的币种%2与对账单的币种%3不一致。")
                              .arg(i + 1)
                              .arg(currency, statement.currency)),
                   -1;
    }
    bool go = true;
    // False from Balances means the sums failed; GO false means the user declined.
    if (!Balances(acctId, statement, go) || !go)
        return -1;
    BankBillImportStruct job;
    job.acctId = acctId;
    // The sense is read again from the parameters, as Balances reads it, so the columns follow the
    // same balance side.
    job.rows =
        Rows(statement, CBankBillSense::FromConverse(CAcctParam(&m_ctx.Conn(), 0, true).bankBillConverse));
    job.dateKind = BankBillImportStruct::AsDate;
    // With remember false, the table import neither loads nor saves a remembered column mapping
    // for this table.
    job.remember = false;
    return CBankBillImport(m_ctx).Run(job);
}
