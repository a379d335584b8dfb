/*
 * Loads the two lists of a reconciliation window for one account. Load first reads the account and
 * the accounting parameters. From them it keeps the statement side text, the foreign-currency
 * switch and the voucher numbering. Only then does it call Read twice, once for journal rows and
 * once for statement lines, because Read builds every row from those fields. Read reports a
 * failure by setting m_error, which Load checks after each read.
 */
#include "reconcile/BankVerifyList.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "journal/AcctBookList.h"
#include "journal/AcctBookOrder.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctCurrency.h"

// A null connection falls back to the shared account connection, so m_conn is never null after
// construction.
CBankVerifyList::CBankVerifyList(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

// Returns false so callers can write "return Fail(...)"; the text is what ErrorText later gives.
bool CBankVerifyList::Fail(const QString& text) {
    m_error = text;
    return false;
}

// Any value other than 0 or 1, All (-1) included, gives the text for all rows.
QString CBankVerifyList::StatusText(int status) {
    switch (status) {
    case Unreconciled:
        return QStringLiteral("对账状态：未对账");
    case Reconciled:
        return QStringLiteral("对账状态：已对账");
    default:
        return QStringLiteral("对账状态：全部");
    }
}

QString CBankVerifyList::SelectionText(int count, double total) {
    // The total is fixed to two decimals: 3 rows totalling 1234.5 show 3 and 1234.50.
    return QStringLiteral("选择%1条 合计 %2").arg(count).arg(total, 0, 'f', 2);
}

QString CBankVerifyList::StatementTitle() const {
    return QStringLiteral("银行对账单") + QString::fromUtf8(m_sense.SideText());
}

QString CBankVerifyList::Heading() const {
    return QStringLiteral("账户名称：%1  账号：%2  币种：%3")
        .arg(m_acct.acctName, m_acct.bankAcct, m_currency);
}

// The lists and the error are cleared first, so a failed load leaves empty lists and the reason.
bool CBankVerifyList::Load(int acctId, const QDate& from, const QDate& to, int status) {
    m_journal.clear();
    m_statement.clear();
    m_error.clear();
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, m_acct))
        return Fail(accts.ErrorText());
    CAcctParam params(m_conn, 0, true);
    m_sense = CBankBillSense::FromConverse(params.bankBillConverse);
    m_settleId4 = params.settleID4 != 0;
    m_foreign = BankBillIsForeign(m_acct, params.naturalCur);
    m_vouchNumType = params.vouchNumType;
    m_currency = AcctCurrencyName(*m_conn, m_acct);
    const CAcctBookOrder order(m_conn->Engine(), params.acctSortRule, params.vouchNumType,
                               params.cashNumType);
    // The statement lines are read only when the journal read left no error.
    m_journal = Read(false, from, to, status, order.Default());
    if (!m_error.isEmpty())
        return false;
    m_statement = Read(true, from, to, status, QStringLiteral("AcctDate ASC, ID ASC"));
    return m_error.isEmpty();
}

QList<BankVerifyRowStruct> CBankVerifyList::Read(bool statement, const QDate& from, const QDate& to,
                                                 int status, const QString& order) {
    // The side picks both the relation column and the AcctType test. Statement lines are type 2
    // and are looked up through BankID; journal rows are every other type and are looked up
    // through CashID. MatchJob is the largest JobID among the relation rows naming the row.
    QString sql = QStringLiteral("SELECT v.*, (SELECT MAX(r.JobID) FROM CN_CBRelate r WHERE r.%1=v.ID) AS "
                                 "MatchJob FROM CN_AcctBookView v "
                                 "WHERE v.AcctID=? AND v.IsDelete<>1 AND v.AcctType%2")
                      .arg(statement ? QStringLiteral("BankID") : QStringLiteral("CashID"),
                           statement ? QStringLiteral("=2") : QStringLiteral("<>2"));
    QVariantList params{m_acct.id};
    if (from.isValid()) {
        sql += QStringLiteral(" AND v.AcctDate>=?");
        params << JournalDayText(from);
    }
    // The bound is the day after the end, taken exclusively, so rows at any time on the last day
    // are kept.
    if (to.isValid()) {
        sql += QStringLiteral(" AND v.AcctDate<?");
        params << JournalDayText(to.addDays(1));
    }
    // A negative status, such as All, adds no condition.
    if (status >= 0) {
        sql += QStringLiteral(" AND v.CBCheckFlag=?");
        params << status;
    }
    sql += QStringLiteral(" ORDER BY ") + order;
    const QDate start = m_acct.createDate.date();
    const bool foreign = m_foreign;
    const int vouchNumType = m_vouchNumType;
    const int side = statement ? BankVerifyRowStruct::Statement : BankVerifyRowStruct::Journal;
    QList<BankVerifyRowStruct> rows = ReadRows(m_conn, sql, params, [&](const CAdoRecordSet& rs) {
        auto i = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toInt(); };
        auto d = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toDouble(); };
        auto s = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toString(); };
        BankVerifyRowStruct r;
        r.id = i("ID");
        r.side = side;
        QDateTime date;
        rs.GetValue(QStringLiteral("AcctDate"), date);
        r.date = date.date();
        r.voucher = CAcctBookList::VoucherText(s("VoucherStr"), i("VoucherNum"), vouchNumType);
        r.settleTypeId = i("SettleTypeID");
        r.settleMode = s("SettleModeName");
        r.settleId = s("SettleID");
        r.summary = s("Summary");
        r.unitId = i("UnitID");
        r.unitName = s("UnitName");
        // Foreign accounts take FDebit and FCredit, others Debit and Credit, so one row's amounts
        // come from one pair only.
        r.debit = foreign ? d("FDebit") : d("Debit");
        r.credit = foreign ? d("FCredit") : d("Credit");
        r.checkFlag = i("CBCheckFlag");
        r.jobId = i("MatchJob");
        // A row dated before the account's creation date is an opening item.
        r.opening = r.date < start;
        return r;
    });
    // Only an empty result with a connection error counts as a failure; an empty result without
    // one is just an empty list.
    if (rows.isEmpty() && !m_conn->ErrorText().isEmpty())
        Fail(m_conn->ErrorText());
    return rows;
}
