/*
 * Stores and lists bank statement lines, the CN_AcctBook rows of kind 2. Single-row storing,
 * reversing and cancelling a reversal are passed to CAcctBookInfo after the statement-line kind is
 * forced or checked. Reads go through CN_AcctBookView, which adds the settle mode and unit names
 * that readLine copies into each row. Where builds one filter clause with its positional
 * parameters for both Sums and List, so the two cover the same lines. A failure leaves its text in
 * m_error through one of the Fail overloads, and the method returns false, 0 or an empty list.
 */
#include "reconcile/AcctBankBillInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"

namespace {

// Copies one view row into a BankBillRowStruct by column name; AcctDate is read as a date-time and
// only its date part is kept.
BankBillRowStruct readLine(const CAdoRecordSet& rs) {
    auto i = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toInt(); };
    auto d = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toDouble(); };
    auto s = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toString(); };
    BankBillRowStruct r;
    AcctBookStruct& e = r.line;
    e.id = i("ID");
    e.acctId = i("AcctID");
    e.acctType = i("AcctType");
    QDateTime date;
    rs.GetValue(QStringLiteral("AcctDate"), date);
    e.acctDate = date.date();
    e.period = i("Period");
    e.debit = d("Debit");
    e.credit = d("Credit");
    e.fDebit = d("FDebit");
    e.fCredit = d("FCredit");
    e.exchangeRate = d("ExchangeRate");
    e.summary = s("Summary");
    e.settleTypeId = i("SettleTypeID");
    e.settleId = s("SettleID");
    e.deptId = i("DeptID");
    e.personId = i("PersonID");
    e.projectId = i("ProjectID");
    e.unitId = i("UnitID");
    e.sourceType = i("SourceType");
    e.isAudited = i("IsAudited");
    e.isDelete = i("IsDelete");
    e.auditor = s("Auditor");
    e.cashier = s("Cashier");
    e.rectifyId = i("RectifyID");
    e.rectifyType = i("RectifyType");
    e.cbCheckFlag = i("CBCheckFlag");
    r.settleModeName = s("SettleModeName");
    r.unitName = s("UnitName");
    return r;
}

// Maps a sort key to its column; a value outside the enum falls back to the date column, the same
// as the default order.
const char* orderColumn(CAcctBankBillInfo::OrderKey key) {
    switch (key) {
    case CAcctBankBillInfo::ByAcctID:
        return "AcctID";
    case CAcctBankBillInfo::ByAcctDate:
        return "AcctDate";
    case CAcctBankBillInfo::ByFDebit:
        return "FDebit";
    case CAcctBankBillInfo::ByFCredit:
        return "FCredit";
    case CAcctBankBillInfo::BySummary:
        return "Summary";
    case CAcctBankBillInfo::BySettleTypeID:
        return "SettleTypeID";
    }
    return "AcctDate";
}

} // namespace

CAcctBankBillInfo::CAcctBankBillInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CAcctBankBillInfo::Fail() {
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctBankBillInfo::Fail(const QString& text) {
    m_error = text;
    return false;
}

// Forces the statement-line kind before the shared journal insert; on failure the returned ID is
// passed through unchanged and the journal object's error text is copied.
int CAcctBankBillInfo::Add(AcctBookStruct& line) {
    line.acctType = AcctBookStruct::StatementLine;
    CAcctBookInfo book(m_conn);
    const int id = book.Add(line);
    if (id <= 0)
        Fail(book.ErrorText());
    return id;
}

// Loads through the journal table, then rejects a row of another kind, so Reverse, CancelReversal
// and CheckFlag act only on statement lines.
bool CAcctBankBillInfo::Load(int id, AcctBookStruct& line) {
    CAcctBookInfo book(m_conn);
    if (!book.Load(id, line))
        return Fail(book.ErrorText());
    if (line.acctType != AcctBookStruct::StatementLine)
        return Fail(QStringLiteral("对账单不存在。"));
    return true;
}

bool CAcctBankBillInfo::LoadView(int id, BankBillRowStruct& row) {
    const QList<BankBillRowStruct> rows = ReadRows(
        m_conn, QStringLiteral("SELECT * FROM CN_AcctBookView WHERE AcctType=2 AND ID=?"), {id}, readLine);
    // An empty result with no connection error means the ID is absent or not a statement line;
    // otherwise the connection's error is reported.
    if (rows.isEmpty())
        return m_conn->ErrorText().isEmpty() ? Fail(QStringLiteral("对账单不存在。")) : Fail();
    row = rows.first();
    return true;
}

bool CAcctBankBillInfo::Update(const AcctBookStruct& line) {
    // Works on a copy so the caller's struct is left as it was while the stored row is forced to a
    // statement line.
    AcctBookStruct l = line;
    l.acctType = AcctBookStruct::StatementLine;
    CAcctBookInfo book(m_conn);
    return book.Update(l) || Fail(book.ErrorText());
}

bool CAcctBankBillInfo::Delete(int id) {
    // The AcctType condition keeps any other kind of CN_AcctBook row with this ID from being
    // deleted here.
    return m_conn->Execute("DELETE FROM CN_AcctBook WHERE ID=? AND AcctType=2", {id}) || Fail();
}

int CAcctBankBillInfo::Reverse(int id, const QDate& date, const QString& text, const QString& cashier) {
    AcctBookStruct line;
    // The Load check refuses IDs that are not statement lines before the journal reversal runs.
    if (!Load(id, line))
        return 0;
    CAcctBookInfo book(m_conn);
    const int r = book.Reverse(id, date, text, cashier);
    if (r <= 0)
        Fail(book.ErrorText());
    return r;
}

bool CAcctBankBillInfo::CancelReversal(int id) {
    AcctBookStruct line;
    if (!Load(id, line))
        return false;
    CAcctBookInfo book(m_conn);
    return book.CancelReversal(id) || Fail(book.ErrorText());
}

int CAcctBankBillInfo::CheckFlag(int id) {
    AcctBookStruct line;
    return Load(id, line) ? line.cbCheckFlag : -1;
}

// Parameters are appended in the same order as their placeholders, so the BookConditionSql part
// must come last; canceled lines (IsDelete 1) are always left out.
QString CAcctBankBillInfo::Where(const FilterStruct& f, QVariantList& params) const {
    QString sql = QStringLiteral(" WHERE AcctType=2 AND IsDelete<>1 AND AcctID=?");
    params << f.acctId;
    if (f.from.isValid()) {
        sql += QStringLiteral(" AND AcctDate>=?");
        params << JournalDayText(f.from);
    }
    if (f.to.isValid()) {
        // The upper end is half open on the day after TO, so with TO on day 31 every line of day
        // 31 is kept and none of the next day.
        sql += QStringLiteral(" AND AcctDate<?");
        params << JournalDayText(f.to.addDays(1));
    }
    if (f.status >= 0) {
        sql += QStringLiteral(" AND CBCheckFlag=?");
        params << f.status;
    }
    return sql + BookConditionSql(f.conditions, params);
}

bool CAcctBankBillInfo::Sums(const FilterStruct& filter, SumsStruct& sums) {
    QVariantList params;
    const QString where = Where(filter, params);
    CAdoRecordSet rs(m_conn);
    // COALESCE makes an empty selection sum to zeros instead of NULL; getting no row at all is
    // treated as a failure.
    if (!rs.Open("SELECT COALESCE(SUM(Debit),0), COALESCE(SUM(Credit),0), COALESCE(SUM(FDebit),0), "
                 "COALESCE(SUM(FCredit),0) FROM CN_AcctBook" +
                     where,
                 params) ||
        rs.IsEOF())
        return Fail();
    sums.debit = rs.Value(0).toDouble();
    sums.credit = rs.Value(1).toDouble();
    sums.fDebit = rs.Value(2).toDouble();
    sums.fCredit = rs.Value(3).toDouble();
    return true;
}

QList<BankBillRowStruct> CAcctBankBillInfo::List(const FilterStruct& filter,
                                                 const QList<OrderStruct>& order) {
    QVariantList params;
    const QString where = Where(filter, params);
    QStringList terms;
    // By date unless told otherwise.
    for (const OrderStruct& o : order.isEmpty() ? QList<OrderStruct>{{ByAcctDate, false}} : order) {
        // Text sorts by code point and NULLs go first ascending, last descending, on both engines.
        const QString column = QLatin1String(orderColumn(o.key));
        const QString term =
            o.key == BySummary
                ? QStringLiteral("COALESCE(Summary,'')") +
                      (m_conn->Engine() == DbEngine::Postgres ? QStringLiteral(" COLLATE \"C\"") : QString())
                : column;
        terms << term + (o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // ID is the last key, so rows with equal sort values come in a fixed order; with no ORDER
    // given the clause is "AcctDate ASC,ID ASC".
    terms << QStringLiteral("ID ASC");
    // Cleared first so ErrorText reflects only this call; an empty list counts as an error only
    // when the connection reports one, otherwise the filter simply matched nothing.
    m_error.clear();
    QList<BankBillRowStruct> rows = ReadRows(
        m_conn, "SELECT * FROM CN_AcctBookView" + where + " ORDER BY " + terms.join(','), params, readLine);
    if (rows.isEmpty() && !m_conn->ErrorText().isEmpty())
        Fail();
    return rows;
}
