#include "reconcile/BankBillImport.h"

#include "basedata/BaseAutoAdd.h"
#include "basedata/BaseUnit.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctBookImport.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "reconcile/BankBillFlow.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kFieldNames[] = {
    "",       "日期",     "日期--月日:MMDD", "日期--年月日:YYYYMMDD",
    "结算号", "结算方式", "往来单位",        "借方",
    "贷方",   "金额",     "借贷方向",        "摘要",
};
static_assert(std::size(kFieldNames) == BankBillImportStruct::FieldCount);

const QString kSkipOrStop = QStringLiteral("\n按【确定】忽略错误继续导入\n按【取消】中止导入");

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

// "2026-03-05", "2026/3/5", "2026.3.5", "2026年3月5日", "20260305", or an Excel day number.
QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(\\s.*)?$"));
    const QRegularExpressionMatch m = ymd.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (t.size() == 8 && t.toInt() > 0)
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    bool ok = false;
    const int serial = t.toInt(&ok);
    if (ok && serial > 20000 && serial < 80000)
        return QDate(1899, 12, 30).addDays(serial);
    return {};
}

QDate parseYmd(const QString& text) {
    const QString t = text.trimmed();
    return t.size() == 8 ? QDate::fromString(t, QStringLiteral("yyyyMMdd")) : QDate();
}

// What one row holds once read.
struct LineDraft {
    int row = 0;
    QDate date;
    double debit = 0, credit = 0;
    QString settleId, settleMode, unitName, summary;
};

} // namespace

CBankBillImport::CBankBillImport(const JournalContext& context) : m_ctx(context) {}

QString CBankBillImport::FieldName(int field) {
    return field > 0 && field < BankBillImportStruct::FieldCount ? QString::fromUtf8(kFieldNames[field])
                                                                 : QString();
}

QString CBankBillImport::DirectionHeading(const QString& debitMark) {
    return QStringLiteral("借贷方向:“%1”为借其它为贷").arg(debitMark);
}

int CBankBillImport::FieldOf(const QString& heading) {
    QString h = heading.trimmed();
    h.remove(QRegularExpression(QStringLiteral("[(（]单位[:：][^)）]*[)）]$")));
    h = h.trimmed();
    if (h.startsWith(QStringLiteral("借贷方向")))
        return BankBillImportStruct::DebitDirect;
    for (int f = 1; f < BankBillImportStruct::FieldCount; ++f) {
        if (h == QString::fromUtf8(kFieldNames[f]))
            return f;
    }
    return BankBillImportStruct::None;
}

QDate CBankBillImport::MonthDay(const QString& text, int year) {
    const QString t = text.trimmed();
    static const QRegularExpression md(QStringLiteral("^(\\d{1,2})[-/.月](\\d{1,2})日?$"));
    const QRegularExpressionMatch m = md.match(t);
    if (m.hasMatch())
        return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    if (digits.match(t).hasMatch())
        return QDate::fromString(QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(t),
                                 QStringLiteral("yyyy-MMdd"));
    return {};
}

bool CBankBillImport::Ask(const QString& problem) {
    return Prompt().Question(problem, PromptButtons::OkCancel, IPrompt::DefaultCaption(),
                             PromptIcon::Warning) == PromptAnswer::Ok;
}

int CBankBillImport::Run(const BankBillImportStruct& job) {
    using F = BankBillImportStruct;
    CAdoConnection& conn = m_ctx.Conn();
    CBankBillFlow flow(m_ctx);
    if (!flow.MayEdit(job.acctId))
        return -1;
    AcctInfoStruct acct;
    CAcctInfo(&conn).Load(job.acctId, acct);
    if (job.rows.isEmpty())
        return 0;
    QMap<int, int> columns = job.columns;
    if (columns.isEmpty()) {
        const QStringList& headings = job.rows.first();
        for (int c = 0; c < headings.size(); ++c) {
            if (const int f = FieldOf(headings[c]))
                columns.insert(c, f);
        }
    }
    QHash<int, int> at; // field -> column
    for (auto it = columns.begin(); it != columns.end(); ++it)
        at.insert(it.value(), it.key());
    QString debitMark = job.debitMark.trimmed();
    if (debitMark.isEmpty() && at.contains(F::DebitDirect)) {
        static const QRegularExpression quoted(QStringLiteral("[“\"](.+)[”\"]"));
        const int c = at.value(F::DebitDirect);
        const QRegularExpressionMatch m =
            c < job.rows.first().size() ? quoted.match(job.rows.first()[c]) : QRegularExpressionMatch();
        if (m.hasMatch())
            debitMark = m.captured(1).trimmed();
    }
    if (debitMark.isEmpty())
        debitMark = QStringLiteral("借");
    const auto cell = [&at](const QStringList& row, int field) {
        const int c = at.value(field, -1);
        return c >= 0 && c < row.size() ? row[c].trimmed() : QString();
    };
    const auto has = [&at](int field) { return at.contains(field); };

    const int year = job.year > 0 ? job.year : m_ctx.year > 0 ? m_ctx.year : acct.createDate.date().year();
    const QDate start = acct.createDate.date();
    QList<CAcctPeriod::Range> periods;
    CAcctPeriod(&conn).LoadAll(periods);
    const auto periodOf = [&periods](const QDate& d) {
        for (int p = 0; p < periods.size(); ++p) {
            if (d >= periods[p].first && d <= periods[p].second)
                return p + 1;
        }
        return 0;
    };
    const auto readDate = [&](const QStringList& row) -> QDate {
        if (has(F::Date)) {
            const QString t = cell(row, F::Date);
            switch (job.dateKind) {
            case F::AsMMDD:
                return MonthDay(t, year);
            case F::AsYMD:
                return parseYmd(t);
            default:
                return parseDate(t);
            }
        }
        if (has(F::DateYMD))
            return parseYmd(cell(row, F::DateYMD));
        if (has(F::DateMMDD))
            return MonthDay(cell(row, F::DateMMDD), year);
        return {};
    };

    // First every row is read and asked about, so that a stop leaves nothing behind.
    QList<LineDraft> drafts;
    for (int r = 1; r < job.rows.size(); ++r) {
        const QStringList& row = job.rows[r];
        if (std::all_of(row.begin(), row.end(), [](const QString& s) { return s.trimmed().isEmpty(); }))
            continue;
        LineDraft d;
        d.row = r;
        d.date = readDate(row);
        QString problem;
        if (!d.date.isValid())
            problem = QStringLiteral("日期格式错误。") + kSkipOrStop;
        else if (d.date < start || periodOf(d.date) == 0)
            problem = QStringLiteral("日期范围错误。") + kSkipOrStop;
        if (problem.isEmpty()) {
            bool number = true;
            const auto amount = [&](int field) {
                const std::optional<double> v = CAcctBookImport::Amount(cell(row, field), job.unit);
                number = number && v.has_value();
                return v.value_or(0);
            };
            if (has(F::Money)) {
                const double m = amount(F::Money);
                (cell(row, F::DebitDirect) == debitMark ? d.debit : d.credit) = m;
            } else {
                d.debit = has(F::Debit) ? amount(F::Debit) : 0;
                d.credit = has(F::Credit) ? amount(F::Credit) : 0;
            }
            const bool hasDebit = !CJournalAmount::AtMost(d.debit, 0, 0.000001);
            const bool hasCredit = !CJournalAmount::AtMost(d.credit, 0, 0.000001);
            if (!number)
                problem = QStringLiteral("金额错误，[%1]不是数字。").arg(row.join(' ')) + kSkipOrStop;
            else if (!hasDebit && !hasCredit)
                problem = QStringLiteral("金额错误，不能全为零。") + kSkipOrStop;
            else if (hasDebit && hasCredit)
                problem = QStringLiteral("金额错误，不能全不为零。") + kSkipOrStop;
        }
        if (!problem.isEmpty()) {
            if (!Ask(problem))
                return -1;
            continue;
        }
        d.settleId = cell(row, F::SettleId);
        d.settleMode = cell(row, F::SettleMode);
        d.unitName = cell(row, F::Unit);
        d.summary = cell(row, F::Summary);
        drafts << d;
    }

    // Lines already stored are offered to be skipped (an export imported twice).
    const bool foreign = flow.IsForeign(acct);
    const double rate = foreign ? flow.Rate(acct.currencyId) : 1;
    QList<LineDraft> kept;
    for (const LineDraft& d : drafts) {
        AcctBookStruct probe;
        probe.debit = d.debit;
        probe.fDebit = d.debit;
        probe.credit = d.credit;
        probe.fCredit = d.credit;
        CBankBillFlow::ApplyRate(probe, foreign, rate);
        const bool present = conn.HasRows(
            QStringLiteral(
                "SELECT ID FROM CN_AcctBook WHERE AcctID=? AND AcctType=2 AND IsDelete<>1 AND AcctDate=? "
                "AND %1=? AND %2=? AND COALESCE(SettleID,'')=?")
                .arg(foreign ? QStringLiteral("FDebit") : QStringLiteral("Debit"),
                     foreign ? QStringLiteral("FCredit") : QStringLiteral("Credit")),
            {job.acctId, JournalDayText(d.date), foreign ? probe.fDebit : probe.debit,
             foreign ? probe.fCredit : probe.credit, d.settleId});
        if (present) {
            const QString q =
                QStringLiteral(
                    "第%1行与已有的对账单相同（日期%2，借方%3，贷方%4，结算号%5）。\n是否跳过该行？")
                    .arg(QString::number(d.row + 1), d.date.toString(QStringLiteral("yyyy-MM-dd")),
                         QString::number(d.debit, 'f', 2), QString::number(d.credit, 'f', 2), d.settleId);
            const PromptAnswer a = Prompt().Question(q, PromptButtons::YesNoCancel);
            if (a == PromptAnswer::Cancel)
                return -1;
            if (a == PromptAnswer::Yes)
                continue;
        }
        kept << d;
    }

    // Counter-parties by name; an unknown one is offered to the base data before anything is stored.
    const QHash<QString, int> settleModes = names(
        conn, QStringLiteral("SELECT SettleModeName, ID FROM CN_SettleMode WHERE IsCancel=0 ORDER BY ID"));
    QHash<QString, int> units =
        names(conn, QStringLiteral("SELECT UnitName, ID FROM CN_Unit WHERE IsCancel=0 ORDER BY ID"));
    QSet<QString> offered;
    CBaseUnit unitArchive(-1, &conn);
    for (const LineDraft& d : kept) {
        if (d.unitName.isEmpty() || units.contains(d.unitName) || offered.contains(d.unitName))
            continue;
        offered.insert(d.unitName);
        if (const int id = CBaseAutoAdd::Offer(unitArchive, d.unitName); id > 0)
            units.insert(d.unitName, id);
    }

    CAcctBankBillInfo bills(&conn);
    CDbTransaction tx(conn);
    bool ok = tx.IsActive();
    int stored = 0;
    for (const LineDraft& d : kept) {
        if (!ok)
            break;
        AcctBookStruct l;
        l.acctId = job.acctId;
        l.acctType = AcctBookStruct::StatementLine;
        l.acctDate = d.date;
        l.period = periodOf(d.date);
        l.debit = l.fDebit = d.debit;
        l.credit = l.fCredit = d.credit;
        CBankBillFlow::ApplyRate(l, foreign, rate);
        l.settleId = d.settleId;
        l.settleTypeId = settleModes.value(d.settleMode);
        l.unitId = units.value(d.unitName);
        l.summary = d.summary;
        l.sourceType = AcctBookStruct::Import;
        l.cashier = m_ctx.userName;
        ok = bills.Add(l) > 0;
        stored += ok ? 1 : 0;
    }
    if (!ok || !tx.Commit()) {
        Prompt().Message(bills.ErrorText().isEmpty() ? conn.ErrorText() : bills.ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    Prompt().Message(QStringLiteral("导入完成! 共导入数据 %1 条!").arg(stored));
    return stored;
}
