/*
 * Implements the account, opening-item, parameter, period and close subcommands of "journal".
 * JournalAccountCommand dispatches on its first argument to add, list, import or one of six state
 * changes, using a table of CAcctFlow member pointers. The other entry points read positional
 * arguments or options and hand over to CAcctFlow, CAcctParam, CAcctSetupFlow, CAcctPeriod or
 * CAcctCloseFlow. Options are taken out of c.args before the leftovers are checked.
 */
#include "cli/JournalCommandsInternal.h"

#include "cli/CliArgs.h"
#include "journal/AcctCloseFlow.h"
#include "journal/AcctFlow.h"
#include "journal/AcctImport.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/AcctSetupFlow.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"

#include <QTextStream>

namespace {

// An amount option; false when it is given and not a number.
bool amount(JournalCliStruct& c, const QString& name, double& value) {
    const QString text = c.Take(name);
    // An absent option leaves the caller's preset value unchanged and still counts as valid.
    if (text.isEmpty())
        return true;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

int addAccount(JournalCliStruct& c) {
    AcctInfoStruct a;
    a.acctName = c.Take("--name");
    const QString type = c.Take("--type");
    if (a.acctName.isEmpty() || (type != "cash" && type != "bank"))
        return JournalCliStruct::kUsage;
    a.acctType = type == "cash" ? AcctInfoStruct::Cash : AcctInfoStruct::Bank;
    a.bankAcct = c.Take("--bank-acct");
    const QString start = c.Take("--start");
    // Without --start the account starts on 1 January of the context year, or of the current year
    // when ctx.year is not positive. A malformed --start gives an invalid date, which is a usage
    // error below.
    a.createDate =
        QDateTime(start.isEmpty() ? QDate(c.ctx.year > 0 ? c.ctx.year : QDate::currentDate().year(), 1, 1)
                                  : JournalCliDate(start),
                  QTime(0, 0));
    // toInt without a check, so a non-numeric currency becomes 0.
    a.currencyId = c.Take("--currency").toInt();
    if (!a.createDate.isValid() || !amount(c, "--balance", a.preBalance) ||
        !amount(c, "--debit-total", a.preDebit) || !amount(c, "--credit-total", a.preCredit) ||
        !amount(c, "--bank-balance", a.preBankBalance) || !c.args.isEmpty())
        return JournalCliStruct::kUsage;
    a.creator = c.ctx.userName;
    if (!CAcctFlow(c.ctx).Save(a))
        return c.Result(false);
    c.out << a.id << '\n';
    return JournalCliStruct::kDone;
}

int listAccounts(JournalCliStruct& c) {
    // Only account types 0, 1 and 3 are listed. Each line holds ID, name, type, bank account,
    // start date, usage, freeze mark and period.
    for (const AcctInfoStruct& a : CAcctInfo(&c.ctx.Conn()).ListOfTypes({0, 1, 3})) {
        c.out << a.id << '\t' << a.acctName << '\t' << AcctInfoStruct::TypeLabel(a.acctType) << '\t'
              << a.bankAcct << '\t' << a.createDate.date().toString(Qt::ISODate) << '\t'
              << AcctInfoStruct::UsageLabel(a.isUsed) << '\t'
              << (a.isFreeze ? QStringLiteral("冻结") : QString()) << '\t' << a.period << '\n';
    }
    return JournalCliStruct::kDone;
}

} // namespace

int JournalAccountCommand(JournalCliStruct& c) {
    // The verb is removed here, so each branch below sees only its own arguments.
    const QString verb = c.args.isEmpty() ? QString() : c.args.takeFirst();
    if (verb == "add")
        return addAccount(c);
    if (verb == "list")
        return c.args.isEmpty() ? listAccounts(c) : JournalCliStruct::kUsage;
    if (verb == "import") {
        QList<QStringList> rows;
        QString error;
        if (c.args.size() != 1)
            return JournalCliStruct::kUsage;
        if (!CTableReader::ReadFile(c.args.first(), rows, &error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
            return JournalCliStruct::kFailed;
        }
        const int made = CAcctImport(c.ctx).Run(rows);
        if (made < 0)
            return c.Result(false);
        c.out << made << '\n';
        return JournalCliStruct::kDone;
    }
    // Each verb maps to a CAcctFlow member taking the account ID. "freeze 7" calls Freeze with the
    // ID Acct resolves for 7, and the bool result becomes the exit code through Result.
    const QMap<QString, bool (CAcctFlow::*)(int)> flows = {
        {"enable", &CAcctFlow::Enable},     {"pause", &CAcctFlow::Pause}, {"freeze", &CAcctFlow::Freeze},
        {"unfreeze", &CAcctFlow::Unfreeze}, {"empty", &CAcctFlow::Empty}, {"delete", &CAcctFlow::Delete},
    };
    if (!flows.contains(verb) || c.args.size() != 1)
        return JournalCliStruct::kUsage;
    const int id = c.Acct(c.args.takeFirst());
    if (id <= 0)
        return JournalCliStruct::kFailed;
    CAcctFlow flow(c.ctx);
    return c.Result((flow.*flows[verb])(id));
}

int JournalItemCommand(JournalCliStruct& c) {
    // value(0) is empty when there are no arguments, so that case is a usage error as well.
    if (c.args.value(0) != "add")
        return JournalCliStruct::kUsage;
    c.args.removeFirst();
    const QString acct = c.Take("--acct"), side = c.Take("--side");
    const QDate date = JournalCliDate(c.Take("--date"));
    const QString summary = c.Take("--summary");
    double debit = 0, credit = 0;
    if (acct.isEmpty() || (side != "journal" && side != "statement") || !date.isValid() ||
        !amount(c, "--debit", debit) || !amount(c, "--credit", credit) || !c.args.isEmpty())
        return JournalCliStruct::kUsage;
    const int id = c.Acct(acct);
    if (id <= 0)
        return JournalCliStruct::kFailed;
    const int item =
        CAcctFlow(c.ctx).AddOpeningItem(id, side == "statement" ? 2 : 1, date, debit, credit, summary);
    if (item <= 0)
        return c.Result(false);
    c.out << item << '\n';
    return JournalCliStruct::kDone;
}

int JournalParamCommand(JournalCliStruct& c) {
    const QString verb = c.args.value(0), key = c.args.value(1);
    if (!CAcctParam::Key(key) || (verb == "get" && c.args.size() != 2) ||
        (verb == "set" && c.args.size() != 3) || (verb != "get" && verb != "set")) {
        // An unknown key gets its own message before the usage code. A missing key or a wrong
        // argument count returns only the usage code.
        if (!key.isEmpty() && !CAcctParam::Key(key))
            Prompt().Message(QStringLiteral("没有参数“%1”。").arg(key));
        return JournalCliStruct::kUsage;
    }
    // The third constructor argument is true only for "set".
    CAcctParam param(&c.ctx.Conn(), c.ctx.userId, verb == "set");
    if (verb == "get") {
        c.out << param.Value(key) << '\n';
        return JournalCliStruct::kDone;
    }
    const QString value = c.args.value(2);
    CAcctSetupFlow flow(c.ctx);
    // This case skips MaySetParams and SetValue: only acctSynClose is set on param, and SaveParams
    // decides the outcome.
    if (key == "AcctSynClose" && value == "1") {
        // Turning it on has its own check on the accounts' periods.
        param.acctSynClose = 1;
        return c.Result(flow.SaveParams(param));
    }
    if (!flow.MaySetParams())
        return c.Result(false);
    if (!param.SetValue(key, value)) {
        Prompt().Message(param.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return JournalCliStruct::kFailed;
    }
    return JournalCliStruct::kDone;
}

int JournalPeriodCommand(JournalCliStruct& c) {
    const QString verb = c.args.value(0);
    CAcctSetupFlow flow(c.ctx);
    if (verb == "list" && c.args.size() == 1) {
        QList<CAcctPeriod::Range> ranges;
        CAcctPeriod periods(&c.ctx.Conn());
        // As the period editor: a new account set starts with the natural months of its year.
        if ((c.ctx.year > 0 && !periods.CreateNatural(c.ctx.year)) || !periods.LoadAll(ranges)) {
            Prompt().Message(periods.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return JournalCliStruct::kFailed;
        }
        // Periods are numbered from 1 in the order LoadAll returns them, followed by ISO begin and
        // end dates.
        for (int i = 0; i < ranges.size(); ++i)
            c.out << i + 1 << '\t' << ranges[i].first.toString(Qt::ISODate) << '\t'
                  << ranges[i].second.toString(Qt::ISODate) << '\n';
        return JournalCliStruct::kDone;
    }
    if (verb == "natural" && c.args.size() == 1) {
        // Any answer other than Yes is a refusal, and nothing is changed.
        if (Prompt().Question(QStringLiteral("按自然月份设置会计期间会丢失现有的设置，确认要这样做吗？"),
                              PromptButtons::YesNo) != PromptAnswer::Yes)
            return JournalCliStruct::kRefused;
        return c.Result(flow.Natural(c.ctx.year));
    }
    // toInt gives 0 for a non-number. So set-end and set-begin need a period from 1 to 12 followed
    // by a YYYY-MM-DD date.
    const int period = c.args.value(1).toInt();
    const QDate date = JournalCliDate(c.args.value(2));
    if ((verb != "set-end" && verb != "set-begin") || c.args.size() != 3 || period < 1 || period > 12 ||
        !date.isValid())
        return JournalCliStruct::kUsage;
    if (verb == "set-end")
        return c.Result(flow.SetEnd(period, date));
    // set-end relies on SetEnd alone. set-begin first needs MaySetPeriods, and a SetBegin failure
    // is reported as a warning and a refusal.
    if (!flow.MaySetPeriods())
        return c.Result(false);
    CAcctPeriod periods(&c.ctx.Conn());
    if (periods.SetBegin(period, date))
        return JournalCliStruct::kDone;
    Prompt().Message(periods.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
    return JournalCliStruct::kRefused;
}

int JournalCloseCommand(JournalCliStruct& c) {
    const bool reverse = CliArgs::TakeFlag(c.args, "--reverse");
    if (c.args.isEmpty())
        return JournalCliStruct::kUsage;
    QList<int> ids;
    // Every argument is an account. Resolution stops at the first unknown one, before any account
    // is closed.
    for (const QString& a : c.args) {
        const int id = c.Acct(a);
        if (id <= 0)
            return JournalCliStruct::kFailed;
        ids << id;
    }
    CAcctCloseFlow flow(c.ctx);
    return c.Result(reverse ? flow.ReverseClose(ids) : flow.Close(ids));
}
