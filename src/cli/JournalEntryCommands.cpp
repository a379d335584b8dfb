/*
 * Implements the journal subcommands that create and change cashier entries: "add" and the paired
 * "transfer" and "deposit" through JournalAddCommand, and reverse, post, unpost, sign, delete and
 * unreverse through JournalEntriesCommand. Each takes its options out of c.args with Take before
 * any check on what is left, resolves accounts through c.Acct, then hands the work to
 * CAcctBookEntryFlow or CAcctBookFlow. On success the new or affected IDs, or a count, go to
 * c.out. Failures become exit codes through c.Result, which separates a shown error from a
 * refusal.
 */
#include "cli/JournalCommandsInternal.h"

#include "cli/CliArgs.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookFlow.h"
#include "journal/AcctParam.h"
#include "platform/Prompt.h"

#include <QTextStream>

namespace {

// The entry fields of "add", "transfer" and "deposit" other than the account and the date; false when one
// is malformed.
bool takeFields(JournalCliStruct& c, AcctBookStruct& e) {
    // ok is shared by the number lambda and the voucher and cash-number parses, so the first
    // malformed value makes the whole call return false.
    bool ok = true;
    // An absent option leaves the field as NewEntry set it. "--debit 12.5" sets debit to 12.5,
    // while "--debit x" clears ok and makes the call fail.
    auto number = [&](const QString& name, double& value) {
        const QString text = c.Take(name);
        if (!text.isEmpty())
            value = text.toDouble(&ok);
        return ok;
    };
    if (!number("--debit", e.debit) || !number("--credit", e.credit) || !number("--rate", e.exchangeRate))
        return false;
    // Copied only after all three numbers parsed, so the f-prefixed amounts hold the final debit
    // and credit.
    e.fDebit = e.debit;
    e.fCredit = e.credit;
    CAcctParam params(&c.ctx.Conn());
    if (const QString v = c.Take("--voucher"); !v.isEmpty()) {
        // When parameter VouchNumType is 1 the voucher is kept as text. Otherwise it must be a
        // positive integer, so "--voucher 0" and "--voucher A3" both fail.
        if (params.IntValue(QStringLiteral("VouchNumType")) == 1)
            e.voucherStr = v;
        else if ((e.voucherNum = v.toInt(&ok)) <= 0 || !ok)
            return false;
    }
    if (const QString v = c.Take("--cash-num"); !v.isEmpty()) {
        // Same rule as the voucher, driven by parameter CashNumType.
        if (params.IntValue(QStringLiteral("CashNumType")) == 1)
            e.cashStr = v;
        else if ((e.cashNum = v.toInt(&ok)) <= 0 || !ok)
            return false;
    }
    if (const QString word = c.Take("--word"); !word.isEmpty()) {
        e.csnCashSign = word;
        e.csnCashId = 0;
    }
    if (const QString v = c.Take("--summary"); !v.isEmpty())
        e.summary = v;
    if (const QString v = c.Take("--settle-id"); !v.isEmpty())
        e.settleId = v;
    if (const QString v = c.Take("--settle-mode"); !v.isEmpty()) {
        // The name is matched only among settle modes with IsCancel=0. No match gives an ID of 0
        // or less, shows a message and rejects the entry.
        e.settleTypeId =
            c.ctx.Conn().QueryLong("SELECT ID FROM CN_SettleMode WHERE SettleModeName=? AND IsCancel=0", {v});
        if (e.settleTypeId <= 0) {
            Prompt().Message(QStringLiteral("没有结算方式“%1”。").arg(v));
            return false;
        }
    }
    // Every known option has been taken by now, so any leftover argument makes the command a usage
    // error.
    return c.args.isEmpty();
}

} // namespace

int JournalAddCommand(JournalCliStruct& c, const QString& pairKind) {
    const QString acctText = c.Take("--acct"), toText = c.Take("--to");
    const QDate date = JournalCliDate(c.Take("--date"));
    const bool exchange = CliArgs::TakeFlag(c.args, "--exchange");
    // With an empty pairKind, --to must be absent; with a pair kind, it is required. --exchange is
    // accepted only on single entries.
    if (acctText.isEmpty() || !date.isValid() || (pairKind.isEmpty() != toText.isEmpty()) ||
        (exchange && !pairKind.isEmpty()))
        return JournalCliStruct::kUsage;
    const int acct = c.Acct(acctText);
    // other stays 0 for a single entry, so the unknown-target check below applies only to pairs.
    const int other = pairKind.isEmpty() ? 0 : c.Acct(toText);
    if (acct <= 0 || (!pairKind.isEmpty() && other <= 0))
        return JournalCliStruct::kFailed;
    CAcctBookEntryFlow flow(c.ctx);
    if (!flow.MayAdd(acct))
        return c.Result(false);
    // The entry is created first, and takeFields then overwrites only the fields that were given.
    AcctBookStruct e = flow.NewEntry(acct, date, exchange);
    if (!takeFields(c, e))
        return JournalCliStruct::kUsage;
    if (pairKind.isEmpty()) {
        if (!flow.Save(e, exchange))
            return c.Result(false);
        c.out << e.id << '\n';
        return JournalCliStruct::kDone;
    }
    CAcctBookFlow pairs(c.ctx);
    // The second argument is true only for "transfer". An empty target list goes through Result. A
    // list without the --to account is a refusal, with a hint to set up the pairing first.
    const QList<int> targets = pairs.PairTargets(acct, pairKind == "transfer");
    if (targets.isEmpty())
        return c.Result(false);
    if (!targets.contains(other)) {
        Prompt().Message(pairKind == "transfer" ? QStringLiteral("请先设置转账账户。")
                                                : QStringLiteral("请先设置存取款账户。"));
        return JournalCliStruct::kRefused;
    }
    int partner = 0;
    if (!pairs.MayPair(acct, other) || !flow.SavePair(e, other, &partner))
        return c.Result(false);
    // Both IDs go on one tab-separated line: the entry first, then its partner.
    c.out << e.id << '\t' << partner << '\n';
    return JournalCliStruct::kDone;
}

int JournalEntriesCommand(JournalCliStruct& c, const QString& command) {
    CAcctBookFlow flow(c.ctx);
    // reverse takes exactly one entry ID and a --date; --text is optional. Reverse returns the new
    // entry's ID, or 0 or less on failure.
    if (command == "reverse") {
        const QDate date = JournalCliDate(c.Take("--date"));
        const QString text = c.Take("--text");
        QList<int> ids;
        if (!date.isValid() || !c.Ids(ids) || ids.size() != 1)
            return JournalCliStruct::kUsage;
        const int id = flow.Reverse(ids.first(), date, text);
        if (id <= 0)
            return c.Result(false);
        c.out << id << '\n';
        return JournalCliStruct::kDone;
    }
    QList<int> ids;
    // --all is honoured only for post and unpost. With it, --acct is required and no other
    // argument may remain.
    if ((command == "post" || command == "unpost") && CliArgs::TakeFlag(c.args, "--all")) {
        const QString acctText = c.Take("--acct");
        // -1 marks a usage error (no --acct, or extra arguments), 0 means Acct could not resolve
        // the account, and a positive value is the account.
        const int acct = acctText.isEmpty() || !c.args.isEmpty() ? -1 : c.Acct(acctText);
        if (acct < 0)
            return JournalCliStruct::kUsage;
        if (acct == 0)
            return JournalCliStruct::kFailed;
        // The IDs are that account's rows with AcctType other than 2 and IsDelete not 1, in ID
        // order.
        ids =
            ReadRows(&c.ctx.Conn(),
                     "SELECT ID FROM CN_AcctBook WHERE AcctID=? AND AcctType<>2 AND IsDelete<>1 ORDER BY ID",
                     {acct}, [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
    } else if (!c.Ids(ids)) {
        return JournalCliStruct::kUsage;
    }
    if (command == "post" || command == "unpost" || command == "sign") {
        // A negative count means failure. Otherwise the number of entries handled is printed.
        const int done = command == "sign" ? flow.Sign(ids) : flow.Post(ids, command == "post");
        if (done < 0)
            return c.Result(false);
        c.out << done << '\n';
        return JournalCliStruct::kDone;
    }
    if (command == "delete") {
        const int done = flow.Delete(ids);
        c.out << done << '\n';
        // The count is printed even when it is short. If 3 IDs are given and 2 are deleted, 2 is
        // printed and the exit code comes from Result(false).
        return done == ids.size() ? JournalCliStruct::kDone : c.Result(false);
    }
    // Any other command falls through to here. The loop stops at the first ID that fails, and IDs
    // already handled are not undone here.
    for (int id : ids) { // unreverse
        if (!flow.CancelReversal(id))
            return c.Result(false);
    }
    return JournalCliStruct::kDone;
}
