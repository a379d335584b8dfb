/*
 * Reads and writes journal entries in CN_AcctBook. kColumns, values and readEntry fix one column
 * order, which Load, Add and Update build on. The reversing, reversal-canceling, pairing and
 * removing methods combine these with direct SQL on the linked tables. Each method that fails
 * through Fail stores the text in m_error and returns false, 0 or an empty result.
 */
#include "journal/AcctBookInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctInfo.h"
#include "journal/AcctPeriod.h"

namespace {

// Column list for INSERT and UPDATE, without ID; values must give one value per name here in the
// same order, because the placeholders and the SET list are built from it.
const char kColumns[] =
    "AcctID,AcctType,AcctDate,Period,VoucherStr,VoucherNum,CashStr,CashNum,CSNCashSign,CSNCashID,Debit,"
    "Credit,"
    "FDebit,FCredit,ExchangeRate,Summary,SettleTypeID,SettleID,DeptID,PersonID,ProjectID,UnitID,UnitType,"
    "ProjectClass,CustomCol1,CustomCol2,CustomCol3,GLSubjectCode,SourceType,IsAudited,Auditor,Cashier,"
    "RectifyType,RectifyID,IsDelete,CBCheckFlag,CACheckFlag,IsRegGLVouch,VouchOutSignNum,IsCashSign,"
    "InOutDate";

// Empty text is stored as NULL.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// acctDate goes through JournalDayText, and an invalid inOutDate is stored as NULL.
QVariantList values(const AcctBookStruct& e) {
    return {e.acctId,
            e.acctType,
            JournalDayText(e.acctDate),
            e.period,
            orNull(e.voucherStr),
            e.voucherNum,
            orNull(e.cashStr),
            e.cashNum,
            orNull(e.csnCashSign),
            e.csnCashId,
            e.debit,
            e.credit,
            e.fDebit,
            e.fCredit,
            e.exchangeRate,
            e.summary,
            e.settleTypeId,
            orNull(e.settleId),
            e.deptId,
            e.personId,
            e.projectId,
            e.unitId,
            e.unitType,
            orNull(e.projectClass),
            e.customCol1,
            e.customCol2,
            e.customCol3,
            orNull(e.glSubjectCode),
            e.sourceType,
            e.isAudited,
            orNull(e.auditor),
            orNull(e.cashier),
            e.rectifyType,
            e.rectifyId,
            e.isDelete,
            e.cbCheckFlag,
            e.caCheckFlag,
            e.isRegGLVouch,
            orNull(e.vouchOutSignNum),
            e.isCashSign,
            e.inOutDate.isValid() ? QVariant(e.inOutDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                  : QVariant()};
}

// Reads by column name, so the order of SELECT * does not matter; AcctDate is read as a QDateTime
// and keeps only its date.
AcctBookStruct readEntry(const CAdoRecordSet& rs) {
    auto i = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toInt(); };
    auto d = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toDouble(); };
    auto s = [&rs](const char* c) { return rs.Value(QString::fromLatin1(c)).toString(); };
    AcctBookStruct e;
    e.id = i("ID");
    e.acctId = i("AcctID");
    e.acctType = i("AcctType");
    QDateTime date;
    rs.GetValue(QStringLiteral("AcctDate"), date);
    e.acctDate = date.date();
    e.period = i("Period");
    e.voucherStr = s("VoucherStr");
    e.voucherNum = i("VoucherNum");
    e.cashStr = s("CashStr");
    e.cashNum = i("CashNum");
    e.csnCashSign = s("CSNCashSign");
    e.csnCashId = i("CSNCashID");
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
    e.unitType = i("UnitType");
    e.projectClass = s("ProjectClass");
    e.customCol1 = i("CustomCol1");
    e.customCol2 = i("CustomCol2");
    e.customCol3 = i("CustomCol3");
    e.glSubjectCode = s("GLSubjectCode");
    e.sourceType = i("SourceType");
    e.isAudited = i("IsAudited");
    e.auditor = s("Auditor");
    e.cashier = s("Cashier");
    e.rectifyType = i("RectifyType");
    e.rectifyId = i("RectifyID");
    e.isDelete = i("IsDelete");
    e.cbCheckFlag = i("CBCheckFlag");
    e.caCheckFlag = i("CACheckFlag");
    e.isRegGLVouch = i("IsRegGLVouch");
    e.vouchOutSignNum = s("VouchOutSignNum");
    e.isCashSign = i("IsCashSign");
    rs.GetValue(QStringLiteral("InOutDate"), e.inOutDate);
    return e;
}

// For example, 3 gives "?,?,?".
QString placeholders(int n) {
    QStringList marks;
    for (int k = 0; k < n; ++k)
        marks << QStringLiteral("?");
    return marks.join(',');
}

} // namespace

// A null connection falls back to AccountConnection().
CAcctBookInfo::CAcctBookInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

// Zero-padded year, month and day with Chinese unit marks; used in reversal summaries, where
// OriginalSummary must build the same text.
QString CAcctBookInfo::DayText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

// Both overloads store a text in m_error and return false, so `return Fail(), 0` gives 0 in int
// methods.
bool CAcctBookInfo::Fail() {
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctBookInfo::Fail(const QString& text) {
    m_error = text;
    return false;
}

// No row and no connection error means the ID does not exist; otherwise the query's error is kept.
bool CAcctBookInfo::Load(int id, AcctBookStruct& entry) {
    const QList<AcctBookStruct> rows =
        ReadRows(m_conn, QStringLiteral("SELECT * FROM CN_AcctBook WHERE ID=?"), {id}, readEntry);
    if (rows.isEmpty())
        return m_conn->ErrorText().isEmpty() ? Fail(QStringLiteral("日记账不存在。")) : Fail();
    entry = rows.first();
    return true;
}

// On success, the new ID is also written into entry.id; a result that is not positive is treated
// as a failure and gives 0.
int CAcctBookInfo::Add(AcctBookStruct& entry) {
    const QVariantList v = values(entry);
    const int id = m_conn->QueryLong(QStringLiteral("INSERT INTO CN_AcctBook (%1) VALUES (%2) RETURNING ID")
                                         .arg(QLatin1String(kColumns), placeholders(int(v.size()))),
                                     v);
    if (id <= 0)
        return Fail(), 0;
    entry.id = id;
    return id;
}

// The SET list is built from kColumns, with the ID appended as the last bound value.
bool CAcctBookInfo::Update(const AcctBookStruct& entry) {
    QStringList sets;
    for (const QString& c : QString::fromLatin1(kColumns).split(','))
        sets << c + QStringLiteral("=?");
    return m_conn->Execute("UPDATE CN_AcctBook SET " + sets.join(',') + " WHERE ID=?", values(entry)
                                                                                           << entry.id) ||
           Fail();
}

// Posting records the auditor, and unposting stores NULL.
bool CAcctBookInfo::SetAudited(int id, bool audited, const QString& auditor) {
    return m_conn->Execute("UPDATE CN_AcctBook SET IsAudited=?, Auditor=? WHERE ID=?",
                           {audited ? 1 : 0, audited ? QVariant(auditor) : QVariant(), id}) ||
           Fail();
}

bool CAcctBookInfo::SetDeleted(int id, bool deleted) {
    return m_conn->Execute("UPDATE CN_AcctBook SET IsDelete=? WHERE ID=?", {deleted ? 1 : 0, id}) || Fail();
}

// Reconciled when cbCheckFlag is set or any CN_CARelate row points at the entry.
bool CAcctBookInfo::IsReconciled(const AcctBookStruct& entry) {
    return entry.cbCheckFlag != 0 || m_conn->HasRows("SELECT ID FROM CN_CARelate WHERE CashID=?", {entry.id});
}

// An entry may change only when it loads, is not posted, is not part of a reversal and is not
// reconciled; a load failure also answers false.
bool CAcctBookInfo::MayChange(int id) {
    AcctBookStruct e;
    return Load(id, e) && e.isAudited == 0 && e.rectifyType == AcctBookStruct::Plain && !IsReconciled(e);
}

// The stored maximum plus one, or 1 for a period with none.
int CAcctBookInfo::NextCashNum(int acctId, int period) {
    return m_conn->QueryLong("SELECT COALESCE(MAX(CashNum),0)+1 FROM CN_AcctBook WHERE AcctID=? AND Period=?",
                             {acctId, period});
}

// The same for one word's numbers, ignoring rows with AcctType 2.
int CAcctBookInfo::NextWordNum(int acctId, int period, const QString& word) {
    return m_conn->QueryLong(
        "SELECT COALESCE(MAX(CSNCashID),0)+1 FROM CN_AcctBook WHERE AcctID=? AND Period=? AND "
        "CSNCashSign=? AND AcctType<>2",
        {acctId, period, word});
}

// Adds a copy of the entry with every amount negated, the new date and its period, and a summary
// naming the original day and summary. Its post, reconciliation, voucher and sign state is
// cleared. It then links both entries: the copy's rectifyId is the original's ID, and the original
// gets the copy's ID. Both writes share one transaction. For example, a debit of 100 is reversed
// by a new entry with a debit of -100.
int CAcctBookInfo::Reverse(int id, const QDate& date, const QString& text, const QString& cashier) {
    AcctBookStruct e;
    if (!Load(id, e))
        return 0;
    if (!MayChange(id))
        return Fail(QStringLiteral("不能冲销已过账、对账或冲账的账目。")), 0;
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return Fail(), 0;
    AcctBookStruct r = e;
    r.id = 0;
    r.debit = -e.debit;
    r.credit = -e.credit;
    r.fDebit = -e.fDebit;
    r.fCredit = -e.fCredit;
    r.acctDate = date;
    r.period = CAcctPeriod(m_conn).PeriodOf(date);
    r.summary = QStringLiteral("【冲账%1-%2】%3").arg(DayText(e.acctDate), e.summary, text);
    r.rectifyType = AcctBookStruct::Reversing;
    r.rectifyId = e.id;
    r.isAudited = 0;
    r.auditor.clear();
    r.cashier = cashier;
    r.cbCheckFlag = r.caCheckFlag = r.isRegGLVouch = r.isCashSign = 0;
    r.vouchOutSignNum.clear();
    r.inOutDate = QDateTime();
    if (Add(r) <= 0)
        return 0;
    // The original's summary gets a suffix with the reversal day and text, which OriginalSummary
    // strips off again.
    const QString summary =
        e.summary + QStringLiteral("【被") + DayText(date) + "-" + text + QStringLiteral("冲账】");
    if (!m_conn->Execute("UPDATE CN_AcctBook SET Summary=?, RectifyType=2, RectifyID=? WHERE ID=?",
                         {summary, r.id, e.id}))
        return Fail(), 0;
    return tx.Commit() ? r.id : (Fail(), 0);
}

// Looks for the start of the "【被<day>-" suffix by trying every split point from the left. It keeps
// the first split whose reversing summary rebuilds exactly from the prefix and the enclosed text,
// so a summary that itself contains 【被 is still split at the right place. When none matches, it
// cuts at the last 【被, or keeps the whole summary.
QString CAcctBookInfo::OriginalSummary(const AcctBookStruct& reversed, const AcctBookStruct& reversing) {
    const QString& s = reversed.summary;
    const QString head = QStringLiteral("【被") + DayText(reversing.acctDate) + "-";
    const QString tail = QStringLiteral("冲账】");
    for (int x = 0; x <= s.size(); ++x) {
        const QString rest = s.mid(x);
        // The length check keeps the head and tail from overlapping inside a too-short rest.
        if (!rest.startsWith(head) || !rest.endsWith(tail) || rest.size() < head.size() + tail.size())
            continue;
        const QString original = s.left(x);
        const QString text = rest.mid(head.size(), rest.size() - head.size() - tail.size());
        if (reversing.summary ==
            QStringLiteral("【冲账%1-%2】%3").arg(DayText(reversed.acctDate), original, text))
            return original;
    }
    const int cut = s.lastIndexOf(QStringLiteral("【被"));
    return cut >= 0 ? s.left(cut) : s;
}

// A plain entry needs nothing and counts as success. Either side of the reversal may be given, and
// rectifyType tells which one is the reversed entry.
bool CAcctBookInfo::CancelReversal(int id) {
    AcctBookStruct one, other;
    if (!Load(id, one))
        return false;
    if (one.rectifyType == AcctBookStruct::Plain)
        return true;
    if (!Load(one.rectifyId, other))
        return false;
    const AcctBookStruct& reversed = one.rectifyType == AcctBookStruct::Reversed ? one : other;
    const AcctBookStruct& reversing = one.rectifyType == AcctBookStruct::Reversed ? other : one;
    // Refused when either side is posted or reconciled.
    if (reversed.isAudited || reversing.isAudited || IsReconciled(reversed) || IsReconciled(reversing))
        return Fail(QStringLiteral("冲账的账目已过账或已对账，不能取消冲账。"));
    // In one batch: clears the reversing entry's note links, deletes it, and restores the reversed
    // entry's summary and plain state.
    QList<SqlStatement> batch;
    if (m_conn->TableExists(QStringLiteral("CN_NoteLinkage")))
        batch << SqlStatement("UPDATE CN_NoteLinkage SET AcctBookID=0 WHERE AcctBookID=?", {reversing.id});
    batch << SqlStatement("DELETE FROM CN_AcctBook WHERE ID=?", {reversing.id});
    batch << SqlStatement("UPDATE CN_AcctBook SET Summary=?, RectifyID=0, RectifyType=0 WHERE ID=?",
                          {OriginalSummary(reversed, reversing), reversed.id});
    return m_conn->ExecuteBatch(batch) || Fail();
}

// Gives all IDs one new job number in CN_AcctBookInnerRelate, taking each entry's account from
// CN_AcctBook; returns the job number, or 0 on failure.
int CAcctBookInfo::Pair(const QList<int>& ids) {
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return Fail(), 0;
    // The new job number is read and used under the table's lock (SQLite: the transaction's write lock).
    if (m_conn->Engine() == DbEngine::Postgres &&
        !m_conn->Execute("LOCK TABLE CN_AcctBookInnerRelate IN SHARE ROW EXCLUSIVE MODE"))
        return Fail(), 0;
    // The highest job plus one, so the first job is 1.
    const int job = m_conn->QueryLong("SELECT COALESCE(MAX(JobID),0)+1 FROM CN_AcctBookInnerRelate");
    if (job <= 0)
        return Fail(), 0;
    for (int id : ids) {
        if (!m_conn->Execute(
                "INSERT INTO CN_AcctBookInnerRelate (AcctID,AcctBookID,JobID) SELECT AcctID,ID,? FROM "
                "CN_AcctBook WHERE ID=?",
                {job, id}))
            return Fail(), 0;
    }
    return tx.Commit() ? job : (Fail(), 0);
}

// The other entries sharing the given entry's job, in insertion order; an unpaired entry gives an
// empty list.
QList<int> CAcctBookInfo::Partners(int id) {
    const int job = m_conn->QueryLong("SELECT JobID FROM CN_AcctBookInnerRelate WHERE AcctBookID=?", {id});
    if (job <= 0)
        return {};
    return ReadRows(
        m_conn, "SELECT AcctBookID FROM CN_AcctBookInnerRelate WHERE JobID=? AND AcctBookID<>? ORDER BY ID",
        {job, id}, [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
}

// Clears note links and pair rows before deleting the entry itself.
bool CAcctBookInfo::Remove(int id) {
    QList<SqlStatement> batch;
    if (m_conn->TableExists(QStringLiteral("CN_NoteLinkage")))
        batch << SqlStatement("UPDATE CN_NoteLinkage SET AcctBookID=0 WHERE AcctBookID=?", {id});
    batch << SqlStatement("DELETE FROM CN_AcctBookInnerRelate WHERE AcctBookID=?", {id});
    batch << SqlStatement("DELETE FROM CN_AcctBook WHERE ID=?", {id});
    return m_conn->ExecuteBatch(batch) || Fail();
}

// Totals of debit and credit for dates from and to, both included, leaving out deleted entries and
// rows with AcctType 2; COALESCE gives 0 when there are none.
bool CAcctBookInfo::Sums(int acctId, const QDate& from, const QDate& to, double& debit, double& credit) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT COALESCE(SUM(Debit),0), COALESCE(SUM(Credit),0) FROM CN_AcctBook WHERE AcctID=? AND "
                 "AcctType<>2 AND IsDelete<>1 AND AcctDate>=? AND AcctDate<=?",
                 {acctId, JournalDayText(from), JournalDayText(to)}) ||
        rs.IsEOF())
        return Fail();
    debit = rs.Value(0).toDouble();
    credit = rs.Value(1).toDouble();
    return true;
}
