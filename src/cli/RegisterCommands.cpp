/*
 * Runs the 'register' subcommands. RunRegisterCommandWith takes the prompt options, installs a
 * CRegisterCliPrompt as the global prompt and opens a CRegisterCliSession for the account and
 * user. It then hands the remaining arguments to CRegisterCommand, which dispatches on the command
 * word. Each handler takes its options out of its own copy of the arguments, builds the request
 * structure and passes it to the matching register flow with the context captured at dispatch.
 * Exit codes tell apart success, a failure with a shown error, bad usage and a refusal by a check
 * or an answer.
 */
#include "cli/RegisterCommands.h"

#include "cli/CliArgs.h"
#include "cli/RegisterCliSession.h"

#include "note/NoteTypeInfo.h"
#include "register/NoteAcctFlow.h"
#include "register/NoteCancelFlow.h"
#include "register/NoteManageAssistant.h"
#include "register/NoteManageInfo.h"
#include "register/NoteNumberRange.h"
#include "register/NotePurchaseFlow.h"
#include "register/NoteUseFlow.h"
#include "register/NoteVerifyFlow.h"
#include "register/NoteWriteOffFlow.h"
#include "register/PayPwVault.h"
#include "register/RegisterClock.h"

#include <QTextStream>
#include <cstdio>

namespace {

// These values match the exit line of the usage text below and of the tool's main usage.
constexpr int kDone = 0, kFailed = 1, kUsage = 2, kRefused = 3;

int usage() {
    std::fprintf(stderr,
                 "usage: pavlin-cli register <command> --account ID [--user NAME --password-stdin]\n"
                 "                  [--yes | --answers y,n,c,o]\n"
                 "  account add --name N [--type NAME] [--bank-acct ID] [--low-stock N] | account list\n"
                 "  purchase --register R --prefix P --start S --count N [--passwords FILE]\n"
                 "  list --register R [--state 0,2] [--canceled]\n"
                 "  use|pre-issue|write-off --register R --number N --money M [--limit-item K] [--payee P]\n"
                 "                  [--payer P] [--remit-date YYYY-MM-DD] [--remind DATA]\n"
                 "  verify --register R (--number N ...|--states 0,2,3 [--include-canceled])\n"
                 "  unverify|cancel|restore|delete --register R --number N ...\n"
                 "  summary [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
                 "  missing [--register R]\n"
                 "  scheme --note NOTEID [KEY=PART ...]\n"
                 "  key export|import FILE\n"
                 "exit: 0 done, 1 failed, 2 usage, 3 refused by a check or an answer\n");
    return kUsage;
}

// Empty items are skipped, so '0,,2' gives 0 and 2. A non-numeric item such as 'x' adds 0 and
// clears OK, and an empty TEXT gives an empty list with OK true.
QList<int> intList(const QString& text, bool& ok) {
    QList<int> out;
    ok = true;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        bool one = false;
        out << part.trimmed().toInt(&one);
        ok &= one;
    }
    return out;
}

// Removes every occurrence of NAME from ARGS and keeps their values in order.
QStringList takeAll(QStringList& args, const QString& name) {
    QStringList values;
    QString v;
    while (CliArgs::TakeOption(args, name, v))
        values << v;
    return values;
}

QString dateText(const QDateTime& d) {
    return d.isValid() ? d.toString("yyyy-MM-dd") : QString();
}

class CRegisterCommand {
public:
    CRegisterCommand(QStringList args, QTextStream& out) : m_args(std::move(args)), m_out(out) {}

    // A flow's false is a refusal unless an error was shown.
    int Result(bool done) const {
        // A false after an error icon yields 1; a false with no error shown yields 3.
        return done ? kDone : (m_prompt && m_prompt->ShowedError() ? kFailed : kRefused);
    }

    int Run(const QString& command, CRegisterCliPrompt& prompt) {
        m_prompt = &prompt;
        // Captured after the session has opened the account and set the user, so every flow here
        // sees them.
        m_ctx = RegisterContext::Current();
        if (command == "account")
            return Account();
        if (command == "purchase")
            return Purchase();
        if (command == "list")
            return List();
        if (command == "use" || command == "pre-issue")
            return Use(command == "pre-issue");
        if (command == "write-off")
            return WriteOff();
        if (command == "verify")
            return Verify();
        if (command == "unverify" || command == "cancel" || command == "restore" || command == "delete")
            return OnEntries(command);
        if (command == "summary")
            return Summary();
        if (command == "missing")
            return Missing();
        if (command == "scheme")
            return Scheme();
        if (command == "key")
            return Key();
        // An unknown command prints usage and exits 2.
        return usage();
    }

private:
    int Register() {
        QString r;
        // A missing or non-numeric --register gives 0.
        return CliArgs::TakeOption(m_args, "--register", r) ? r.toInt() : 0;
    }
    // The entries of the --number options in register R; false (with the message) for a missing one.
    bool Entries(int reg, QList<int>& ids) {
        CNoteManageInfo info;
        for (const QString& n : takeAll(m_args, "--number")) {
            const int id = info.EntryID(reg, n);
            if (id <= 0) {
                // The first unknown number stops the scan; with no --number at all the list stays
                // empty and the result is true.
                Prompt().Message("此票据不存在");
                return false;
            }
            ids << id;
        }
        return true;
    }

    int Account() {
        if (m_args.isEmpty())
            return usage();
        const QString sub = m_args.takeFirst();
        CNoteManageInfo info;
        if (sub == "list") {
            // One tab-separated line per visible register: id, name, type name, bank account.
            for (const ManageAcctInfoStruct& a : CNoteAcctFlow(m_ctx).Visible())
                m_out << a.id << '\t' << a.manageAcctName << '\t' << a.typeName << '\t' << a.acctId << '\n';
            return kDone;
        }
        QString name, type, bank, low;
        if (sub != "add" || !CliArgs::TakeOption(m_args, "--name", name))
            return usage();
        ManageAcctInfoStruct a;
        a.manageAcctName = name;
        if (CliArgs::TakeOption(m_args, "--type", type)) {
            a.noteTypeId = CNoteTypeInfo().TypeID(type);
            // TypeID gives 0 for an unknown type name, which is refused before anything is saved.
            if (a.noteTypeId == 0) {
                Prompt().Message("没有票据类型“" + type + "”。");
                return kRefused;
            }
        }
        if (CliArgs::TakeOption(m_args, "--bank-acct", bank))
            a.acctId = bank.toInt();
        if (!CNoteAcctFlow(m_ctx).Save(a))
            return Result(false);
        // A failed low-stock setting returns 1, even though the register was already saved above.
        if (CliArgs::TakeOption(m_args, "--low-stock", low) && !info.SetLowStock(a.id, low.toInt()))
            return kFailed;
        // Prints the id that A holds after Save.
        m_out << a.id << '\n';
        return kDone;
    }

    int Purchase() {
        NotePurchaseStruct p;
        QString count, file;
        p.acctId = Register();
        CliArgs::TakeOption(m_args, "--prefix", p.prefix);
        // --prefix is optional while --start and --count are required; a non-numeric count is
        // passed on as 0.
        if (!CliArgs::TakeOption(m_args, "--start", p.start) ||
            !CliArgs::TakeOption(m_args, "--count", count))
            return usage();
        p.count = count.toInt();
        if (CliArgs::TakeOption(m_args, "--passwords", file)) {
            QStringList numbers;
            // The purchase's number range is built first so that the password file can be matched
            // to it; a false from either step is a refusal.
            if (!CNotePurchaseFlow::RangeForPasswords(p, numbers) ||
                !CNotePurchaseFlow::ImportPasswords(file, numbers, p.passwords))
                return kRefused;
        }
        return Result(CNotePurchaseFlow(m_ctx).Purchase(p));
    }

    int List() {
        const int reg = Register();
        QString states;
        const bool canceled = CliArgs::TakeFlag(m_args, "--canceled");
        bool ok = true;
        const QList<int> wanted =
            CliArgs::TakeOption(m_args, "--state", states) ? intList(states, ok) : QList<int>();
        if (!ok)
            return usage();
        CNoteManageInfo info;
        QList<ManageNoteInfoStruct> rows;
        // Without --state, states 0 to 5 are all listed. With --canceled each state is queried a
        // second time with 1 instead of 2. The merged rows are sorted by id, so the output follows
        // entry ids and not query order.
        for (int s : wanted.isEmpty() ? QList<int>{0, 1, 2, 3, 4, 5} : wanted) {
            rows += info.ListByState(reg, 2, s);
            if (canceled)
                rows += info.ListByState(reg, 1, s);
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        // Columns: id, number, state, canceled and printed flags, money and limitation to two
        // decimals, payee, remit date (empty when invalid) and the masked pay password.
        for (const ManageNoteInfoStruct& e : rows)
            m_out << e.id << '\t' << e.noteNumber << '\t' << e.stateId << '\t' << int(e.isCancel) << '\t'
                  << int(e.isPrint) << '\t' << QString::number(e.money, 'f', 2) << '\t'
                  << QString::number(e.limitation, 'f', 2) << '\t' << e.payee << '\t' << dateText(e.remitDate)
                  << '\t' << CPayPwVault::Masked(e.payPw) << '\n';
        return kDone;
    }

    // The fields use and write-off share.
    bool Fields(double& money, QString& payee, QString& payer, QDateTime& remit) {
        QString m, r;
        if (!CliArgs::TakeOption(m_args, "--money", m))
            return false;
        bool ok = false;
        // A non-numeric --money clears OK, which callers treat as usage.
        money = m.toDouble(&ok);
        CliArgs::TakeOption(m_args, "--payee", payee);
        CliArgs::TakeOption(m_args, "--payer", payer);
        if (CliArgs::TakeOption(m_args, "--remit-date", r)) {
            // The date is taken at midnight; a malformed date gives an invalid value and the
            // fields fail.
            remit = QDateTime(QDate::fromString(r, "yyyy-MM-dd"), QTime(0, 0));
            ok &= remit.isValid();
        }
        return ok;
    }

    int Use(bool preIssue) {
        const int reg = Register();
        QList<int> ids;
        // Numbers are checked before the fields, so an unknown number is a refusal (3) even when
        // other options are wrong.
        if (!Entries(reg, ids))
            return kRefused;
        NoteUseStruct u;
        QString limit, remind;
        // Exactly one --number is required.
        if (ids.size() != 1 || !Fields(u.money, u.payee, u.payer, u.remitDate))
            return usage();
        u.entryId = ids.first();
        u.preIssue = preIssue;
        if (CliArgs::TakeOption(m_args, "--limit-item", limit))
            u.limitItem = limit.toInt();
        if (CliArgs::TakeOption(m_args, "--remind", remind))
            u.remindData = remind.toInt();
        return Result(CNoteUseFlow(m_ctx).Use(u));
    }

    int WriteOff() {
        const int reg = Register();
        QList<int> ids;
        if (!Entries(reg, ids))
            return kRefused;
        NoteWriteOffStruct w;
        if (ids.size() != 1 || !Fields(w.money, w.payee, w.payer, w.remitDate))
            return usage();
        CNoteWriteOffFlow flow(m_ctx);
        ManageNoteInfoStruct entry;
        // Open loads the entry. The request takes payee, payer and remit date from the options
        // when given and from the entry otherwise. Accounts, purpose and remark always come from
        // the entry.
        if (!flow.Open(ids.first(), entry))
            return Result(false);
        w.entryId = entry.id;
        w.writeOffUser = m_ctx.userName;
        if (w.payee.isEmpty())
            w.payee = entry.payee;
        if (w.payer.isEmpty())
            w.payer = entry.payer;
        w.payeeAcct = entry.payeeAcct;
        w.payerAcct = entry.payerAcct;
        w.purpose = entry.purpose;
        w.remark = entry.remark;
        if (!w.remitDate.isValid())
            w.remitDate = entry.remitDate;
        return Result(flow.WriteOff(w));
    }

    int Verify() {
        const int reg = Register();
        QString states;
        // Taken before either form so it never stays among the arguments; only the --states form
        // uses it.
        const bool withCanceled = CliArgs::TakeFlag(m_args, "--include-canceled");
        if (CliArgs::TakeOption(m_args, "--states", states)) {
            bool ok = false;
            const QList<int> list = intList(states, ok);
            int changed = 0;
            if (!ok)
                return usage();
            // With --states, entries are chosen by state, and the number changed is printed only
            // on success.
            const bool done = CNoteVerifyFlow(m_ctx).VerifyByStates(reg, list, withCanceled, &changed);
            if (done)
                m_out << changed << '\n';
            return Result(done);
        }
        QList<int> ids;
        if (!Entries(reg, ids))
            return kRefused;
        // Without --states, at least one --number is needed.
        if (ids.isEmpty())
            return usage();
        return Result(CNoteVerifyFlow(m_ctx).Verify(ids));
    }

    int OnEntries(const QString& command) {
        const int reg = Register();
        QList<int> ids;
        if (!Entries(reg, ids))
            return kRefused;
        if (ids.isEmpty())
            return usage();
        if (command == "unverify")
            return Result(CNoteVerifyFlow(m_ctx).Unverify(ids));
        if (command == "delete")
            return Result(CNoteVerifyFlow(m_ctx).Delete(ids));
        // Cancel and restore handle one entry at a time and stop at the first false through the
        // short-circuit; entries handled before it stay changed.
        bool done = true;
        CNoteCancelFlow flow(m_ctx);
        for (int id : ids)
            done = done && (command == "cancel" ? flow.Cancel(id) : flow.Restore(id));
        return Result(done);
    }

    int Summary() {
        QString now;
        if (CliArgs::TakeOption(m_args, "--now", now)) {
            const QDateTime t = QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss");
            if (!t.isValid())
                return usage();
            // Set before CRegisterClock::Now() is read below.
            CRegisterClock::Set(t);
        }
        bool ok = false;
        const QList<NoteAcctSummaryStruct> rows = CNoteManageInfo().Summary(CRegisterClock::Now(), &ok);
        if (!ok)
            return kFailed;
        // Columns: register name, money to two decimals, the counts by state, the total and the
        // two due counts.
        for (const NoteAcctSummaryStruct& s : rows)
            m_out << s.name << '\t' << QString::number(s.money, 'f', 2) << '\t' << s.blank << '\t'
                  << s.preIssued << '\t' << s.awaiting << '\t' << s.issued << '\t' << s.canceled << '\t'
                  << s.total << '\t' << s.dueWriteOff << '\t' << s.duePreIssued << '\n';
        return kDone;
    }

    int Missing() {
        const int only = Register();
        CNoteManageInfo info;
        for (const ManageAcctInfoStruct& a : info.ListAccts()) {
            // Without --register the value is 0, and every register is scanned.
            if (only > 0 && a.id != only)
                continue;
            // Each gap in a register's numbers is printed with its first number, last number and
            // count.
            for (const auto& g : CNoteNumberRange::Missing(info.Numbers(a.id)))
                m_out << a.manageAcctName << '\t' << g.first << '\t' << g.last << '\t' << g.count << '\n';
        }
        return kDone;
    }

    int Scheme() {
        QString note;
        if (!CliArgs::TakeOption(m_args, "--note", note))
            return usage();
        CNoteManageAssistant scheme;
        if (!m_args.isEmpty()) {
            QList<NoteRelateStruct> mappings;
            for (const QString& pair : m_args) {
                const QString key = pair.section('=', 0, 0);
                // A key is valid when it has a nonempty label; any invalid pair means usage, and
                // nothing is saved.
                if (!pair.contains('=') || CNoteManageAssistant::Label(key).isEmpty())
                    return usage();
                mappings << NoteRelateStruct{pair.section('=', 1), key};
            }
            // Cleared so that the pairs do not remain as arguments.
            m_args.clear();
            if (!scheme.Save(note, mappings)) {
                // Shown with the error icon, consistent with the exit code 1 returned below.
                Prompt().Message("保存方案失败：" + scheme.ErrorText(), IPrompt::DefaultCaption(),
                                 PromptIcon::Error);
                return kFailed;
            }
        }
        for (const RelateKeyStruct& k : CNoteManageAssistant::Keys())
            m_out << k.key << '\t' << k.label << '\t' << scheme.PartForKey(note, k.key) << '\n';
        return kDone;
    }

    int Key() {
        // Takes exactly the subcommand and a file path.
        if (m_args.size() != 2 || (m_args[0] != "export" && m_args[0] != "import"))
            return usage();
        QString error;
        CPayPwVault vault;
        const bool done =
            m_args[0] == "export" ? vault.ExportKey(m_args[1], &error) : vault.ImportKey(m_args[1], &error);
        m_args.clear();
        if (!done)
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return done ? kDone : kRefused;
    }

    QStringList m_args;
    QTextStream& m_out;
    CRegisterCliPrompt* m_prompt = nullptr;
    RegisterContext m_ctx;
};

} // namespace

int RunRegisterCommandWith(const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    QString answers;
    CliArgs::TakeOption(args, "--answers", answers);
    IPrompt& console = Prompt();
    // Empty items in --answers are dropped.
    CRegisterCliPrompt prompt(console, answers.split(',', Qt::SkipEmptyParts), yes);
    // Every Prompt() call during the command, in the session and the flows alike, goes through
    // PROMPT until it is restored below.
    SetPrompt(&prompt);
    int code = kFailed;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        if (session.Open(args, badUsage))
            code = CRegisterCommand(args, out).Run(command, prompt);
        else
            code = badUsage ? usage() : (prompt.ShowedError() ? kFailed : kRefused);
    }
    SetPrompt(&console);
    return code;
}

int RunRegisterCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunRegisterCommandWith(args, out);
    // Flushed so that all output is written before the exit code is returned.
    out.flush();
    return code;
}
