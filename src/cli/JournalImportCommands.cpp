/*
 * Implements "journal import", which turns a table file into entries of one account, and "journal
 * cash-count", which records pieces per denomination for a cash account. Import resolves the unit
 * and the account, checks MayAdd, reads the file with CTableReader, maps columns from the first
 * row's headings, and runs CAcctBookImport on the job. Cash count requires a cash account and the
 * ACCTCAVERIFY right. It fills the denomination list from NAME=PIECES arguments, saves it through
 * CCashCheck, then prints the total and the difference.
 */
#include "cli/JournalCommandsInternal.h"

#include "cli/CliArgs.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookImport.h"
#include "journal/AcctInfo.h"
#include "journal/CashCheck.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"

#include <QTextStream>

namespace {

// TakeOption is repeated until it finds no more, so "--map a=b --map c=d" yields both values in
// order and removes all four arguments.
QStringList takeAll(QStringList& args, const QString& name) {
    QStringList values;
    QString v;
    while (CliArgs::TakeOption(args, name, v))
        values << v;
    return values;
}

// "COLUMN=FIELD": the column by its 1-based number or its heading, the field by its heading ("摘要").
bool mapColumns(const QStringList& maps, const QStringList& headings, QMap<int, int>& columns) {
    for (const QString& m : maps) {
        const int eq = m.indexOf('=');
        // No '=' (index -1) or an empty column part such as "=摘要" (index 0) fails.
        if (eq <= 0)
            return false;
        const QString column = m.left(eq).trimmed();
        bool number = false;
        // Numbers are 1-based, so "3=摘要" maps index 2, and "0" gives -1 and fails. Text is looked
        // up among the headings and gives -1 when absent.
        int index = column.toInt(&number) - 1;
        if (!number)
            index = CTableReader::Columns(headings, {column}).value(0, -1);
        const int field = CAcctBookImport::FieldOf(m.mid(eq + 1));
        if (index < 0 || field == AcctBookImportStruct::None)
            return false;
        // QMap::insert replaces, so a column mapped twice keeps the last field.
        columns.insert(index, field);
    }
    return true;
}

} // namespace

int JournalImportCommand(JournalCliStruct& c) {
    const QString acctText = c.Take("--acct"), unitText = c.Take("--unit");
    const QStringList maps = takeAll(c.args, "--map");
    // All maps are already removed at this point, so exactly the file path must remain.
    if (acctText.isEmpty() || c.args.size() != 1)
        return JournalCliStruct::kUsage;
    AcctBookImportStruct job;
    if (!unitText.isEmpty()) {
        // -1 marks "no match yet". Each unit from Yuan to WanYuan is compared by its UnitText with
        // the given text wrapped as "(单位:X)", and no match is a usage error. Without --unit the
        // job keeps its default unit.
        job.unit = -1;
        for (int u = AcctBookImportStruct::Yuan; u <= AcctBookImportStruct::WanYuan; ++u) {
            if (CAcctBookImport::UnitText(u) == QStringLiteral("(单位:%1)").arg(unitText))
                job.unit = u;
        }
        if (job.unit < 0)
            return JournalCliStruct::kUsage;
    }
    job.acctId = c.Acct(acctText);
    if (job.acctId <= 0)
        return JournalCliStruct::kFailed;
    if (!CAcctBookEntryFlow(c.ctx).MayAdd(job.acctId))
        return c.Result(false);
    job.year = c.ctx.year;
    QString error;
    if (!CTableReader::ReadFile(c.args.first(), job.rows, &error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return JournalCliStruct::kFailed;
    }
    // Headings come from the first row. An empty file gives no headings, so only numeric mappings
    // can succeed then.
    if (!mapColumns(maps, job.rows.value(0), job.columns))
        return JournalCliStruct::kUsage;
    const int count = CAcctBookImport(c.ctx).Run(job);
    if (count < 0)
        return c.Result(false);
    c.out << count << '\n';
    return JournalCliStruct::kDone;
}

int JournalCashCountCommand(JournalCliStruct& c) {
    const QString acctText = c.Take("--acct");
    const QDate date = JournalCliDate(c.Take("--date"));
    if (acctText.isEmpty() || !date.isValid() || c.args.isEmpty())
        return JournalCliStruct::kUsage;
    const int acct = c.Acct(acctText);
    if (acct <= 0)
        return JournalCliStruct::kFailed;
    AcctInfoStruct a;
    CAcctInfo(&c.ctx.Conn()).Load(acct, a);
    if (a.acctType != AcctInfoStruct::Cash) {
        Prompt().Message(QStringLiteral("只有现金账户才能进行现金盘点。"));
        return JournalCliStruct::kRefused;
    }
    if (!c.ctx.Can(QStringLiteral("ACCTCAVERIFY"), QString::number(acct))) {
        Prompt().Message(QStringLiteral("您没有现金盘点的权限。"));
        return JournalCliStruct::kRefused;
    }
    CCashCheck check(&c.ctx.Conn());
    QList<CashCountStruct> counts = check.Denominations(a.currencyId);
    // Each argument is NAME=PIECES; "100元=3" sets that denomination's ticketNum to 3. A malformed
    // or negative count is a usage error and an unknown name is a failure. Denominations not named
    // keep the values Denominations returned.
    for (const QString& arg : c.args) {
        const int eq = arg.indexOf('=');
        bool ok = false;
        const int pieces = arg.mid(eq + 1).toInt(&ok);
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const CashCountStruct& d) { return d.ticketName == arg.left(eq); });
        if (eq <= 0 || !ok || pieces < 0)
            return JournalCliStruct::kUsage;
        if (it == counts.end()) {
            Prompt().Message(QStringLiteral("没有面值“%1”。").arg(arg.left(eq)));
            return JournalCliStruct::kFailed;
        }
        it->ticketNum = pieces;
    }
    if (!check.Save(acct, date, counts)) {
        Prompt().Message(check.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return JournalCliStruct::kFailed;
    }
    // Total and difference are read back after the save and printed with two decimals, separated
    // by a tab.
    c.out << QString::number(check.Total(acct, date), 'f', 2) << '\t'
          << QString::number(check.Difference(acct, date), 'f', 2) << '\n';
    return JournalCliStruct::kDone;
}
