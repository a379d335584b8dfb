/*
 * Runs the device simulator from the command line. Options come out of the argument list first,
 * and each signer's password is read from a "key=PWD" line of standard input. Then the simulator
 * opens its pseudo-terminal, prints the port path and serves until a signal sets the stop flag or
 * the exchange limit is reached. Any bad or leftover option shows the usage text instead. The
 * optional link to the port is made after opening and removed once serving ends.
 */
#include "cli/CliArgs.h"
#include "cli/CliStdin.h"
#include "cli/DeviceCommands.h"
#include "platform/Prompt.h"
#include "pwdmachine/PwdMachineSimulator.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {
// Written by the signal handler and polled by Serve; atomic so the serving loop sees the handler's
// write.
std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

constexpr int kDone = 0, kFailed = 1;

// "--signatory N" with its password from a "signatory=PWD" line of standard input.
bool TakeSigner(QStringList& args, const char* option, const char* key, CPwdMachineSimulator::Role role,
                CPwdMachineSimulator& sim, bool& bad) {
    QString number;
    // An absent option returns false without touching BAD, so a missing signer is not an error.
    if (!CliArgs::TakeOption(args, option, number))
        return false;
    bool ok = false;
    const int n = number.toInt(&ok);
    QString password;
    // The last matching line wins, and section('=', 1) keeps everything after the first '=', so
    // "signatory=a=b" gives the password "a=b".
    for (const QString& line : CliStdin::Lines())
        if (line.section('=', 0, 0).trimmed() == QLatin1String(key))
            password = line.section('=', 1);
    // For example, "--signatory 3" with "signatory=abc" sets number 3 and password "abc", while
    // "--signatory 17", a non-number or no stdin line marks the arguments bad.
    if (!ok || n < 1 || n > 16 || password.isEmpty()) {
        bad = true;
        return false;
    }
    sim.SetSigner(role, n, password);
    return true;
}
} // namespace

int RunDeviceSimulate(QStringList args) {
    CPwdMachineSimulator sim;
    bool bad = false;
    // All three run even after a failure, so every bad value is collected before the single usage
    // check.
    TakeSigner(args, "--signatory", "signatory", CPwdMachineSimulator::Role::Signatory, sim, bad);
    TakeSigner(args, "--auditor", "auditor", CPwdMachineSimulator::Role::Assessor, sim, bad);
    TakeSigner(args, "--authoriser", "authoriser", CPwdMachineSimulator::Role::Accredit, sim, bad);
    QString link, number, faultText, exchanges;
    CliArgs::TakeOption(args, "--link", link);
    if (CliArgs::TakeOption(args, "--device-number", number)) {
        bool ok = false;
        // Parsed as hexadecimal, so "1A" sets device number 26.
        sim.SetDeviceNumber(number.toUInt(&ok, 16));
        bad |= !ok;
    }
    CPwdMachineSimulator::FaultStruct fault;
    if (CliArgs::TakeOption(args, "--fault", faultText))
        bad |= !CPwdMachineSimulator::ParseFault(faultText, fault);
    sim.SetFault(fault);
    // Stays 0 when --exchanges is absent; a given value below 1 is a usage error.
    int maxExchanges = 0;
    if (CliArgs::TakeOption(args, "--exchanges", exchanges)) {
        bool ok = false;
        maxExchanges = exchanges.toInt(&ok);
        bad |= !ok || maxExchanges < 1;
    }
    const bool trace = CliArgs::TakeFlag(args, "--trace");
    if (bad || !args.isEmpty())
        return RunDeviceCommand({}); // the usage text
    QString error;
    if (!sim.Open(&error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return kFailed;
    }
    // Linked only after Open, when PortPath names the real terminal; a failed link leaves nothing
    // to remove.
    if (!link.isEmpty() && !QFile::link(sim.PortPath(), link)) {
        Prompt().Message(QStringLiteral("无法创建链接 %1").arg(link), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return kFailed;
    }
    if (trace)
        sim.SetTrace([](const QString& line) {
            std::fputs((line + '\n').toUtf8().constData(), stdout);
            std::fflush(stdout);
        });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Printed before serving so a caller reading stdout learns where to connect.
    std::printf("port: %s\n", sim.PortPath().toUtf8().constData());
    std::fflush(stdout);
    sim.Serve(g_stop, maxExchanges);
    // The last answer is still on its way to the reader; the line hangs up when the simulator goes.
    if (!g_stop)
        QThread::msleep(300);
    // Removed on every return after Serve, whether it ended by signal or by the exchange limit.
    if (!link.isEmpty())
        QFile::remove(link);
    return kDone;
}
