/*
 * Computes a payment password through the HX maker's shared library. Each call loads the library
 * and resolves the functions of kFunctions, and f is indexed in that order: 0 opens the port, 1
 * checks the account password, 2 computes, 3 gives the error text, 4 and 5 end communication and
 * close the port. The account's device password comes from the numbered settings slots. Once the
 * port has been asked to open, both closing calls run whether it opened or not.
 */
#include "pwdmachine/HxPwdMachine.h"

#include "platform/SharedLibrary.h"

// The library's C interface: texts are UTF-8, results 0 on success; the password comes back in the caller's
// buffer, NUL-terminated.
extern "C" {
using SetComPortFn = int (*)(int);
using VerifyPasswordOnlineFn = int (*)(const char* account, const char* password);
using OnLineCalPayCodeFn = int (*)(const char* account, const char* date, const char* number,
                                   const char* amount, int kind, char* payCode, int payCodeSize);
using GetErrorMessageFn = const char* (*)();
using VoidFn = int (*)();
}

namespace {
const QList<const char*> kFunctions{"SetComPort",      "VerifyPasswordOnline", "OnLineCalPayCode",
                                    "GetErrorMessage", "EndCommunication",     "CloseComPort"};
const QString kNoAccount = QStringLiteral(
    "1.此账号在账号信息中还未设置\n2.密码设置可能为空(包括空格)\n 请到系统设置-->密码器设置 中进行更改!");
} // namespace

CHxPwdMachine::CHxPwdMachine(CAdoConnection* connection, int userId, const QString& folder)
    : CLibraryPwdMachine(kLibrary, connection, userId, folder) {}

bool CHxPwdMachine::AccountPassword(const QString& account, QString& password) {
    // Slots are tried from 1 to kSlots, and a blank account never matches. The first slot holding
    // the trimmed account decides the result: a readable non-blank password returns true, a blank
    // one falls through to kNoAccount, and an unreadable one reports the settings' error.
    for (int n = 1; n <= kSlots; ++n) {
        if (ReadSetting(QStringLiteral("HXAccount%1").arg(n)).trimmed() != account.trimmed() ||
            account.trimmed().isEmpty())
            continue;
        if (!Settings().ReadSecret(QStringLiteral("HXAccount%1Pwd").arg(n), password)) {
            SetLastError(Settings().ErrorText());
            return false;
        }
        if (password.trimmed().isEmpty())
            break;
        return true;
    }
    SetLastError(kNoAccount);
    return false;
}

QString CHxPwdMachine::ComputePassword(const QString& account, const QDate& date, const QString& number,
                                       double amount, int noteKind) {
    if (CheckInput(account, number, amount) != 0)
        return QString();
    CSharedLibrary library(LibraryPath());
    QList<void*> f;
    if (!Resolve(library, kFunctions, f))
        return QString();
    QString pwd;
    // The slot is looked up only after the library has resolved, so a missing library is reported
    // before a missing slot.
    if (!AccountPassword(account, pwd))
        return QString();
    const auto error = reinterpret_cast<GetErrorMessageFn>(f[3]);
    QString result;
    if (reinterpret_cast<SetComPortFn>(f[0])(ReadIntSetting("HXPM_ComNum")) != 0) {
        SetLastError(Copy(error()));
    } else {
        const QByteArray acct = account.trimmed().toUtf8();
        const QByteArray p = pwd.toUtf8();
        const QByteArray day = date.toString(QStringLiteral("yyyyMMdd")).toUtf8();
        const QByteArray num = number.toUtf8();
        const QByteArray money = AmountText(amount).toUtf8();
        // The library writes into this zeroed 64-byte buffer; qstrnlen stops at 64 even when no
        // NUL was written.
        char code[64] = {};
        // Short-circuit: the pay code is computed only after the online password check has
        // returned 0.
        if (reinterpret_cast<VerifyPasswordOnlineFn>(f[1])(acct.constData(), p.constData()) != 0 ||
            reinterpret_cast<OnLineCalPayCodeFn>(f[2])(acct.constData(), day.constData(), num.constData(),
                                                       money.constData(), noteKind, code,
                                                       int(sizeof code)) != 0)
            SetLastError(Copy(error()));
        else
            result = QString::fromUtf8(code, int(qstrnlen(code, sizeof code)));
    }
    reinterpret_cast<VoidFn>(f[4])();
    reinterpret_cast<VoidFn>(f[5])();
    // A success that left an empty code still gets a reason: the library's error text, read after
    // the port was closed.
    if (result.isEmpty() && LastError().isEmpty())
        SetLastError(Copy(error()));
    return result;
}

bool CHxPwdMachine::TestConnection(int port) {
    // Zero or a negative port means the user's HXPM_ComNum setting.
    if (port <= 0)
        port = ReadIntSetting("HXPM_ComNum");
    CSharedLibrary library(LibraryPath());
    QList<void*> f;
    if (!Resolve(library, kFunctions, f))
        return false;
    const bool ok = reinterpret_cast<SetComPortFn>(f[0])(port) == 0;
    if (!ok)
        SetLastError(Copy(reinterpret_cast<GetErrorMessageFn>(f[3])()));
    reinterpret_cast<VoidFn>(f[4])();
    reinterpret_cast<VoidFn>(f[5])();
    return ok;
}
