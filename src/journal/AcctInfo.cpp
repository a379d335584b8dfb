/*
 * Reads and writes the journal's cash, bank and fiscal accounts in CN_AcctInfo through one
 * CAdoConnection, together with their custom column rules in CN_AcctBookCustomRule. Every account
 * row read goes through readAcct. Every write takes its values from values(), whose order must
 * match kColumns, so those two lists must change together. A failure leaves the connection's error
 * text in m_error, to be read through ErrorText. Emptying and removal each build one statement
 * batch that clears the account's match, link and journal rows before touching the account row
 * itself.
 */
#include "journal/AcctInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/JournalAmount.h"

// Days are stored as text with a zero time of day. OpeningDifference compares entry dates against
// text in this same form.
QString JournalDayText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString AcctInfoStruct::TypeLabel(int type) {
    switch (type) {
    case Cash:
        return QStringLiteral("现金");
    case Bank:
        return QStringLiteral("银行");
    case Fiscal:
        return QStringLiteral("财政拨款");
    default:
        return QString();
    }
}

QString AcctInfoStruct::UsageLabel(int usage) {
    return usage == Enabled ? QStringLiteral("已启用") : usage == Paused ? QStringLiteral("暂停") : QString();
}

namespace {

// The trailing space lets callers append a WHERE clause directly.
const char kSelect[] = "SELECT * FROM CN_AcctInfo ";

QString text(const CAdoRecordSet& rs, const char* column) {
    return rs.Value(QString::fromLatin1(column)).toString();
}
double number(const CAdoRecordSet& rs, const char* column) {
    return rs.Value(QString::fromLatin1(column)).toDouble();
}
int integer(const CAdoRecordSet& rs, const char* column) {
    return rs.Value(QString::fromLatin1(column)).toInt();
}

AcctInfoStruct readAcct(const CAdoRecordSet& rs) {
    AcctInfoStruct a;
    a.id = integer(rs, "ID");
    a.acctName = text(rs, "AcctName");
    a.acctType = integer(rs, "AcctType");
    a.period = integer(rs, "Period");
    a.preBalance = number(rs, "PreBalance");
    a.preDebit = number(rs, "PreDebit");
    a.preCredit = number(rs, "PreCredit");
    a.preBankBalance = number(rs, "PreBankBalance");
    a.fPreBalance = number(rs, "FPreBalance");
    a.fPreDebit = number(rs, "FPreDebit");
    a.fPreCredit = number(rs, "FPreCredit");
    a.fPreBankBalance = number(rs, "FPreBankBalance");
    rs.GetValue(QStringLiteral("CreateDate"), a.createDate);
    a.creator = text(rs, "Creator");
    a.currencyId = integer(rs, "CurrencyID");
    a.bankName = text(rs, "BankName");
    a.bankAcct = text(rs, "BankAcct");
    a.fullBankName = text(rs, "FullBankName");
    a.unitName = text(rs, "UnitName");
    a.province = text(rs, "Province");
    a.city = text(rs, "City");
    // A NULL IsUsed becomes -1 so that Load can tell it apart from a stored 0 (not enabled) and
    // refuse the row.
    a.isUsed = rs.Value(QStringLiteral("IsUsed")).isNull() ? -1 : integer(rs, "IsUsed");
    a.isFreeze = integer(rs, "IsFreeze");
    a.subjectCode = text(rs, "SubjectCode");
    a.subject2ndClass = text(rs, "Subject2ndClass");
    a.subject2ndFld = text(rs, "Subject2ndFld");
    a.unitType = integer(rs, "UnitType");
    a.projectClass = text(rs, "ProjectClass");
    return a;
}

// Builds the text inside IN(...). An empty list gives "-1", which no type uses, so the query
// matches no row instead of producing the invalid "IN()". For example, {0,1,3} gives "0,1,3".
QString typeList(const QList<int>& types) {
    QStringList parts;
    for (int t : types)
        parts << QString::number(t);
    return parts.isEmpty() ? QStringLiteral("-1") : parts.join(',');
}

// The order must match kColumns entry for entry. Add follows these with literal IsUsed, IsFreeze
// and Period zeros, and Update follows them with the ID. An invalid createDate is written as NULL.
QVariantList values(const AcctInfoStruct& a) {
    return {a.acctName,
            a.acctType,
            a.preBalance,
            a.preDebit,
            a.preCredit,
            a.preBankBalance,
            a.fPreBalance,
            a.fPreDebit,
            a.fPreCredit,
            a.fPreBankBalance,
            a.createDate.isValid() ? QVariant(JournalDayText(a.createDate.date())) : QVariant(),
            a.creator,
            a.currencyId,
            a.bankName,
            a.bankAcct,
            a.fullBankName,
            a.unitName,
            a.province,
            a.city,
            a.subjectCode,
            a.subject2ndClass,
            a.subject2ndFld,
            a.unitType,
            a.projectClass};
}

// IsUsed, IsFreeze and Period are deliberately left out. Update therefore never changes them; only
// SetUsage, SetFreeze and the period methods do.
const char kColumns[] =
    "AcctName,AcctType,PreBalance,PreDebit,PreCredit,PreBankBalance,FPreBalance,FPreDebit,"
    "FPreCredit,FPreBankBalance,CreateDate,Creator,CurrencyID,BankName,BankAcct,"
    "FullBankName,UnitName,Province,City,SubjectCode,Subject2ndClass,Subject2ndFld,"
    "UnitType,ProjectClass";

} // namespace

// A null connection means the account set's shared connection from AccountConnection().
CAcctInfo::CAcctInfo(CAdoConnection* connection) : m_conn(connection ? connection : &AccountConnection()) {}

QList<AcctInfoStruct> CAcctInfo::Query(const QString& sql, const QVariantList& params) {
    return ReadRows(m_conn, sql, params, readAcct);
}

bool CAcctInfo::Load(int id, AcctInfoStruct& acct) {
    const QList<AcctInfoStruct> rows = Query(QString(kSelect) + "WHERE ID=?", {id});
    // No row means "not found", unless the connection reports an error; in that case its text is
    // kept instead.
    if (rows.isEmpty()) {
        m_error = m_conn->ErrorText().isEmpty() ? QStringLiteral("账户不存在。") : m_conn->ErrorText();
        return false;
    }
    acct = rows.first();
    // Usage must be 0, 1 or 2. A NULL state (-1) or any other stored value is refused before the
    // custom rules are read.
    if (acct.isUsed < 0 || acct.isUsed > 2) {
        m_error = QStringLiteral("当前数据库记录的账户状态出错.");
        return false;
    }
    acct.customRules = CustomRules(id);
    return true;
}

// Usage and freeze are bound as parameters. The freeze filter is added only for a value of 0 or
// more, so -1 lists frozen and unfrozen accounts alike.
QList<AcctInfoStruct> CAcctInfo::List(int usage, const QList<int>& types, int freeze) {
    QString sql = QString(kSelect) + "WHERE IsUsed=? AND AcctType IN(" + typeList(types) + ")";
    QVariantList params{usage};
    if (freeze >= 0) {
        sql += " AND IsFreeze = ?";
        params << freeze;
    }
    return Query(sql + " ORDER BY AcctName ASC", params);
}

QList<AcctInfoStruct> CAcctInfo::ListEnabled() {
    return Query(QString(kSelect) + "WHERE IsUsed=1 ORDER BY SubjectCode ASC, AcctName ASC");
}

QList<AcctInfoStruct> CAcctInfo::ListOfTypes(const QList<int>& types) {
    return Query(QString(kSelect) + "WHERE AcctType IN(" + typeList(types) +
                 ") ORDER BY AcctType ASC, AcctName ASC");
}

QList<AcctInfoStruct> CAcctInfo::OtherEnabledBanks(int id) {
    // Type 1 here is AcctInfoStruct::Bank.
    return Query(QString(kSelect) + "WHERE IsUsed=1 AND AcctType = 1 AND ID <> ? ORDER BY AcctName ASC",
                 {id});
}

int CAcctInfo::FindByBankAcct(const QString& bankAcct) {
    // An empty number returns 0 without a query, so callers testing for a result above 0 never
    // match accounts that have no number.
    return bankAcct.isEmpty() ? 0
                              : m_conn->QueryLong("SELECT ID FROM CN_AcctInfo WHERE BankAcct=?", {bankAcct});
}

int CAcctInfo::FindByName(const QString& name) {
    return m_conn->QueryLong("SELECT ID FROM CN_AcctInfo WHERE AcctName=?", {name});
}

int CAcctInfo::Currency(int id) {
    return m_conn->QueryLong("SELECT CurrencyID FROM CN_AcctInfo WHERE ID=?", {id});
}

QString CAcctInfo::SubjectCode(int id) {
    return m_conn->QueryString("SELECT SubjectCode FROM CN_AcctInfo WHERE ID=?", {id});
}

QString CAcctInfo::Name(int id) {
    return m_conn->QueryString("SELECT AcctName FROM CN_AcctInfo WHERE ID=?", {id});
}

int CAcctInfo::Period(int id) {
    return m_conn->QueryLong("SELECT Period FROM CN_AcctInfo WHERE ID=?", {id});
}

QStringList CAcctInfo::CompanyNames() {
    return ReadRows(m_conn, "SELECT DISTINCT UnitName FROM CN_AcctInfo WHERE IsUsed=1 ORDER BY UnitName", {},
                    [](const CAdoRecordSet& rs) { return rs.Value(0).toString(); });
}

QStringList CAcctInfo::FullBankNames() {
    return ReadRows(m_conn,
                    "SELECT DISTINCT FullBankName FROM CN_AcctInfo WHERE IsUsed=1 ORDER BY FullBankName", {},
                    [](const CAdoRecordSet& rs) { return rs.Value(0).toString(); });
}

QList<AcctInfoStruct> CAcctInfo::AcctsOfCompany(const QString& unitName) {
    // An empty name matches both NULL and '' through COALESCE. A bound "UnitName=?" with '' would
    // miss the NULL rows.
    if (unitName.isEmpty())
        return Query(QString(kSelect) + "WHERE IsUsed=1 AND COALESCE(UnitName,'')='' ORDER BY AcctName");
    return Query(QString(kSelect) + "WHERE IsUsed=1 AND UnitName=? ORDER BY AcctName", {unitName});
}

QList<AcctInfoStruct> CAcctInfo::AcctsOfBank(const QString& fullBankName) {
    // The same NULL-or-empty match as AcctsOfCompany, applied to the full bank name.
    if (fullBankName.isEmpty())
        return Query(QString(kSelect) + "WHERE IsUsed=1 AND COALESCE(FullBankName,'')='' ORDER BY AcctName");
    return Query(QString(kSelect) + "WHERE IsUsed=1 AND FullBankName=? ORDER BY AcctName", {fullBankName});
}

QList<AcctCustomRuleStruct> CAcctInfo::CustomRules(int id) {
    // The rules come back ordered by CustomColID. Load attaches them to the loaded account.
    return ReadRows(
        m_conn,
        "SELECT CustomColID,ClassID,FieldID FROM CN_AcctBookCustomRule WHERE AcctID=? "
        "ORDER BY CustomColID",
        {id}, [](const CAdoRecordSet& rs) {
            return AcctCustomRuleStruct{rs.Value(0).toInt(), rs.Value(1).toInt(), rs.Value(2).toInt()};
        });
}

int CAcctInfo::Add(AcctInfoStruct& acct) {
    // The account row and its rules are written in a transaction of their own.
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive()) {
        m_error = m_conn->ErrorText();
        return 0;
    }
    // RETURNING ID yields the new row's ID. Every new row starts with IsUsed, IsFreeze and Period
    // at 0.
    const int id =
        m_conn->QueryLong(QStringLiteral("INSERT INTO CN_AcctInfo (%1,IsUsed,IsFreeze,Period) VALUES "
                                         "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0) "
                                         "RETURNING ID")
                              .arg(kColumns),
                          values(acct));
    bool ok = id > 0;
    // Through the && short-circuit, no rule is inserted once the account insert or an earlier rule
    // insert has failed.
    for (const AcctCustomRuleStruct& r : acct.customRules) {
        ok = ok && m_conn->Execute("INSERT INTO CN_AcctBookCustomRule (AcctID,CustomColID,ClassID,FieldID) "
                                   "VALUES (?,?,?,?)",
                                   {id, r.customColId, r.classId, r.fieldId});
    }
    // On failure, 0 is returned, acct is left unchanged, and the transaction is not committed.
    if (!ok || !tx.Commit()) {
        m_error = m_conn->ErrorText();
        return 0;
    }
    // On success, acct is brought into line with what the INSERT stored.
    acct.id = id;
    acct.isUsed = AcctInfoStruct::NotEnabled;
    acct.period = 0;
    return id;
}

bool CAcctInfo::Update(const AcctInfoStruct& acct) {
    QStringList sets;
    // Produces "AcctName=?,AcctType=?,..." in kColumns order, so values(acct) followed by the ID
    // fills every placeholder.
    for (const QString& c : QString(kColumns).split(','))
        sets << c + "=?";
    QList<SqlStatement> batch;
    batch << SqlStatement("UPDATE CN_AcctInfo SET " + sets.join(',') + " WHERE ID=?", values(acct)
                                                                                          << acct.id);
    // The rules are replaced as a whole: all existing rows are deleted, then the current list is
    // inserted. An empty list therefore leaves the account with no custom columns.
    batch << SqlStatement("DELETE FROM CN_AcctBookCustomRule WHERE AcctID=?", {acct.id});
    for (const AcctCustomRuleStruct& r : acct.customRules)
        batch << SqlStatement("INSERT INTO CN_AcctBookCustomRule (AcctID,CustomColID,ClassID,FieldID) VALUES "
                              "(?,?,?,?)",
                              {acct.id, r.customColId, r.classId, r.fieldId});
    if (m_conn->ExecuteBatch(batch))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctInfo::SetUsage(int id, int usage, int period) {
    // Usage and period are always written together. Callers must pass the period the account
    // should have after the change.
    if (m_conn->Execute("UPDATE CN_AcctInfo SET IsUsed=?, Period=? WHERE ID=?", {usage, period, id}))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctInfo::SetFreeze(int id, bool frozen) {
    if (m_conn->Execute("UPDATE CN_AcctInfo SET IsFreeze = ? WHERE ID = ?", {frozen ? 1 : 0, id}))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctInfo::PeriodForward(int id) {
    // The comma operator stores the connection's error text and then yields false, matching the
    // other setters.
    return m_conn->Execute("UPDATE CN_AcctInfo SET Period=Period+1 WHERE ID=?", {id}) ||
           (m_error = m_conn->ErrorText(), false);
}

bool CAcctInfo::PeriodBack(int id) {
    return m_conn->Execute("UPDATE CN_AcctInfo SET Period=Period-1 WHERE ID=?", {id}) ||
           (m_error = m_conn->ErrorText(), false);
}

bool CAcctInfo::Empty(int id) {
    return Purge(id, false);
}

bool CAcctInfo::Remove(int id) {
    return Purge(id, true);
}

// The ledger vouchers matched to the account are freed with their match rows: a voucher left flagged
// without a match could never be matched again.
bool CAcctInfo::Purge(int id, bool dropAccount) {
    QList<SqlStatement> batch;
    // This must come before CN_CARelate is deleted below. Its subquery reads the match rows, and
    // after the delete it would find none to free.
    batch << SqlStatement("UPDATE CN_GLVouch SET CheckFlag=0 WHERE ID IN (SELECT AccountID FROM CN_CARelate "
                          "WHERE AcctID=?)",
                          {id});
    // The link table is optional. Its subquery reads CN_AcctBook, so it must run before
    // CN_AcctBook is deleted at the end of the loop.
    if (m_conn->TableExists(QStringLiteral("CN_NoteLinkage")))
        batch << SqlStatement("UPDATE CN_NoteLinkage SET AcctBookID=0 WHERE AcctBookID IN (SELECT ID FROM "
                              "CN_AcctBook WHERE AcctID=?)",
                              {id});
    // CN_AcctBook comes last among these deletes, because the earlier statements look up its rows.
    for (const char* table : {"CN_CBRelate", "CN_CARelate", "CN_VARelate", "CN_AcctBookInnerRelate",
                              "CN_CashCheck", "CN_AcctBook"})
        batch << SqlStatement(QStringLiteral("DELETE FROM %1 WHERE AcctID=?").arg(QLatin1String(table)),
                              {id});
    // Removal also drops the custom rules and the account row. Emptying keeps both and only sets
    // IsUsed to 0 (not enabled); Period and the freeze state stay as they were.
    if (dropAccount) {
        batch << SqlStatement("DELETE FROM CN_AcctBookCustomRule WHERE AcctID=?", {id});
        batch << SqlStatement("DELETE FROM CN_AcctInfo WHERE ID=?", {id});
    } else {
        batch << SqlStatement("UPDATE CN_AcctInfo SET IsUsed=0 WHERE ID=?", {id});
    }
    if (m_conn->ExecuteBatch(batch))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

bool CAcctInfo::HasEntries(int id) {
    return m_conn->HasRows("SELECT ID FROM CN_AcctBook WHERE AcctID = ?", {id});
}

bool CAcctInfo::HasLedgerVouchers(int id) {
    return m_conn->HasRows("SELECT ID FROM CN_VARelate WHERE AcctID = ?", {id});
}

bool CAcctInfo::UsedByRegister(int id) {
    // Without the register table, the account is never counted as used by it.
    return m_conn->TableExists(QStringLiteral("CN_NoteManageAcct")) &&
           m_conn->HasRows("SELECT ID FROM CN_NoteManageAcct WHERE AcctID = ?", {id});
}

int CAcctInfo::SignedCount(int id, int period) {
    // COALESCE makes a NULL cashier number count as empty, so only entries that actually carry one
    // are counted.
    return m_conn->QueryLong("SELECT COUNT(ID) AS CNT FROM CN_AcctBook WHERE COALESCE(CashStr,'') <> '' AND "
                             "AcctID=? AND Period=?",
                             {id, period});
}

int CAcctInfo::WordSignedCount(int id, int period) {
    return m_conn->QueryLong(
        "SELECT COUNT(ID) AS CNT FROM CN_AcctBook WHERE COALESCE(CSNCashSign,'') <> '' AND "
        "AcctID=? AND Period=?",
        {id, period});
}

double CAcctInfo::OpeningDifference(const AcctInfoStruct& acct, bool local, bool bankCredit) {
    const QString amount = local ? QStringLiteral("Debit-Credit") : QStringLiteral("FDebit-FCredit");
    const QString statementAmount =
        bankCredit ? (local ? QStringLiteral("Credit-Debit") : QStringLiteral("FCredit-FDebit")) : amount;
    const QString where =
        QStringLiteral(" FROM CN_AcctBook WHERE AcctID=? AND AcctType=? AND IsDelete<>1 AND "
                       "AcctDate < ?");
    // Dates are compared as text in the stored form. Since the comparison is strictly less than,
    // items dated on the start day itself are not opening items.
    const QVariant start = JournalDayText(acct.createDate.date());
    const double statement =
        m_conn->QueryDouble("SELECT COALESCE(SUM(" + statementAmount + "),0)" + where, {acct.id, 2, start});
    const double journal =
        m_conn->QueryDouble("SELECT COALESCE(SUM(" + amount + "),0)" + where, {acct.id, 1, start});
    const double book = (local ? acct.preBalance : acct.fPreBalance) + statement;
    const double bank = (local ? acct.preBankBalance : acct.fPreBankBalance) + journal;
    return CJournalAmount::Diff(book, bank);
}

bool CAcctInfo::OpeningBalanced(const AcctInfoStruct& acct, bool local, bool bankCredit) {
    // Passes the 0.001 tolerance against zero on to CJournalAmount::Below.
    return CJournalAmount::Below(OpeningDifference(acct, local, bankCredit), 0, 0.001);
}
