/*
 * Computes a note's payment password through the ZSX device's shared library, and tests whether
 * the device answers. Each call loads the library anew and resolves the entry points of kFunctions
 * into a list by position. It then selects the serial port and checks communication.
 * ComputePassword goes on to pass the note's fields as UTF-8 texts to CalcZfmm and reads the
 * result from GetVaryCode. Whenever the library reports a failure, GetErrMsg's text is stored
 * through SetLastError and the call returns an empty string or false.
 */
#include "pwdmachine/ZsxPwdMachine.h"

#include "platform/SharedLibrary.h"

// The library's C interface: texts are UTF-8, results 0 on success.
extern "C" {
using SetCommPortFn = int (*)(short);
using CheckCommStatusFn = int (*)();
using CalcZfmmFn = int (*)(const char*, const char*, const char*, const char*, const char*);
using TextFn = const char* (*)();
}

namespace {
// The casts below index this list as f[0] to f[4], so changing the order or inserting an entry
// means changing every index.
const QList<const char*> kFunctions{"SetCommPort", "CheckCommStatus", "CalcZfmm", "GetVaryCode", "GetErrMsg"};
}

CZsxPwdMachine::CZsxPwdMachine(CAdoConnection* connection, int userId, const QString& folder)
    : CLibraryPwdMachine(kLibrary, connection, userId, folder) {}

QString CZsxPwdMachine::ComputePassword(const QString& account, const QDate& date, const QString& number,
                                        double amount, int noteKind) {
    // A nonzero check result ends the call before the library is loaded.
    if (CheckInput(account, number, amount) != 0)
        return QString();
    const short port = short(ReadIntSetting("HXPM_ComNum"));
    CSharedLibrary library(LibraryPath());
    QList<void*> f;
    if (!Resolve(library, kFunctions, f))
        return QString();
    // SetCommPort's result is ignored; a wrong port shows up only as CheckCommStatus failing on
    // the next line.
    reinterpret_cast<SetCommPortFn>(f[0])(port);
    if (reinterpret_cast<CheckCommStatusFn>(f[1])() != 0) {
        SetLastError(Copy(reinterpret_cast<TextFn>(f[4])()));
        return QString();
    }
    const QByteArray acct = account.toUtf8();
    // The note kind goes as decimal digits, for example 3 becomes "3".
    const QByteArray kind = QByteArray::number(noteKind);
    const QByteArray num = number.toUtf8();
    // The date goes as eight digits, year then month then day.
    const QByteArray day = date.toString(QStringLiteral("yyyyMMdd")).toUtf8();
    // The amount goes as text from FenOf, left-padded with zeros to 15 characters; for example
    // "12345" becomes "000000000012345". Longer text is not cut.
    const QByteArray fen = FenOf(amount).rightJustified(15, '0').toUtf8();
    if (reinterpret_cast<CalcZfmmFn>(f[2])(acct.constData(), kind.constData(), num.constData(),
                                           day.constData(), fen.constData()) != 0) {
        SetLastError(Copy(reinterpret_cast<TextFn>(f[4])()));
        return QString();
    }
    // The library's text is copied straight away. An empty password counts as a failure: its
    // message is fetched and the empty string is returned.
    const QString password = Copy(reinterpret_cast<TextFn>(f[3])());
    if (password.isEmpty())
        SetLastError(Copy(reinterpret_cast<TextFn>(f[4])()));
    return password;
}

bool CZsxPwdMachine::TestConnection(int port) {
    // Zero or a negative port means the port saved in the user's settings.
    if (port <= 0)
        port = ReadIntSetting("HXPM_ComNum");
    CSharedLibrary library(LibraryPath());
    QList<void*> f;
    if (!Resolve(library, kFunctions, f))
        return false;
    reinterpret_cast<SetCommPortFn>(f[0])(short(port));
    if (reinterpret_cast<CheckCommStatusFn>(f[1])() == 0)
        return true;
    SetLastError(Copy(reinterpret_cast<TextFn>(f[4])()));
    return false;
}
