/*
 * Runs the bank reconciliation flows from the command line: statement import, statement line
 * edits, automatic and manual matching, ticking, listing and the balance statement.
 * RunReconcileCommandWith takes the subcommand word and the answer options, installs an answering
 * prompt, opens the session and gives the remaining words to a CReconcileCommand. Each of its
 * methods takes its options out of m_args, treats any leftover word as a usage error, calls one
 * flow, and writes ids, counts or rows to the output. Whether a failed flow exits with 1 or 3
 * depends on whether the shared prompt showed an error.
 */
#include "cli/ReconcileCommands.h"

#include "cli/CliArgs.h"
#include "cli/RegisterCliSession.h"
#include "journal/JournalContext.h"
#include "reconcile/AcctBAInfo.h"
#include "reconcile/BAReportSource.h"
#include "reconcile/BASheet.h"
#include "reconcile/BASheetExport.h"
#include "reconcile/BASheetPrinter.h"
#include "reconcile/BankBalanceCheck.h"
#include "reconcile/BankBillFileImport.h"
#include "reconcile/BankBillFlow.h"
#include "reconcile/BankBillImport.h"
#include "reconcile/BankVerifyFlow.h"
#include "reconcile/BankVerifyList.h"

#include "journal/AcctInfo.h"

#include "widgets/ListExport.h"
#include "widgets/ListPrinter.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2, kRefused = 3;

int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli reconcile <command> --account ID [--user NAME --password-stdin]\n"
        "                  [--yes | --answers y,n,c,o]\n"
        "  import --acct A FILE [--format csv|xlsx|xls|camt053] [--map COL=FIELD ...] [--date-kind "
        "date|mmdd|yyyymmdd]\n"
        "                  [--unit 元|角|分|万元] [--debit-text T]\n"
        "  line add --acct A --date D (--debit X | --credit X) [--number N] [--summary S]\n"
        "  line delete ID ... | line reverse ID --date D [--text T] | line unreverse ID\n"
        "  auto --acct A [--from D --to D] [--number-agree 0|1] [--mode-agree 0|1] [--unit-agree 0|1]\n"
        "                  [--days N] [--confirm]      (one line per match: job, entry, line)\n"
        "  manual --acct A --journal ID,... --statement ID,...   (prints the job)\n"
        "  one-sided ID ... | unmatch ID ...\n"
        "  list --acct A [--from D --to D] [--status unmatched|matched|all]\n"
        "  check --acct A [--from D --to D] [--status unmatched|matched|all]   (six figures)\n"
        "  statement --cutoff D [A ...] [--xlsx F | --pdf F]   (the list with 总计)\n"
        "  statement --cutoff D --sheet A [--xlsx F | --pdf F] (the sheet of one account)\n"
        "dates YYYY-MM-DD; exit: 0 done, 1 failed, 2 usage, 3 refused by a check or an answer\n");
    return kUsage;
}

// Amounts always print with two decimals, so 12.5 prints as 12.50.
QString money(double v) {
    return QString::number(v, 'f', 2);
}

// Empty pieces are skipped, so "1,,2" gives 1 and 2. ok is false for empty text or for any
// non-integer piece, which is still appended as 0.
QList<int> intList(const QString& text, bool& ok) {
    QList<int> out;
    ok = !text.isEmpty();
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        bool one = false;
        out << part.trimmed().toInt(&one);
        ok &= one;
    }
    return out;
}

// Consumes its words option by option. All options must be taken before Ids runs, because Ids
// treats every remaining word as an id.
class CReconcileCommand {
public:
    CReconcileCommand(QStringList args, QTextStream& out, CRegisterCliPrompt& prompt)
        : m_args(std::move(args)), m_out(out), m_prompt(prompt), m_ctx(JournalContext::Current()) {}

    int Run(const QString& command) {
        if (command == "import")
            return Import();
        if (command == "line")
            return Line();
        if (command == "auto")
            return Auto();
        if (command == "manual")
            return Manual();
        if (command == "one-sided" || command == "unmatch")
            return Ticks(command == "one-sided");
        if (command == "list" || command == "check")
            return List(command == "check");
        if (command == "statement")
            return Statement();
        return usage();
    }

private:
    // A flow's failure is a refusal unless an error was shown.
    int Result(bool done) const { return done ? kDone : (m_prompt.ShowedError() ? kFailed : kRefused); }

    // A missing, zero or non-numeric --acct gives 0 and fails.
    bool Acct(int& acct) {
        QString a;
        acct = CliArgs::TakeOption(m_args, "--acct", a) ? a.toInt() : 0;
        return acct > 0;
    }
    // An absent optional date leaves DATE untouched and succeeds. A date that is given must be
    // YYYY-MM-DD.
    bool Date(const QString& name, QDate& date, bool required = false) {
        QString d;
        if (!CliArgs::TakeOption(m_args, name, d))
            return !required;
        date = QDate::fromString(d, Qt::ISODate);
        return date.isValid();
    }
    // At least one word is needed. Ids parsed before a bad word stay in IDS.
    bool Ids(QList<int>& ids) {
        for (const QString& a : m_args) {
            bool ok = false;
            ids << a.toInt(&ok);
            if (!ok)
                return false;
        }
        return !ids.isEmpty();
    }
    // No --status means all rows. -2 marks an unknown status word.
    bool Status(int& status) {
        QString s;
        status = CBankVerifyList::All;
        if (!CliArgs::TakeOption(m_args, "--status", s))
            return true;
        status = s == "unmatched" ? CBankVerifyList::Unreconciled
                 : s == "matched" ? CBankVerifyList::Reconciled
                 : s == "all"     ? CBankVerifyList::All
                                  : -2;
        return status != -2;
    }

    int Import() {
        BankBillImportStruct job;
        QString format, kind, unit, debit;
        if (!Acct(job.acctId))
            return usage();
        CliArgs::TakeOption(m_args, "--format", format);
        const QStringList maps = [this] {
            QStringList v;
            QString m;
            while (CliArgs::TakeOption(m_args, "--map", m))
                v << m;
            return v;
        }();
        if (CliArgs::TakeOption(m_args, "--date-kind", kind)) {
            job.dateKind = kind == "date"       ? BankBillImportStruct::AsDate
                           : kind == "mmdd"     ? BankBillImportStruct::AsMMDD
                           : kind == "yyyymmdd" ? BankBillImportStruct::AsYMD
                                                : -1;
            if (job.dateKind < 0)
                return usage();
        }
        if (CliArgs::TakeOption(m_args, "--unit", unit)) {
            const QStringList units{"元", "角", "分", "万元"};
            // The unit is its index in this list, from 0 to 3. Any other word gives -1, which is a
            // usage error.
            job.unit = int(units.indexOf(unit));
            if (job.unit < 0)
                return usage();
        }
        if (CliArgs::TakeOption(m_args, "--debit-text", debit))
            job.debitMark = debit;
        // Without --format the reader is chosen from the file content. The file is the single word
        // left.
        CBankBillFileImport::Format reader = CBankBillFileImport::ByContent;
        if (m_args.size() != 1 || (!format.isEmpty() && !CBankBillFileImport::FormatNamed(format, reader)))
            return usage();
        // "--map 3=借方": column 3 (from 1) holds that field, whatever its heading.
        for (const QString& m : maps) {
            // The column is stored zero-based, so 3 becomes index 2. A column below 1, or a field
            // name FieldOf does not know, is a usage error.
            const int col = m.section('=', 0, 0).toInt();
            const int field = CBankBillRowReader::FieldOf(m.section('=', 1));
            if (col <= 0 || field == BankBillImportStruct::None)
                return usage();
            job.columns.insert(col - 1, field);
        }
        // A negative count means the import failed. Any other count is printed.
        const int n = CBankBillFileImport(m_ctx).Run(m_args.first(), reader, job);
        if (n >= 0)
            m_out << n << '\n';
        return Result(n >= 0);
    }

    int Line() {
        if (m_args.isEmpty())
            return usage();
        const QString sub = m_args.takeFirst();
        CBankBillFlow flow(m_ctx);
        if (sub == "add") {
            int acct = 0;
            QDate date;
            QString debit, credit, number, summary;
            if (!Acct(acct) || !Date("--date", date, true))
                return usage();
            // NewLine supplies the line's defaults for this account and date. The options then
            // overwrite the number and the summary.
            AcctBookStruct l = flow.NewLine(acct, date);
            const bool d = CliArgs::TakeOption(m_args, "--debit", debit);
            const bool c = CliArgs::TakeOption(m_args, "--credit", credit);
            CliArgs::TakeOption(m_args, "--number", l.settleId);
            CliArgs::TakeOption(m_args, "--summary", l.summary);
            if (!m_args.isEmpty())
                return usage();
            AcctInfoStruct a;
            CAcctInfo(&m_ctx.Conn()).Load(acct, a);
            // Foreign-currency accounts get the amounts in the foreign columns. A side that is not
            // given is 0, and so is non-numeric text.
            const bool foreign = flow.IsForeign(a);
            (foreign ? l.fDebit : l.debit) = d ? debit.toDouble() : 0;
            (foreign ? l.fCredit : l.credit) = c ? credit.toDouble() : 0;
            if (!flow.Save(l))
                return Result(false);
            m_out << l.id << '\n';
            return kDone;
        }
        if (sub == "delete") {
            QList<int> ids;
            if (!Ids(ids))
                return usage();
            const int n = flow.Delete(ids);
            if (n >= 0)
                m_out << n << '\n';
            // Success needs every id to be deleted. A partial delete still prints its count but
            // does not exit with 0.
            return Result(n == ids.size());
        }
        if (sub == "reverse") {
            QDate date;
            QString text;
            if (!Date("--date", date, true))
                return usage();
            CliArgs::TakeOption(m_args, "--text", text);
            QList<int> ids;
            if (!Ids(ids) || ids.size() != 1)
                return usage();
            // The returned id is printed only when it is positive.
            const int r = flow.Reverse(ids.first(), date, text);
            if (r > 0)
                m_out << r << '\n';
            return Result(r > 0);
        }
        if (sub == "unreverse") {
            QList<int> ids;
            if (!Ids(ids) || ids.size() != 1)
                return usage();
            return Result(flow.CancelReversal(ids.first()));
        }
        return usage();
    }

    int Auto() {
        int acct = 0;
        QDate from, to;
        if (!Acct(acct) || !Date("--from", from) || !Date("--to", to))
            return usage();
        BankAutoRuleStruct rule;
        // An absent flag keeps the rule's default. A flag that is given must be 0 or 1.
        const auto flag = [this](const QString& name, bool& value) {
            QString v;
            if (!CliArgs::TakeOption(m_args, name, v))
                return true;
            value = v == "1";
            return v == "0" || v == "1";
        };
        QString days;
        if (!flag("--number-agree", rule.numberAgree) || !flag("--mode-agree", rule.modeAgree) ||
            !flag("--unit-agree", rule.unitAgree))
            return usage();
        // --days turns the date window on. Non-numeric text gives 0 days.
        if (CliArgs::TakeOption(m_args, "--days", days)) {
            rule.dateWindow = true;
            rule.days = days.toInt();
        }
        rule.confirmEach = CliArgs::TakeFlag(m_args, "--confirm");
        if (!m_args.isEmpty())
            return usage();
        CBankVerifyFlow flow(m_ctx);
        const int n = flow.Auto(acct, from, to, rule);
        for (const CBankVerifyFlow::MatchStruct& m : flow.LastMatches())
            m_out << m.jobId << '\t' << m.journalId << '\t' << m.statementId << '\n';
        // An error shown during matching makes the run fail even when some matches were made and
        // printed.
        return Result(n >= 0 && !m_prompt.ShowedError());
    }

    int Manual() {
        int acct = 0;
        QString j, s;
        bool okJ = false, okS = false;
        if (!Acct(acct) || !CliArgs::TakeOption(m_args, "--journal", j) ||
            !CliArgs::TakeOption(m_args, "--statement", s))
            return usage();
        // Both lists must be non-empty and hold only integers.
        const QList<int> journal = intList(j, okJ), statement = intList(s, okS);
        if (!okJ || !okS || !m_args.isEmpty())
            return usage();
        const int job = CBankVerifyFlow(m_ctx).Manual(acct, journal, statement);
        if (job > 0)
            m_out << job << '\n';
        return Result(job > 0);
    }

    int Ticks(bool oneSided) {
        QList<int> ids;
        if (!Ids(ids))
            return usage();
        CBankVerifyFlow flow(m_ctx);
        // one-sided marks the given lines and unmatch cancels them. The count is printed when it
        // is not negative.
        const int n = oneSided ? flow.OneSided(ids) : flow.Cancel(ids);
        if (n >= 0)
            m_out << n << '\n';
        return Result(n >= 0);
    }

    int List(bool check) {
        int acct = 0, status = 0;
        QDate from, to;
        if (!Acct(acct) || !Date("--from", from) || !Date("--to", to) || !Status(status) || !m_args.isEmpty())
            return usage();
        CBankVerifyList list(&m_ctx.Conn());
        if (!list.Load(acct, from, to, status)) {
            Prompt().Message(list.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return kFailed;
        }
        if (check) {
            // check prints two rows, journal first and then bank, each with income, expense and
            // net.
            const BankBalanceCheckStruct c =
                BankBalanceCheckStruct::Compute(list.Journal(), list.Statement(), list.Sense());
            m_out << "企业日记账\t" << money(c.journalIncome) << '\t' << money(c.journalExpense) << '\t'
                  << money(c.journalNet) << '\n'
                  << "银行对账单\t" << money(c.bankIncome) << '\t' << money(c.bankExpense) << '\t'
                  << money(c.bankNet) << '\n';
            return kDone;
        }
        // Journal rows print before statement rows, marked J or S, and a checked row shows √.
        for (const auto* rows : {&list.Journal(), &list.Statement()}) {
            for (const BankVerifyRowStruct& r : *rows)
                m_out << (r.side == BankVerifyRowStruct::Journal ? 'J' : 'S') << '\t' << r.id << '\t'
                      << r.date.toString(Qt::ISODate) << '\t' << r.voucher << '\t' << r.settleMode << '\t'
                      << r.settleId << '\t' << r.summary << '\t' << r.unitName << '\t' << money(r.debit)
                      << '\t' << money(r.credit) << '\t' << (r.checkFlag ? "√" : "") << '\t' << r.jobId
                      << '\n';
        }
        return kDone;
    }

    int Statement() {
        QDate cutoff;
        QString sheetAcct, xlsx, pdf;
        const bool sheet = CliArgs::TakeOption(m_args, "--sheet", sheetAcct);
        CliArgs::TakeOption(m_args, "--xlsx", xlsx);
        CliArgs::TakeOption(m_args, "--pdf", pdf);
        // --xlsx and --pdf exclude each other. --sheet takes one positive account id and allows no
        // other words.
        if (!Date("--cutoff", cutoff, true) || (!xlsx.isEmpty() && !pdf.isEmpty()) ||
            (sheet && (sheetAcct.toInt() <= 0 || !m_args.isEmpty())))
            return usage();
        QList<int> accts;
        if (sheet)
            accts << sheetAcct.toInt();
        else if (!m_args.isEmpty() && !Ids(accts))
            return usage();
        // When no account is named, every bank-type account is used.
        if (accts.isEmpty()) {
            for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).ListOfTypes({AcctInfoStruct::Bank}))
                accts << a.id;
        }
        const bool toFile = !xlsx.isEmpty() || !pdf.isEmpty();
        // All rights are checked before anything is loaded, so a refusal writes no output. The
        // output right is needed only when writing a file.
        for (int id : accts) {
            if (!m_ctx.Can("ACCTBAREPORT", QString::number(id))) {
                Prompt().Message(QStringLiteral("您没有查看该账户余额调节表的权限。"));
                return kRefused;
            }
            if (toFile && !m_ctx.Can("ACCTOUTPUT", QString::number(id))) {
                Prompt().Message(QStringLiteral("您没有打印与导出的权限。"));
                return kRefused;
            }
        }
        return sheet ? Sheet(accts.first(), cutoff, xlsx, pdf) : BAList(accts, cutoff, xlsx, pdf);
    }

    int Written(bool written, const QString& error) {
        if (written)
            return kDone;
        Prompt().Message(QStringLiteral("导出失败：%1").arg(error), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return kFailed;
    }

    // The PDF is A4 landscape. ERROR is set only when the print callback reports a failure.
    static bool WritePdf(const QString& path, const QString& title,
                         const std::function<bool(QPagedPaintDevice&)>& print, QString& error) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(title);
        if (print(pdf))
            return true;
        error = QStringLiteral("无法写入文件“%1”。").arg(path);
        return false;
    }

    int Sheet(int acct, const QDate& cutoff, const QString& xlsx, const QString& pdf) {
        BASheetStruct data;
        CBASheet loader(&m_ctx.Conn());
        if (!loader.Load(acct, cutoff, data)) {
            Prompt().Message(loader.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return kFailed;
        }
        const BASheetGridStruct grid = BASheetGridStruct::Of(data, m_ctx.userName);
        QString error;
        // With neither --xlsx nor --pdf, the sheet is written to the output as text.
        if (!xlsx.isEmpty())
            return Written(CBASheetExport::WriteXlsx(grid, xlsx, error), error);
        if (!pdf.isEmpty()) {
            return Written(WritePdf(
                               pdf, BASheetStruct::Title(),
                               [&grid](QPagedPaintDevice& d) { return CBASheetPrinter(grid).Print(d); },
                               error),
                           error);
        }
        m_out << CBASheetExport::Text(grid);
        return kDone;
    }

    int BAList(const QList<int>& accts, const QDate& cutoff, const QString& xlsx, const QString& pdf) {
        ListTableStruct table;
        table.title = QStringLiteral("余额调节表");
        table.footer = QStringLiteral("制表人：") + m_ctx.userName;
        table.columns = CBAReportSource::Columns();
        QStringList keys;
        for (const ListColumnStruct& c : table.columns)
            keys << c.key;
        CBAReportSource source(&m_ctx.Conn());
        source.Set(accts, cutoff);
        QString error;
        if (!source.Fetch(keys, table.rows, error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
            return kFailed;
        }
        if (!xlsx.isEmpty())
            return Written(CListExport::Write(table, CListExport::Xlsx, xlsx, error), error);
        if (!pdf.isEmpty()) {
            return Written(WritePdf(
                               pdf, table.title,
                               [&table](QPagedPaintDevice& d) { return CListPrinter(table).Print(d); },
                               error),
                           error);
        }
        // The text form prints the first cell as text and each further cell as a two-decimal
        // amount.
        for (const QVariantList& row : table.rows) {
            m_out << row.value(0).toString();
            for (int c = 1; c < row.size(); ++c)
                m_out << '\t' << money(row[c].toDouble());
            m_out << '\n';
        }
        return kDone;
    }

    QStringList m_args;
    QTextStream& m_out;
    CRegisterCliPrompt& m_prompt;
    JournalContext m_ctx;
};

} // namespace

int RunReconcileCommandWith(const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage();
    // The subcommand is the first word. --yes and --answers are removed before the session sees
    // the rest.
    const QString command = args.takeFirst();
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    QString answers;
    CliArgs::TakeOption(args, "--answers", answers);
    IPrompt& console = Prompt();
    CRegisterCliPrompt prompt(console, answers.split(',', Qt::SkipEmptyParts), yes);
    SetPrompt(&prompt);
    int code = kFailed;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        // The same prompt is passed to the command so that Result can tell whether an error was
        // shown.
        if (session.Open(args, badUsage))
            code = CReconcileCommand(args, out, prompt).Run(command);
        else
            code = badUsage ? usage() : (prompt.ShowedError() ? kFailed : kRefused);
    }
    SetPrompt(&console);
    return code;
}

int RunReconcileCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunReconcileCommandWith(args, out);
    out.flush();
    return code;
}
