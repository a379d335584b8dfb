/*
 * Common base of the device drivers. It holds the user's settings store, checks the inputs every
 * computation shares, and turns amounts into fen (hundredths) text. Drivers call CheckInput first,
 * and it also clears the last error; the setting helpers only forward to m_settings.
 */
#include "pwdmachine/PwdMachineBaseClass.h"

#include "billform/Decimal.h"

#include <QLocale>
#include <cmath>

CPwdMachineBaseClass::CPwdMachineBaseClass(CAdoConnection* connection, int userId)
    : m_settings(connection, userId) {}

CPwdMachineBaseClass::~CPwdMachineBaseClass() = default;

int CPwdMachineBaseClass::CheckInput(const QString& account, const QString& number, double amount) {
    SetLastError(QString()); // each computation starts afresh
    if (account.size() > 32) {
        SetLastError(QStringLiteral("密码器最多支持32位的账号，当前的账号已经超过了32位。"));
        return -1;
    }
    if (number.size() > 8) {
        SetLastError(QStringLiteral("密码器最多支持8位支票号码/票据号码，当前已经超过了8位。"));
        return -1;
    }
    const QString fen = FenOf(amount);
    // Zero is judged in fen, so an amount that rounds to 0.00 is zero too.
    if (fen.isEmpty() || fen == QLatin1String("0")) {
        SetLastError(QStringLiteral("金额不能位0 。"));
        return -1;
    }
    // FenOf works on the absolute value, so the sign must be checked here; a negative amount that
    // rounds to zero already got the zero message.
    if (amount < 0) {
        SetLastError(QStringLiteral("金额必需大于0"));
        return -1;
    }
    // More than 15 digits of fen is refused, one fewer than the 16-digit field of TransactionData.
    if (fen.size() > 15) {
        SetLastError(QStringLiteral("密码器最多支持15位数的金额，当前的金额已经超过了15位。%1")
                         .arg(AmountText(amount)));
        return -1;
    }
    return 0;
}

// Digits past two decimals are cut off, not rounded: "12.345" gives "1234", "12.5" gives "1250"
// and "12" gives "1200".
QString CPwdMachineBaseClass::AmountToFen(const QString& amountText) {
    const QString text = amountText.trimmed();
    const int point = text.indexOf('.');
    if (point < 0)
        return text + QStringLiteral("00");
    QString frac = text.mid(point + 1).left(2);
    while (frac.size() < 2)
        frac += '0';
    return text.left(point) + frac;
}

QString CPwdMachineBaseClass::FenOf(double amount) {
    // The double's shortest decimal text is rounded half-up to two places before conversion, so
    // 0.005 becomes 0.01 and gives "1". Leading zeros are then stripped, keeping a single "0" for
    // zero.
    const std::optional<CDecimal> shortest =
        CDecimal::Parse(QString::number(std::fabs(amount), 'f', QLocale::FloatingPointShortest));
    if (!shortest)
        return QString();
    QString fen = AmountToFen(shortest->Rounded(2, CDecimal::HalfUp).ToString());
    while (fen.size() > 1 && fen.startsWith('0'))
        fen.remove(0, 1);
    return fen;
}

QString CPwdMachineBaseClass::AmountText(double amount) {
    // Formats the double directly with two decimals, for messages and the HX library, without the
    // decimal rounding FenOf applies.
    return QString::asprintf("%.2f", amount);
}

bool CPwdMachineBaseClass::SaveSetting(const QString& name, const QString& value, const QString& caption) {
    return m_settings.Save(name, value, caption);
}

bool CPwdMachineBaseClass::SaveIntSetting(const QString& name, int value, const QString& caption) {
    return m_settings.SaveInt(name, value, caption);
}

bool CPwdMachineBaseClass::SaveBoolSetting(const QString& name, bool value, const QString& caption) {
    return m_settings.SaveBool(name, value, caption);
}

QString CPwdMachineBaseClass::ReadSetting(const QString& name) {
    return m_settings.Read(name);
}

int CPwdMachineBaseClass::ReadIntSetting(const QString& name) {
    return m_settings.ReadInt(name);
}

bool CPwdMachineBaseClass::ReadBoolSetting(const QString& name) {
    return m_settings.ReadBool(name);
}
