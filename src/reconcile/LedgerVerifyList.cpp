/*
 * Reads the two sides of a ledger reconciliation for one account into BankVerifyRowStruct lists:
 * the cashier journal from CN_AcctBookView and the voucher lines of the account's subject from
 * CN_GLVouch. Load validates the scope and the account, caches the currency choice and voucher
 * numbering, then runs ReadJournal and ReadVouchers, which apply the same period, status and
 * auxiliary filters. Each row carries the highest CN_CARelate job it belongs to, so callers can
 * group rows by job.
 */
#include "reconcile/LedgerVerifyList.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "journal/AcctBookList.h"
#include "journal/AcctBookOrder.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "reconcile/BankBillSense.h"

namespace {

// The auxiliary columns of each side, in the order of LedgerVerifyScopeStruct::Aux (customers and suppliers
// are the journal's counter-party).
const char* const kJournalAux[] = {"DeptID", "PersonID", "ProjectID", "UnitID", "UnitID"};
// Both arrays are indexed by LedgerVerifyScopeStruct::Aux and must keep AuxCount entries, since
// addAux walks that many.
const char* const kVoucherAux[] = {"DeptID", "PersonID", "ProjectID", "CusID", "SupID"};

// Adds nothing unless byAux; otherwise one equality per enabled item. Example: only Dept on with
// id 5 appends " AND v.DeptID=?" and the parameter 5.
void addAux(const LedgerVerifyScopeStruct& scope, const char* const* columns, const QString& alias,
            QString& sql, QVariantList& params) {
    if (!scope.byAux)
        return;
    for (int a = 0; a < LedgerVerifyScopeStruct::AuxCount; ++a) {
        if (!scope.auxOn[a])
            continue;
        sql += QStringLiteral(" AND %1.%2=?").arg(alias, QLatin1String(columns[a]));
        params << scope.auxId[a];
    }
}

// Only the date part is kept, so the time in the column does not count towards the date window.
QDate dateOf(const CAdoRecordSet& rs, const QString& column) {
    QDateTime d;
    rs.GetValue(column, d);
    return d.date();
}

} // namespace

// A null connection falls back to the account connection; year 0 leaves the voucher lines
// unfiltered by year.
CLedgerVerifyList::CLedgerVerifyList(CAdoConnection* connection, int year)
    : m_conn(connection ? connection : &AccountConnection()), m_year(year) {}

bool CLedgerVerifyList::Fail(const QString& text) {
    m_error = text;
    return false;
}

QString CLedgerVerifyList::NoSubjectText(const QString& acctName) {
    return QStringLiteral("账户“%1”没有对应的总账科目。").arg(acctName);
}

QString CLedgerVerifyList::Heading() const {
    return QStringLiteral("总账科目：%1  出纳账户：%2  ").arg(m_acct.subjectCode, m_acct.acctName) +
           m_scope.PeriodText();
}

// The difference is journal minus vouchers. Example: 150 and 120.5 give 差额：29.50.
QString CLedgerVerifyList::SelectionText(int journalCount, double journal, int voucherCount,
                                         double vouchers) {
    return QStringLiteral("当前选中：%1条日记账：%2；%3条凭证分录：%4；差额：%5")
        .arg(journalCount)
        .arg(journal, 0, 'f', 2)
        .arg(voucherCount)
        .arg(vouchers, 0, 'f', 2)
        .arg(journal - vouchers, 0, 'f', 2);
}

bool CLedgerVerifyList::Load(const LedgerVerifyScopeStruct& scope, int status) {
    // Cleared before any check, so a load refused by a check leaves both lists empty and the error
    // set.
    m_journal.clear();
    m_vouchers.clear();
    m_error.clear();
    m_scope = scope;
    const QString problem = scope.Problem();
    if (!problem.isEmpty())
        return Fail(problem);
    CAcctInfo accts(m_conn);
    if (!accts.Load(scope.acctId, m_acct))
        return Fail(accts.ErrorText());
    if (m_acct.subjectCode.trimmed().isEmpty())
        return Fail(NoSubjectText(m_acct.acctName));
    CAcctParam params(m_conn, 0, true);
    // Both cached values are read by the row readers and must be set before either runs.
    m_foreign = BankBillIsForeign(m_acct, params.naturalCur);
    m_vouchNumType = params.vouchNumType;
    const CAcctBookOrder order(m_conn->Engine(), params.acctSortRule, params.vouchNumType,
                               params.cashNumType);
    // The vouchers are read only when the journal read succeeded.
    return ReadJournal(scope, status, order.Default()) && ReadVouchers(scope, status);
}

bool CLedgerVerifyList::ReadJournal(const LedgerVerifyScopeStruct& scope, int status, const QString& order) {
    // MAX picks one job when an entry has several relate rows; an entry with none gets a null
    // MatchJob, read as 0.
    QString sql =
        QStringLiteral("SELECT v.*, (SELECT MAX(r.JobID) FROM CN_CARelate r WHERE r.CashID=v.ID) AS "
                       "MatchJob FROM CN_AcctBookView v WHERE v.AcctID=? AND v.IsDelete<>1 AND "
                       "v.AcctType<>2 AND v.Period>=? AND v.Period<=?");
    QVariantList params{m_acct.id, scope.periodFrom, scope.periodTo};
    // Status -1 (All) adds no check-flag condition.
    if (status >= 0) {
        sql += QStringLiteral(" AND v.CACheckFlag=?");
        params << status;
    }
    addAux(scope, kJournalAux, QStringLiteral("v"), sql, params);
    sql += QStringLiteral(" ORDER BY ") + order;
    const bool foreign = m_foreign;
    const int numberType = m_vouchNumType;
    m_journal = ReadRows(m_conn, sql, params, [&](const CAdoRecordSet& rs) {
        auto i = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toInt(); };
        auto d = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toDouble(); };
        auto s = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toString(); };
        BankVerifyRowStruct r;
        r.id = i("ID");
        r.side = BankVerifyRowStruct::Journal;
        r.date = dateOf(rs, QStringLiteral("AcctDate"));
        r.voucher = CAcctBookList::VoucherText(s("VoucherStr"), i("VoucherNum"), numberType);
        r.settleTypeId = i("SettleTypeID");
        r.settleMode = s("SettleModeName");
        r.settleId = s("SettleID");
        r.summary = s("Summary");
        r.unitId = i("UnitID");
        r.unitName = s("UnitName");
        r.debit = foreign ? d("FDebit") : d("Debit");
        r.credit = foreign ? d("FCredit") : d("Credit");
        r.checkFlag = i("CACheckFlag");
        r.jobId = i("MatchJob");
        return r;
    });
    // An empty result is a failure only when the connection reports an error; a period without
    // entries succeeds.
    return m_journal.isEmpty() && !m_conn->ErrorText().isEmpty() ? Fail(m_conn->ErrorText()) : true;
}

bool CLedgerVerifyList::ReadVouchers(const LedgerVerifyScopeStruct& scope, int status) {
    QString sql = QStringLiteral(
        "SELECT g.ID, g.VouchDate, g.SettleDate, g.VouchSign, g.VouchNum, g.SettleTypeID, s.SettleModeName, "
        "g.SettleID, g.Summary, g.Debit, g.Credit, g.FDebit, g.FCredit, g.CheckFlag, "
        "(SELECT MAX(r.JobID) FROM CN_CARelate r WHERE r.AccountID=g.ID) AS MatchJob "
        "FROM CN_GLVouch g LEFT JOIN CN_SettleMode s ON s.ID=g.SettleTypeID "
        "WHERE g.SubjectCode=? AND g.Period>=? AND g.Period<=?");
    QVariantList params{m_acct.subjectCode.trimmed(), scope.periodFrom, scope.periodTo};
    if (m_year > 0) {
        sql += QStringLiteral(" AND g.IYear=?");
        params << m_year;
    }
    if (status >= 0) {
        sql += QStringLiteral(" AND g.CheckFlag=?");
        params << status;
    }
    addAux(scope, kVoucherAux, QStringLiteral("g"), sql, params);
    sql += QStringLiteral(" ORDER BY g.VouchDate, g.VouchNum, g.ID");
    const bool foreign = m_foreign;
    const int numberType = m_vouchNumType;
    m_vouchers = ReadRows(m_conn, sql, params, [&](const CAdoRecordSet& rs) {
        BankVerifyRowStruct r;
        // Columns are read by position and must follow the SELECT list: 9 and 10 the native
        // amounts, 11 and 12 the foreign ones, 14 the job.
        r.id = rs.Value(0).toInt();
        r.side = BankVerifyRowStruct::Voucher;
        r.date = dateOf(rs, QStringLiteral("VouchDate"));
        r.settleDate = dateOf(rs, QStringLiteral("SettleDate"));
        // Under any other numbering a number of 0 gives empty text and the sign is not used.
        const QString sign = rs.Value(3).toString().trimmed();
        const int number = rs.Value(4).toInt();
        // Under text numbering the journal holds the voucher's full text ("记-12"); else its number.
        r.voucher = numberType == 1 ? (sign.isEmpty() ? QString::number(number)
                                                      : sign + QLatin1Char('-') + QString::number(number))
                                    : (number > 0 ? QString::number(number) : QString());
        r.settleTypeId = rs.Value(5).toInt();
        r.settleMode = rs.Value(6).toString();
        r.settleId = rs.Value(7).toString();
        r.summary = rs.Value(8).toString();
        r.debit = rs.Value(foreign ? 11 : 9).toDouble();
        r.credit = rs.Value(foreign ? 12 : 10).toDouble();
        // CheckFlag is the voucher side's reconciled mark, the one the status filter above tests.
        r.checkFlag = rs.Value(13).toInt();
        r.jobId = rs.Value(14).toInt();
        return r;
    });
    return m_vouchers.isEmpty() && !m_conn->ErrorText().isEmpty() ? Fail(m_conn->ErrorText()) : true;
}
