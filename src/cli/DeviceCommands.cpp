/*
 * Runs the device subcommands that list, configure, test and use password machines. The list and
 * simulate commands, and test with --port, run without an account set; notes, config, test and
 * compute first open a CRegisterCliSession with the argument list and then hand what is left to
 * their handler. During that session a CRegisterCliPrompt wrapping the console prompt is
 * installed, and it is reinstalled as the console prompt once the session is destroyed. Handlers
 * return the exit codes declared below and print results one line at a time on stdout.
 */
#include "cli/DeviceCommands.h"

#include "app/AppState.h"
#include "cli/CliArgs.h"
#include "cli/CliStdin.h"
#include "cli/RegisterCliSession.h"
#include "pwdmachine/HxPwdMachine.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/PwdMachineService.h"
#include "pwdmachine/PwdMachineSettings.h"
#include "pwdmachine/SetNoteUsePwdMach.h"
#include "pwdmachine/ZsxPwdMachine.h"

#include <QDate>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// kRefused marks a check that stopped the command, such as no configured machine, a refused
// configuration or an unknown type, as distinct from an operation that failed.
constexpr int kDone = 0, kFailed = 1, kUsage = 2, kRefused = 3;

int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli device <command> [options]\n"
        "  list\n"
        "  notes --account ID use|nouse|status NOTEID\n"
        "  config --account ID [--user U --password-stdin] [--current TYPE] [--set KEY=VALUE]...\n"
        "         (…Pwd keys only as KEY=VALUE lines on standard input)\n"
        "  test --account ID [--user U --password-stdin] [--type TYPE]\n"
        "  compute --account ID [--user U --password-stdin] --payer-account A --date YYYY-MM-DD\n"
        "         --number N --amount X --kind 1|4|5\n"
        "  simulate [--link PATH] [--device-number HEX] [--signatory N] [--auditor N] [--authoriser N]\n"
        "         [--fault KIND[:ARG][@CMD]] [--exchanges K] [--trace]\n"
        "         (signer passwords as signatory=PWD, auditor=PWD, authoriser=PWD lines on standard input;\n"
        "          faults: checksum, silence, status:HEX, garbage, short, stale, delay:MS, pieces:N)\n"
        "exit: 0 done, 1 failed, 2 usage, 3 refused by a check\n");
    return kUsage;
}

// Each call writes one UTF-8 line straight to stdout.
void Out(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
}

int List() {
    CPwdMachine machines;
    QList<CPwdMachine::STRU_PWD_MACH> devices;
    if (machines.LoadDevices(devices) != 0)
        return kFailed;
    for (const CPwdMachine::STRU_PWD_MACH& m : devices)
        Out(QStringLiteral("%1\t%2\t%3").arg(m.id).arg(m.type, m.name));
    Out(QStringLiteral("current: %1 %2").arg(machines.CurrentType()).arg(machines.CurrentId()));
    return kDone;
}

int Notes(QStringList& args) {
    // The command needs exactly two words: the action, then the note ID.
    if (args.size() != 2)
        return usage();
    const QString what = args[0], note = args[1];
    CSetNoteUsePwdMach notes;
    if (what == QLatin1String("status")) {
        const QString s = notes.Status(note);
        // An empty status is printed as "undecided".
        Out(s.isEmpty() ? QStringLiteral("undecided") : s);
        return kDone;
    }
    if (what == QLatin1String("use"))
        return notes.SetUse(note) ? kDone : kFailed;
    if (what == QLatin1String("nouse"))
        return notes.SetNoUse(note) ? kDone : kFailed;
    return usage();
}

int Config(QStringList& args) {
    QString current;
    const bool setCurrent = CliArgs::TakeOption(args, "--current", current);
    QList<QPair<QString, QString>> values;
    QString v;
    // --set may repeat; each value is split at its first '=', and an entry without '=' is a usage
    // error.
    while (CliArgs::TakeOption(args, "--set", v)) {
        const QString key = v.section('=', 0, 0);
        // Passwords never travel as arguments (other users see them in the process list).
        if (!v.contains('=') || CPwdMachineConfig::IsSecretKey(key))
            return usage();
        values << qMakePair(key, v.section('=', 1));
    }
    // Any word left after --current and --set are removed is a usage error.
    if (!args.isEmpty())
        return usage();
    // Standard input is read only when it is not a terminal. Blank lines are skipped, keys are
    // trimmed but values are not, and these pairs are applied after the --set pairs.
    if (!isatty(STDIN_FILENO))
        for (const QString& line : CliStdin::Lines()) {
            const QString key = line.section('=', 0, 0).trimmed();
            if (!line.trimmed().isEmpty())
                values << qMakePair(key, line.section('=', 1));
        }
    CPwdMachineSettings settings;
    CPwdMachineConfig config(settings);
    QString error;
    // The stored configuration is loaded before any change; a value that Set rejects gives a usage
    // exit code, and nothing is saved.
    if (!config.Load(&error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return kFailed;
    }
    for (const auto& [key, value] : values)
        if (!config.Set(key, value, &error)) {
            Prompt().Message(error);
            return kUsage;
        }
    // An invalid --current type is rejected after the values are applied but before anything is
    // saved.
    if (setCurrent && !CPwdMachine::IsValidType(current)) {
        Prompt().Message(QStringLiteral("密码器类型配置出错。"));
        return kUsage;
    }
    // The refusal check and the save run only when values were given, so --current alone never
    // rewrites the configuration.
    if (!values.isEmpty()) {
        const QString refusal = config.Refusal();
        if (!refusal.isEmpty()) {
            Prompt().Message(refusal);
            return kRefused;
        }
        if (!config.Save(&error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
            return kFailed;
        }
    }
    CPwdMachine machines;
    // The current type is changed only after the configuration has been saved.
    if (setCurrent && machines.SetCurrentType(current) != 0) {
        Prompt().Message(machines.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return kFailed;
    }
    // With neither --set, --current nor standard-input pairs, the command only shows CurrType
    // followed by each pair from Shown().
    if (values.isEmpty() && !setCurrent) {
        Out(QStringLiteral("CurrType=%1").arg(machines.CurrentType()));
        for (const auto& [key, value] : config.Shown())
            Out(key + '=' + value);
    }
    return kDone;
}

// PORT 0: the port of the user's settings.
int Test(QStringList& args, int port = 0) {
    QString type;
    // Without --type the current type is tested; the type is upper-cased, so "jr" selects JR.
    if (!CliArgs::TakeOption(args, "--type", type))
        type = CPwdMachine().CurrentType();
    if (!args.isEmpty())
        return usage();
    type = type.toUpper();
    QString error, shown;
    bool ok = false;
    if (type == QLatin1String("JR")) {
        CJRPwdMachine jr;
        ok = jr.TestConnection(shown, port);
        error = jr.LastError();
        // Only JR reports text about the device, shown after a "device: " prefix; the other types
        // print "ok" on success.
        shown = QStringLiteral("device: ") + shown;
    } else if (type == QLatin1String("ZSX")) {
        CZsxPwdMachine zsx;
        ok = zsx.TestConnection(port);
        error = zsx.LastError();
    } else if (type == QLatin1String("HX")) {
        CHxPwdMachine hx;
        ok = hx.TestConnection(port);
        error = hx.LastError();
    } else {
        // An empty or unknown type is refused rather than reported as a failure.
        Prompt().Message(QStringLiteral("没有配置密码器。"));
        return kRefused;
    }
    if (!ok) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return kFailed;
    }
    Out(shown.isEmpty() ? QStringLiteral("ok") : shown);
    return kDone;
}

int Compute(QStringList& args) {
    QString acct, date, number, amount, kind;
    // All five options are required, and any leftover word is a usage error.
    if (!CliArgs::TakeOption(args, "--payer-account", acct) || !CliArgs::TakeOption(args, "--date", date) ||
        !CliArgs::TakeOption(args, "--number", number) || !CliArgs::TakeOption(args, "--amount", amount) ||
        !CliArgs::TakeOption(args, "--kind", kind) || !args.isEmpty())
        return usage();
    bool amountOk = false;
    const double money = amount.toDouble(&amountOk);
    const QDate day = QDate::fromString(date, Qt::ISODate);
    // The amount must parse as a number, the date must be ISO (YYYY-MM-DD) and the kind must be 1,
    // 4 or 5.
    if (!amountOk || !day.isValid() || (kind != "1" && kind != "4" && kind != "5"))
        return usage();
    CPwdMachine machines;
    // An ID of zero or below means no machine is configured, which is a refusal.
    if (machines.CurrentId() <= 0) {
        Prompt().Message(QStringLiteral("没有配置密码器。"));
        return kRefused;
    }
    CPwdMachineService service;
    const QString password =
        service.ComputeWith(machines.CurrentType(), -1, acct, day, number, money, kind.toInt());
    // An empty password is treated as failure, with the service's last error shown.
    if (password.isEmpty()) {
        Prompt().Message(service.LastError(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return kFailed;
    }
    Out(password);
    return kDone;
}

} // namespace

int RunDeviceCommand(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("list"))
        return args.isEmpty() ? List() : usage();
    if (command == QLatin1String("simulate"))
        return RunDeviceSimulate(args);
    QString port;
    // A port of this workstation tried without an account set: no user settings are read.
    if (command == QLatin1String("test") && CliArgs::TakeOption(args, "--port", port)) {
        bool ok = false;
        const int n = port.toInt(&ok);
        // The port must be a positive integer and --type must also be present; Test receives the
        // words with --port already removed.
        return ok && n > 0 && args.contains(QStringLiteral("--type")) ? Test(args, n) : usage();
    }
    // Unknown commands are rejected before any prompt is swapped or session opened.
    if (command != "notes" && command != "config" && command != "test" && command != "compute")
        return usage();
    IPrompt& console = Prompt();
    CRegisterCliPrompt prompt(console, {}, false);
    SetPrompt(&prompt);
    int code = kFailed;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        if (!session.Open(args, badUsage))
            code = badUsage ? usage() : kFailed;
        else if (command == QLatin1String("notes"))
            code = Notes(args);
        else if (command == QLatin1String("config"))
            code = Config(args);
        else if (command == QLatin1String("test"))
            code = Test(args);
        else
            code = Compute(args);
    }
    SetPrompt(&console);
    return code;
}
