/*
 * Loads one account's journal for a date range and turns it into display rows. Load reads the
 * account and the account-set parameters first, because the number kinds set there decide how
 * ReadEntry formats cashier and voucher numbers. ReadSeed then adds what lies between the
 * account's start date and the first listed day onto the account's opening values. One ordered
 * query over the view yields the entries, and CAcctBookBalance::Build merges them with the seed
 * into the final rows. A failed query goes through Fail, which empties the rows and keeps the
 * connection's error text.
 */
#include "journal/AcctBookList.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/FieldConvert.h"
#include "journal/AcctBookBalance.h"
#include "journal/AcctCurrency.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"

#include <algorithm>

// A null connection falls back to the shared account connection, so m_conn always points somewhere
// afterwards.
CAcctBookList::CAcctBookList(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

// Rows and count are cleared too, so after a failure they never describe a partly read journal.
bool CAcctBookList::Fail() {
    m_error = m_conn->ErrorText();
    m_rows.clear();
    m_entries = 0;
    return false;
}

// A category word wins over both number kinds: word "现" with number 7 gives "现-0007". Kind 1 shows
// the typed text as it is. Any other kind pads the number to four digits, so 12 gives "0012", and
// 0 or less gives an empty text.
QString CAcctBookList::CashNoText(const QString& word, int wordNum, const QString& cashStr, int cashNum,
                                  int cashNumType) {
    if (!word.isEmpty())
        return QStringLiteral("%1-%2").arg(word).arg(wordNum, 4, 10, QLatin1Char('0'));
    if (cashNumType == 1)
        return cashStr;
    return cashNum > 0 ? QStringLiteral("%1").arg(cashNum, 4, 10, QLatin1Char('0')) : QString();
}

// Kind 1 shows the voucher text. Otherwise the number is shown unpadded, and 0 or less is shown
// empty.
QString CAcctBookList::VoucherText(const QString& voucherStr, int voucherNum, int vouchNumType) {
    if (vouchNumType == 1)
        return voucherStr;
    return voucherNum > 0 ? QString::number(voucherNum) : QString();
}

QString CAcctBookList::LoadingText(int count) {
    return QStringLiteral("显示日记账，正在显示：%1条记录").arg(count);
}

QString CAcctBookList::LoadedText(int count) {
    return QStringLiteral("显示日记账，返回：%1条记录").arg(count);
}

QString CAcctBookList::Title() const {
    return m_acct.acctType == AcctInfoStruct::Cash ? QStringLiteral("现金日记账")
                                                   : QStringLiteral("银行日记账");
}

QStringList CAcctBookList::Heading(int year) const {
    QStringList lines;
    if (m_acct.acctType == AcctInfoStruct::Cash)
        lines << QStringLiteral("账户名称：%1").arg(m_acct.acctName);
    else
        lines << QStringLiteral("账户名称：%1  账号：%2").arg(m_acct.acctName, m_acct.bankAcct);
    // Without a ledger link only the subject code is known, not its name ("code-name").
    if (!m_acct.subjectCode.isEmpty())
        lines << QStringLiteral("对应总账科目：%1").arg(m_acct.subjectCode);
    // Trimming drops the leading blanks an empty company name would leave before "币种".
    lines << QStringLiteral("%1  币种：%2  会计期间：%3年第%4期")
                 .arg(m_acct.unitName, m_currency)
                 .arg(year)
                 .arg(m_acct.period)
                 .trimmed();
    return lines;
}

// Starts from the opening values stored with the account; when FROM is on or before the start date
// nothing else applies and the month sums keep their defaults. Otherwise one query covers entries
// dated from START up to but not including FROM, leaving out canceled ones and AcctType 2. Their
// net goes into the balances and their sums into the year totals. The CASE columns give the month
// totals from the month's first day. Example: start 2024-01-10, from 2024-03-15 puts 01-10..03-14
// into balance and year, and only 03-01..03-14 into the month.
bool CAcctBookList::ReadSeed(const QDate& start, const QDate& from, AcctBookSeedStruct& seed) {
    seed.from = from;
    seed.balance = m_acct.preBalance;
    seed.fBalance = m_acct.fPreBalance;
    seed.yearDebit = m_acct.preDebit;
    seed.yearCredit = m_acct.preCredit;
    seed.fYearDebit = m_acct.fPreDebit;
    seed.fYearCredit = m_acct.fPreCredit;
    if (from <= start)
        return true;
    // The month's first day is clamped to START because the month of FROM may begin before the
    // account opened.
    const QDate monthStart = std::max(start, QDate(from.year(), from.month(), 1));
    CAdoRecordSet rs(m_conn);
    // Parameters follow the placeholders: four month bounds for the CASE columns, then account,
    // start and from. An empty result counts as failure.
    if (!rs.Open(
            "SELECT COALESCE(SUM(Debit),0), COALESCE(SUM(Credit),0), COALESCE(SUM(FDebit),0), "
            "COALESCE(SUM(FCredit),0), "
            "COALESCE(SUM(CASE WHEN AcctDate>=? THEN Debit ELSE 0 END),0), "
            "COALESCE(SUM(CASE WHEN AcctDate>=? THEN Credit ELSE 0 END),0), "
            "COALESCE(SUM(CASE WHEN AcctDate>=? THEN FDebit ELSE 0 END),0), "
            "COALESCE(SUM(CASE WHEN AcctDate>=? THEN FCredit ELSE 0 END),0) "
            "FROM CN_AcctBook WHERE AcctID=? AND AcctType<>2 AND IsDelete<>1 AND AcctDate>=? AND AcctDate<?",
            {JournalDayText(monthStart), JournalDayText(monthStart), JournalDayText(monthStart),
             JournalDayText(monthStart), m_acct.id, JournalDayText(start), JournalDayText(from)}) ||
        rs.IsEOF())
        return false;
    // Columns 0-3 are the sums over the whole gap; 4-7 are only the part inside FROM's month.
    auto v = [&rs](int i) { return rs.Value(i).toDouble(); };
    seed.balance += v(0) - v(1);
    seed.fBalance += v(2) - v(3);
    seed.yearDebit += v(0);
    seed.yearCredit += v(1);
    seed.fYearDebit += v(2);
    seed.fYearCredit += v(3);
    seed.monthDebit = v(4);
    seed.monthCredit = v(5);
    seed.fMonthDebit = v(6);
    seed.fMonthCredit = v(7);
    return true;
}

namespace {
// The view's columns an entry reads, in the order of the names below.
enum EntryColumn {
    cID,
    cAcctDate,
    cPeriod,
    cCashSign,
    cCashWordNum,
    cCashStr,
    cCashNum,
    cVoucherStr,
    cVoucherNum,
    cSummary,
    cRectifyType,
    cDebit,
    cCredit,
    cFDebit,
    cFCredit,
    cRate,
    cSettleMode,
    cSettleID,
    cDept,
    cPerson,
    cUnit,
    cProject,
    cIsAudited,
    cAuditor,
    cCashier,
    cIsCashSign,
    cIsRegGLVouch,
    cInOutDate,
    cColumnCount
};
// Names must stay in the enum's order, because ReadEntry indexes the looked-up column numbers by
// enum value.
const char* const kEntryColumns[cColumnCount] = {
    "ID",       "AcctDate",   "Period",       "CSNCashSign",  "CSNCashID",      "CashStr",
    "CashNum",  "VoucherStr", "VoucherNum",   "Summary",      "RectifyType",    "Debit",
    "Credit",   "FDebit",     "FCredit",      "ExchangeRate", "SettleModeName", "SettleID",
    "DeptName", "PersonName", "UnitName",     "ProjectName",  "IsAudited",      "Auditor",
    "Cashier",  "IsCashSign", "IsRegGLVouch", "InOutDate"};

// Each name is resolved once per query, so reading a row only indexes by number.
QList<int> entryColumns(const CAdoRecordSet& rs) {
    QList<int> columns;
    for (const char* name : kEntryColumns)
        columns << rs.FieldIndex(QString::fromLatin1(name));
    return columns;
}

// The embedded engine keeps dates as "yyyy-MM-dd hh:mm:ss" text: its day is read straight from the digits,
// anything else goes through the general conversion.
QDate dayOf(const QVariant& value) {
    // Text in that shape is split by position: "2024-03-15 00:00:00" gives 2024, 3, 15. A bad
    // number or an impossible day such as 2024-02-30 falls through to the general conversion.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
            bool y = false, m = false, d = false;
            const QDate day(QStringView(text).left(4).toInt(&y), QStringView(text).mid(5, 2).toInt(&m),
                            QStringView(text).mid(8, 2).toInt(&d));
            if (y && m && d && day.isValid())
                return day;
        }
    }
    return CFieldConvert::ToDateTime(value).date();
}
} // namespace

// Depends on m_cashNumType and m_vouchNumType, which Load sets before the query.
AcctBookRowStruct CAcctBookList::ReadEntry(const CAdoRecordSet& rs, const QList<int>& columns) const {
    auto i = [&](EntryColumn c) { return rs.Value(columns[c]).toInt(); };
    auto d = [&](EntryColumn c) { return rs.Value(columns[c]).toDouble(); };
    auto s = [&](EntryColumn c) { return rs.Value(columns[c]).toString(); };
    AcctBookRowStruct e;
    e.kind = AcctBookRowStruct::Entry;
    e.id = i(cID);
    e.date = dayOf(rs.Value(columns[cAcctDate]));
    e.period = i(cPeriod);
    e.cashNo = CashNoText(s(cCashSign), i(cCashWordNum), s(cCashStr), i(cCashNum), m_cashNumType);
    e.voucher = VoucherText(s(cVoucherStr), i(cVoucherNum), m_vouchNumType);
    e.summary = s(cSummary);
    e.rectifyType = i(cRectifyType);
    // RectifyType 1 marks the reversing entry and 2 the reversed one; any other value leaves the
    // mark empty.
    if (e.rectifyType == 1)
        e.mark = QStringLiteral("冲");
    else if (e.rectifyType == 2)
        e.mark = QStringLiteral("被冲");
    e.debit = d(cDebit);
    e.credit = d(cCredit);
    e.fDebit = d(cFDebit);
    e.fCredit = d(cFCredit);
    e.rate = d(cRate);
    e.settleMode = s(cSettleMode);
    e.settleId = s(cSettleID);
    e.dept = s(cDept);
    e.person = s(cPerson);
    e.unit = s(cUnit);
    e.project = s(cProject);
    e.isAudited = i(cIsAudited);
    e.auditor = s(cAuditor);
    e.cashier = s(cCashier);
    e.isCashSign = i(cIsCashSign);
    e.isRegGLVouch = i(cIsRegGLVouch);
    rs.GetValue(columns[cInOutDate], e.inOutDate);
    return e;
}

// State is reset first, so a refused account load leaves no rows from an earlier call.
bool CAcctBookList::Load(int acctId, const QDate& from, const QDate& to,
                         const QList<CAcctBookOrder::KeyStruct>& keys) {
    m_rows.clear();
    m_entries = 0;
    m_error.clear();
    CAcctInfo accts(m_conn);
    if (!accts.Load(acctId, m_acct)) {
        // CAcctInfo's own error text is preferred, with the connection's as fallback.
        m_error = accts.ErrorText().isEmpty() ? m_conn->ErrorText() : accts.ErrorText();
        return false;
    }
    CAcctParam params(m_conn);
    const int sortRule = params.IntValue(QStringLiteral("AcctSortRule"));
    m_vouchNumType = params.IntValue(QStringLiteral("VouchNumType"));
    m_cashNumType = params.IntValue(QStringLiteral("CashNumType"));
    m_currency = AcctCurrencyName(*m_conn, m_acct);

    const QDate start = m_acct.createDate.date();
    // Entries before the start date are already inside the opening values, so both the seed and
    // the listing begin at the later of FROM and the start.
    const QDate first = std::max(from, start);
    AcctBookSeedStruct seed;
    if (!ReadSeed(start, first, seed))
        return Fail();
    // The opening row keeps the requested first day even when the listing begins at the start
    // date.
    seed.from = from;

    const CAcctBookOrder order(m_conn->Engine(), sortRule, m_vouchNumType, m_cashNumType);
    // The date always leads: the day and month totals follow the entries of their day and month.
    QList<CAcctBookOrder::KeyStruct> ordered{{CAcctBookOrder::AcctDate, false}};
    ordered << keys;
    CAdoRecordSet rs(m_conn);
    // The ordered key list is used only when KEYS is non-empty; otherwise the sort rule's default
    // order applies.
    if (!rs.Open(
            QStringLiteral("SELECT * FROM CN_AcctBookView WHERE IsDelete<>1 AND AcctType<>2 AND AcctID=? "
                           "AND AcctDate>=? AND AcctDate<? ORDER BY ") +
                (keys.isEmpty() ? order.Default() : order.FromKeys(ordered)),
            {acctId, JournalDayText(first), JournalDayText(to.addDays(1))}))
        return Fail();
    QList<AcctBookRowStruct> entries;
    // A negative record count reserves nothing.
    entries.reserve(std::max(0, rs.RecordCount()));
    const QList<int> columns = entryColumns(rs);
    for (; !rs.IsEOF(); rs.MoveNext())
        entries << ReadEntry(rs, columns);
    // Counts only the entries read, before Build adds the other rows.
    m_entries = int(entries.size());
    m_rows = CAcctBookBalance::Build(seed, std::move(entries));
    return true;
}
