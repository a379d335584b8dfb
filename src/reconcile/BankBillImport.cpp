/*
 * Stores a table of statement rows as lines of one account, in passes. Each data row is first read
 * into a draft, with a question for each bad row. Drafts matching a stored line are then offered
 * to be skipped, and unknown counter-party names are offered to the unit base data. Finally all
 * kept drafts are added in one transaction. Every question comes before the transaction, so
 * cancelling any of them stores nothing. The column mapping may be taken from, or saved to, the
 * account's remembered mapping.
 */
#include "reconcile/BankBillImport.h"

#include "basedata/BaseAutoAdd.h"
#include "basedata/BaseUnit.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "reconcile/BankBillFlow.h"
#include "reconcile/BankBillImportMap.h"

#include <QHash>
#include <QSet>

namespace {

// Maps trimmed names to IDs from a two-column query. For a duplicate name the first row wins,
// which is the lowest ID under the callers' ORDER BY ID.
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

CBankBillImport::CBankBillImport(const JournalContext& context) : m_ctx(context) {}

// True only for Ok; Cancel or closing the question stops the import.
bool CBankBillImport::Ask(const QString& problem) {
    return Prompt().Question(problem, PromptButtons::OkCancel, IPrompt::DefaultCaption(),
                             PromptIcon::Warning) == PromptAnswer::Ok;
}

int CBankBillImport::Run(const BankBillImportStruct& job) {
    CAdoConnection& conn = m_ctx.Conn();
    CBankBillFlow flow(m_ctx);
    if (!flow.MayEdit(job.acctId))
        return -1;
    AcctInfoStruct acct;
    CAcctInfo(&conn).Load(job.acctId, acct);
    // An empty table returns 0 with no message. The edit check runs first, so a refusal is still
    // reported.
    if (job.rows.isEmpty())
        return 0;
    // The year handed to the reader: the job's, else the context's, else the account's creation
    // year.
    const int year = job.year > 0 ? job.year : m_ctx.year > 0 ? m_ctx.year : acct.createDate.date().year();
    QList<CAcctPeriod::Range> periods;
    CAcctPeriod(&conn).LoadAll(periods);
    // Periods are numbered by their 1-based position in the loaded ranges, so a date in the third
    // range gives 3; a date outside every range gives 0.
    const auto periodOf = [&periods](const QDate& d) {
        for (int p = 0; p < periods.size(); ++p) {
            if (d >= periods[p].first && d <= periods[p].second)
                return p + 1;
        }
        return 0;
    };
    // Columns given now are remembered for the account; without any, a remembered mapping is used.
    BankBillImportStruct effective = job;
    CBankBillImportMap map(&conn);
    if (job.remember && job.columns.isEmpty()) {
        QMap<QString, int> remembered;
        if (!map.Load(job.acctId, remembered)) {
            Prompt().Message(map.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return -1;
        }
        // Remembered headings are matched against this table's first row.
        effective.columns = CBankBillImportMap::Columns(job.rows.first(), remembered);
    }
    const CBankBillRowReader reader(effective, year, acct.createDate.date(), periodOf);

    // First every row is read and asked about, so that a stop leaves nothing behind.
    QList<BankBillDraftStruct> drafts;
    // Row 0 holds the headings, so data starts at 1.
    for (int r = 1; r < job.rows.size(); ++r) {
        BankBillDraftStruct d;
        QString problem;
        const CBankBillRowReader::Result read = reader.Read(r, d, problem);
        // Answering Ok skips the bad row; Cancel stops the import with nothing stored.
        if (read == CBankBillRowReader::Bad && !Ask(problem))
            return -1;
        if (read == CBankBillRowReader::Good)
            drafts << d;
    }

    // Lines already stored are offered to be skipped (an export imported twice).
    const bool foreign = flow.IsForeign(acct);
    const double rate = foreign ? flow.Rate(acct.currencyId) : 1;
    QList<BankBillDraftStruct> kept;
    for (const BankBillDraftStruct& d : drafts) {
        AcctBookStruct probe;
        probe.debit = d.debit;
        probe.fDebit = d.debit;
        probe.credit = d.credit;
        probe.fCredit = d.credit;
        // The probe rounds the draft's amounts exactly as the stored line will be. This lets the
        // query compare like values, using the F columns for a foreign account.
        CBankBillFlow::ApplyRate(probe, foreign, rate);
        // A match needs the same account, statement type, not deleted, same day, same amounts and
        // same settlement number, with a missing number matching an empty one.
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
            // Yes skips the line, No keeps it, and Cancel stops the whole import.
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
    for (const BankBillDraftStruct& d : kept) {
        // Each unknown name is offered once, however many rows carry it.
        if (d.unitName.isEmpty() || units.contains(d.unitName) || offered.contains(d.unitName))
            continue;
        offered.insert(d.unitName);
        // A declined or failed offer leaves the name unmapped, so its lines get unit 0.
        if (const int id = CBaseAutoAdd::Offer(unitArchive, d.unitName); id > 0)
            units.insert(d.unitName, id);
    }

    CAcctBankBillInfo bills(&conn);
    CDbTransaction tx(conn);
    // If the transaction did not start, the loop adds nothing and the error path below returns -1.
    bool ok = tx.IsActive();
    int stored = 0;
    for (const BankBillDraftStruct& d : kept) {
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
        // An unknown settlement mode gives 0, QHash::value's default for a missing key.
        l.settleTypeId = settleModes.value(d.settleMode);
        l.unitId = units.value(d.unitName);
        l.summary = d.summary;
        l.sourceType = AcctBookStruct::Import;
        l.cashier = m_ctx.userName;
        // The first failed Add stops the loop.
        ok = bills.Add(l) > 0;
        stored += ok ? 1 : 0;
    }
    // The mapping is saved on the same connection before commit. If saving fails, the function
    // returns -1 without calling Commit.
    if (ok && job.remember && !job.columns.isEmpty() &&
        !map.Save(job.acctId, job.rows.first(), job.columns)) {
        Prompt().Message(map.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    if (!ok || !tx.Commit()) {
        // The store's error is preferred; when it is empty, as after a failed start or commit, the
        // connection's error is shown.
        Prompt().Message(bills.ErrorText().isEmpty() ? conn.ErrorText() : bills.ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    // The count shown and returned is the lines added, which may be fewer than the table's data
    // rows.
    Prompt().Message(QStringLiteral("导入完成! 共导入数据 %1 条!").arg(stored));
    return stored;
}
