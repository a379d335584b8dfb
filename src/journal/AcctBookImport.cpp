/*
 * Turns a read table into journal entries for one account. Run resolves which column holds which
 * field, either given or taken from the heading row through FieldOf, and reads the account
 * parameters and name lookups once. It then builds one AcctBookStruct per non-blank data row
 * through a date step, an amount step and a cashier number step. Each step records the row's first
 * problem; a problem row is shown through Ask, where OK skips the row and Cancel stops the run.
 * Entries are stored only after every row has been seen, in one transaction.
 */
#include "journal/AcctBookImport.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/CashWordInfo.h"
#include "journal/JournalAmount.h"
#include "journal/JournalDate.h"
#include "platform/Prompt.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Heading text of each Field, indexed by its enum value; FieldName and FieldOf skip index 0
// (None), and the static_assert keeps the table as long as FieldCount.
const char* const kFieldNames[] = {
    "",
    "日期",
    "日期-月",
    "日期-日",
    "日期--年月日:YYYYMMDD",
    "出纳编号",
    "凭证号",
    "结算号",
    "结算方式",
    "借贷方向",
    "借方",
    "贷方",
    "金额",
    "借方（原币）",
    "借方（本币）",
    "贷方（原币）",
    "贷方（本币）",
    "金额（原币）",
    "金额（本币）",
    "汇率",
    "摘要",
    "部门",
    "职员",
    "项目",
    "往来单位",
};
static_assert(std::size(kFieldNames) == AcctBookImportStruct::FieldCount);

// Appended to most row problems; OK skips the row and Cancel stops the import.
const QString kSkipOrStop = QStringLiteral("\n按【确定】忽略错误继续导入\n按【取消】中止导入");

// Reads name/ID pairs from SQL with the name trimmed; when a name repeats, the first row wins, and
// every query below orders by ID, so the lowest ID is kept.
QHash<QString, int> names(CAdoConnection& conn, const QString& sql) {
    QHash<QString, int> out;
    for (const auto& [name, id] : ReadRows(&conn, sql, {}, [](const CAdoRecordSet& rs) {
             return qMakePair(rs.Value(0).toString().trimmed(), rs.Value(1).toInt());
         })) {
        if (!out.contains(name))
            out.insert(name, id);
    }
    return out;
}

} // namespace

CAcctBookImport::CAcctBookImport(const JournalContext& context) : m_ctx(context) {}

// Out-of-range fields, None included, give an empty string.
QString CAcctBookImport::FieldName(int field) {
    return field > 0 && field < AcctBookImportStruct::FieldCount ? QString::fromUtf8(kFieldNames[field])
                                                                 : QString();
}

// Normalises the heading before matching: trims it, drops a trailing unit suffix in ASCII or
// full-width brackets and colon, trims again and turns ASCII parentheses into the full-width ones
// kFieldNames uses. For example, " 借方(原币)(单位:元) " becomes "借方（原币）". Any heading starting with 借贷方向
// maps to Direction.
int CAcctBookImport::FieldOf(const QString& heading) {
    QString h = heading.trimmed();
    h.remove(QRegularExpression(QStringLiteral("[(（]单位[:：][^)）]*[)）]$")));
    h = h.trimmed();
    h.replace('(', QStringLiteral("（")).replace(')', QStringLiteral("）"));
    if (h.startsWith(QStringLiteral("借贷方向")))
        return AcctBookImportStruct::Direction;
    for (int f = 1; f < AcctBookImportStruct::FieldCount; ++f) {
        if (h == QString::fromUtf8(kFieldNames[f]))
            return f;
    }
    return AcctBookImportStruct::None;
}

// Unknown units fall to yuan, matching Amount's shift of 0.
QString CAcctBookImport::UnitText(int unit) {
    switch (unit) {
    case AcctBookImportStruct::Jiao:
        return QStringLiteral("(单位:角)");
    case AcctBookImportStruct::Fen:
        return QStringLiteral("(单位:分)");
    case AcctBookImportStruct::WanYuan:
        return QStringLiteral("(单位:万元)");
    default:
        return QStringLiteral("(单位:元)");
    }
}

// The unit becomes the decimal shift passed to CJournalAmount::FromText: 4 for 万元, -1 for 角, -2
// for 分, and 0 for yuan or any other value.
std::optional<double> CAcctBookImport::Amount(const QString& text, int unit) {
    const int shift = unit == AcctBookImportStruct::WanYuan ? 4
                      : unit == AcctBookImportStruct::Fen   ? -2
                      : unit == AcctBookImportStruct::Jiao  ? -1
                                                            : 0;
    return CJournalAmount::FromText(text, shift);
}

// True only when the user answers OK, which means skip the row and go on.
bool CAcctBookImport::Ask(const QString& problem) {
    return Prompt().Question(problem, PromptButtons::OkCancel, IPrompt::DefaultCaption(),
                             PromptIcon::Warning) == PromptAnswer::Ok;
}

int CAcctBookImport::Run(const AcctBookImportStruct& job) {
    CAdoConnection& conn = m_ctx.Conn();
    AcctInfoStruct acct;
    CAcctInfo accts(&conn);
    // The account must load, be unfrozen and be enabled; otherwise -1 is returned before any row
    // is read.
    if (!accts.Load(job.acctId, acct)) {
        Prompt().Message(accts.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
        return -1;
    }
    if (acct.isFreeze || acct.isUsed != AcctInfoStruct::Enabled) {
        Prompt().Message(acct.isFreeze
                             ? QStringLiteral("账户已经冻结，不能增加。")
                             : QStringLiteral("账户“%1”尚未启用或已暂停，不能记账。").arg(acct.acctName),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
        return -1;
    }
    // No rows at all gives 0 with no message; a heading row alone reaches an empty transaction and
    // reports 0 imported.
    if (job.rows.isEmpty())
        return 0;
    // Without a given mapping, the first row's headings pick the fields, and headings naming no
    // field (FieldOf 0) are left out.
    QMap<int, int> columns = job.columns;
    if (columns.isEmpty()) {
        const QStringList& headings = job.rows.first();
        for (int c = 0; c < headings.size(); ++c) {
            if (const int f = FieldOf(headings[c]))
                columns.insert(c, f);
        }
    }
    // Inverted to field -> column; when two columns map to one field, the later column in key
    // order wins.
    QHash<int, int> at; // field -> column
    for (auto it = columns.begin(); it != columns.end(); ++it)
        at.insert(it.value(), it.key());
    // A missing field and a cell beyond the end of a short row both read as empty text.
    const auto cell = [&at](const QStringList& row, int field) {
        const int c = at.value(field, -1);
        return c >= 0 && c < row.size() ? row[c].trimmed() : QString();
    };
    const auto has = [&at](int field) { return at.contains(field); };

    CAcctParam params(&conn, m_ctx.userId);
    // words: cashier numbers are a word plus a number; cashText and vouchText: those numbers are
    // kept as text; foreign: the account's currency is set and differs from a set local currency.
    const bool words = params.IntValue(QStringLiteral("IsUseCashWord")) == 1;
    const bool cashText = params.IntValue(QStringLiteral("CashNumType")) == 1;
    const bool vouchText = params.IntValue(QStringLiteral("VouchNumType")) == 1;
    const int local = params.IntValue(QStringLiteral("NaturalCur"));
    const bool foreign = acct.currencyId != 0 && local != 0 && acct.currencyId != local;
    QSet<QString> knownWords;
    for (const CashWordStruct& w : CCashWordInfo(&conn).List())
        knownWords.insert(w.word);
    const QHash<QString, int> settleModes = names(
        conn, QStringLiteral("SELECT SettleModeName, ID FROM CN_SettleMode WHERE IsCancel=0 ORDER BY ID"));
    const QHash<QString, int> depts = names(
        conn,
        QStringLiteral("SELECT LevelName, ID FROM CN_LevelList WHERE ClassID=2 AND IsCancel=0 ORDER BY ID"));
    const QHash<QString, int> persons =
        names(conn, QStringLiteral("SELECT PersonName, ID FROM CN_Person WHERE IsCancel=0 ORDER BY ID"));
    const QHash<QString, int> projects =
        names(conn, QStringLiteral("SELECT ProjectName, ID FROM CN_Project WHERE IsCancel=0 ORDER BY ID"));
    const QHash<QString, int> units =
        names(conn, QStringLiteral("SELECT UnitName, ID FROM CN_Unit WHERE IsCancel=0 ORDER BY ID"));
    QList<CAcctPeriod::Range> periods;
    CAcctPeriod(&conn).LoadAll(periods);
    // Numbers the loaded ranges from 1 in load order, with both ends included, and gives 0 for a
    // date in none of them.
    const auto periodOf = [&periods](const QDate& d) {
        for (int p = 0; p < periods.size(); ++p) {
            if (d >= periods[p].first && d <= periods[p].second)
                return p + 1;
        }
        return 0;
    };
    // The year is only used with the month and day columns.
    const int year = job.year > 0 ? job.year : acct.createDate.date().year();
    const QDate start = acct.createDate.date();
    const QString startText = start.toString(QStringLiteral("yyyy-MM-dd"));

    CAcctBookInfo book(&conn);
    QHash<QString, int> nextNumber; // "period|word" -> next number
    // Caches one counter per period and word. The first call takes the book's stored maximum plus
    // one, and later calls count up from there, so rows of one import get distinct numbers before
    // anything is stored. For example, with a stored maximum of 7, three rows get 8, 9 and 10.
    const auto next = [&](int period, const QString& word) {
        const QString key = QString::number(period) + '|' + word;
        if (!nextNumber.contains(key))
            nextNumber.insert(key, word.isEmpty() ? book.NextCashNum(job.acctId, period)
                                                  : book.NextWordNum(job.acctId, period, word));
        return nextNumber[key]++;
    };

    QList<AcctBookStruct> entries;
    // Row 0 is always treated as headings, even when columns were given.
    for (int r = 1; r < job.rows.size(); ++r) {
        const QStringList& row = job.rows[r];
        // Rows whose every cell is blank are skipped without a question.
        if (std::all_of(row.begin(), row.end(), [](const QString& s) { return s.trimmed().isEmpty(); }))
            continue;
        AcctBookStruct e;
        e.acctId = job.acctId;
        e.acctType =
            acct.acctType == AcctInfoStruct::Cash ? AcctBookStruct::CashEntry : AcctBookStruct::BankEntry;
        e.sourceType = AcctBookStruct::Import;
        e.cashier = m_ctx.userName;

        // The date.
        QDate date;
        bool monthBad = false;
        // Date sources in order of preference: a full date column, then an eight-character
        // YYYYMMDD column, then month and day columns with year; a day out of range leaves the
        // date invalid.
        if (has(AcctBookImportStruct::Date)) {
            date = CJournalDate::FromText(cell(row, AcctBookImportStruct::Date));
        } else if (has(AcctBookImportStruct::DateYmd)) {
            const QString t = cell(row, AcctBookImportStruct::DateYmd);
            date = t.size() == 8 ? QDate::fromString(t, QStringLiteral("yyyyMMdd")) : QDate();
        } else {
            bool okMonth = false, okDay = false;
            const int month = cell(row, AcctBookImportStruct::Month).toInt(&okMonth);
            const int day = cell(row, AcctBookImportStruct::Day).toInt(&okDay);
            monthBad = okMonth && (month < 1 || month > 12);
            if (okMonth && okDay && !monthBad)
                date = QDate(year, month, day);
        }
        // Only the first date problem is kept; a month outside 1 to 12 is named as such rather
        // than as a format error.
        QString problem;
        if (monthBad)
            problem = QStringLiteral("月份错误，月份必须在1到12之间。") + kSkipOrStop;
        else if (!date.isValid())
            problem = QStringLiteral("日期格式错误。") + kSkipOrStop;
        else if (date < start)
            problem = QStringLiteral("日期范围错误，此日期[%1]应该大于等于建账日期[%2]。\n    "
                                     "按【确定】忽略错误继续导入\n按【取消】中止导入")
                          .arg(date.toString(QStringLiteral("yyyy-MM-dd")), startText);
        else if (periodOf(date) == 0 || periodOf(date) < acct.period)
            problem = QStringLiteral("日期范围错误，此日期[%1]不在账户未结账的会计期间内。")
                          .arg(date.toString(QStringLiteral("yyyy-MM-dd"))) +
                      kSkipOrStop;
        // Set even on a problem row, which is skipped later anyway.
        e.acctDate = date;
        e.period = date.isValid() ? periodOf(date) : 0;

        // The amounts: by direction, by side, local and account currency.
        double debit = 0, credit = 0, fDebit = 0, fCredit = 0, rate = 1;
        bool number = true;
        const auto amount = [&](int field) {
            const std::optional<double> v = Amount(cell(row, field), job.unit);
            number = number && v.has_value();
            return v.value_or(0);
        };
        // Amounts are read only when the date had no problem.
        if (problem.isEmpty()) {
            if (has(AcctBookImportStruct::Rate)) {
                const QString t = cell(row, AcctBookImportStruct::Rate);
                rate = t.isEmpty() ? 1 : t.toDouble(&number);
            }
            // With a Direction column, a row is a debit when its direction text equals the trimmed
            // debitMark, and a credit otherwise.
            const bool isDebit = cell(row, AcctBookImportStruct::Direction) == job.debitMark.trimmed();
            const bool byDirection = has(AcctBookImportStruct::Direction);
            // When there is a Direction column and the single amount column exists, the amount
            // goes to the side the direction names; otherwise separate debit and credit columns
            // are read, each only if present.
            const auto sided = [&](int amountField, int debitField, int creditField, double& d, double& c) {
                if (byDirection && has(amountField)) {
                    (isDebit ? d : c) = amount(amountField);
                } else {
                    if (has(debitField))
                        d = amount(debitField);
                    if (has(creditField))
                        c = amount(creditField);
                }
            };
            // Plain and local columns write the same pair, so the local columns, read second,
            // override the plain ones when both are present.
            sided(AcctBookImportStruct::Amount, AcctBookImportStruct::Debit, AcctBookImportStruct::Credit,
                  debit, credit);
            sided(AcctBookImportStruct::LAmount, AcctBookImportStruct::LDebit, AcctBookImportStruct::LCredit,
                  debit, credit);
            sided(AcctBookImportStruct::FAmount, AcctBookImportStruct::FDebit, AcctBookImportStruct::FCredit,
                  fDebit, fCredit);
            const bool hasForeign = has(AcctBookImportStruct::FAmount) || has(AcctBookImportStruct::FDebit) ||
                                    has(AcctBookImportStruct::FCredit);
            const bool hasLocal = has(AcctBookImportStruct::Amount) || has(AcctBookImportStruct::Debit) ||
                                  has(AcctBookImportStruct::Credit) || has(AcctBookImportStruct::LAmount) ||
                                  has(AcctBookImportStruct::LDebit) || has(AcctBookImportStruct::LCredit);
            // Without foreign columns, the foreign amounts copy the local ones; with only foreign
            // columns, the local ones are the foreign ones times rate, through ToFen. For example,
            // 100 at rate 6.5 gives 650.
            if (!hasForeign) {
                fDebit = debit;
                fCredit = credit;
            } else if (!hasLocal) {
                debit = CJournalAmount::ToFen(fDebit * rate);
                credit = CJournalAmount::ToFen(fCredit * rate);
            }
            // The zero checks look at the foreign amounts for a foreign-currency account that had
            // foreign columns, and at the local ones otherwise; a side counts when AtMost(side, 0,
            // 0.000001) is false, and exactly one side must count.
            const double shownDebit = foreign && hasForeign ? fDebit : debit;
            const double shownCredit = foreign && hasForeign ? fCredit : credit;
            const bool d = !CJournalAmount::AtMost(shownDebit, 0, 0.000001);
            const bool c = !CJournalAmount::AtMost(shownCredit, 0, 0.000001);
            if (!number)
                problem = QStringLiteral("金额错误，[%1]不是数字。").arg(row.join(' ')) + kSkipOrStop;
            else if (!d && !c)
                problem = QStringLiteral("金额错误，不能全为零。") + kSkipOrStop;
            else if (d && c)
                problem = QStringLiteral("金额错误，不能全不为零。") + kSkipOrStop;
        }
        // Every stored amount goes through ToFen, whether or not it was derived.
        e.debit = CJournalAmount::ToFen(debit);
        e.credit = CJournalAmount::ToFen(credit);
        e.fDebit = CJournalAmount::ToFen(fDebit);
        e.fCredit = CJournalAmount::ToFen(fCredit);
        e.exchangeRate = rate;

        // The cashier number.
        const QString cashNo = cell(row, AcctBookImportStruct::CashNo);
        // With cashier words, the text before the last '-' is the word and must be a defined one.
        // The number after it is used when positive; otherwise the next free number for that
        // period and word is taken. For example, "X-12" gives word X and 12, and a bare "X" gives
        // the next number.
        if (problem.isEmpty() && words) {
            const int dash = cashNo.lastIndexOf('-');
            e.csnCashSign = (dash >= 0 ? cashNo.left(dash) : cashNo).trimmed();
            if (!knownWords.contains(e.csnCashSign))
                problem = QStringLiteral("出纳类别字错误，[%1]不是有效的出纳类别字。").arg(e.csnCashSign) +
                          kSkipOrStop;
            else
                e.csnCashId = dash >= 0 && cashNo.mid(dash + 1).toInt() > 0 ? cashNo.mid(dash + 1).toInt()
                                                                            : next(e.period, e.csnCashSign);
        } else if (problem.isEmpty()) {
            if (cashText)
                e.cashStr = cashNo;
            else
                e.cashNum = cashNo.toInt() > 0 ? cashNo.toInt() : next(e.period, QString());
        }
        // A problem row is never stored: OK skips it, and Cancel returns -1 before the
        // transaction, so nothing is stored.
        if (!problem.isEmpty()) {
            if (!Ask(problem))
                return -1;
            continue;
        }
        const QString voucher = cell(row, AcctBookImportStruct::Voucher);
        if (vouchText)
            e.voucherStr = voucher;
        else
            e.voucherNum = voucher.toInt();
        // Unknown or empty names map to 0 through QHash::value's default.
        e.settleId = cell(row, AcctBookImportStruct::SettleId);
        e.settleTypeId = settleModes.value(cell(row, AcctBookImportStruct::SettleMode));
        e.summary = cell(row, AcctBookImportStruct::Summary);
        e.deptId = depts.value(cell(row, AcctBookImportStruct::Dept));
        e.personId = persons.value(cell(row, AcctBookImportStruct::Person));
        e.projectId = projects.value(cell(row, AcctBookImportStruct::Project));
        e.unitId = units.value(cell(row, AcctBookImportStruct::Unit));
        e.unitType = acct.unitType;
        entries << e;
    }

    // All entries are inserted in one transaction, and the first failed Add stops the rest.
    CDbTransaction tx(conn);
    bool ok = tx.IsActive();
    for (AcctBookStruct& e : entries)
        ok = ok && book.Add(e) > 0;
    if (!ok || !tx.Commit()) {
        // The book's error is shown when Add left one; otherwise the connection's error is shown.
        Prompt().Message(book.ErrorText().isEmpty() ? conn.ErrorText() : book.ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    Prompt().Message(QStringLiteral("导入完成! 共导入数据 %1 条!").arg(entries.size()));
    return int(entries.size());
}
