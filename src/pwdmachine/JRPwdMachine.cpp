/*
 * Drives the JR device over a serial port through CCiDriver exchanges and builds the binary data
 * each command carries. ComputePassword checks the inputs, builds the transaction data and loads
 * the signers. It then sends '1' for the device id, 'e' and sometimes 'd' to verify the signers
 * against that id, and '8' to compute, stopping at the first nonzero code. Fail turns codes into
 * text through CCiErrorTable.
 */
#include "pwdmachine/JRPwdMachine.h"

#include "platform/SerialPortPaths.h"
#include "pwdmachine/CiDriver.h"
#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/CiMessage.h"
#include "pwdmachine/JRSigners.h"

namespace {
// Device number (4 bytes) and chip id (1 byte).
constexpr int kDeviceIdBytes = 5;
// The '8' answer must carry at least this many bytes; they become the 20 hex characters returned.
constexpr int kPasswordBytes = 10;

// An empty string passes, and padding later turns it into all zeros.
bool Digits(const QString& s) {
    for (QChar c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString WithoutBlanks(QString s) {
    s.remove(' ');
    return s;
}
} // namespace

CJRPwdMachine::CJRPwdMachine(CAdoConnection* connection, int userId)
    : CPwdMachineBaseClass(connection, userId) {}

QByteArray CJRPwdMachine::TransactionData(const QString& account, const QDate& date, const QString& number,
                                          double amount, int noteKind, QString* error) {
    const QString acct = WithoutBlanks(account);
    const QString num = WithoutBlanks(number);
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!Digits(acct) || acct.size() > 32)
        return refuse(QStringLiteral("密码器只接受数字组成的付款人账号：%1").arg(account));
    if (!Digits(num) || num.size() > 8)
        return refuse(QStringLiteral("密码器只接受数字组成的票据编号：%1").arg(number));
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return refuse(QStringLiteral("出票日期无效，密码器无法计算支付密码。"));
    if (noteKind < 0 || noteKind > 9)
        return refuse(QStringLiteral("票据种类无效，密码器无法计算支付密码。"));
    const QString fen = FenOf(amount);
    if (fen.isEmpty() || fen.size() > 16)
        return refuse(QStringLiteral("金额无效，密码器无法计算支付密码。"));
    // Layout of the 48 bytes: 16 bytes of packed account, one ASCII kind digit, 4 bytes of number,
    // 4 of date, 8 of fen, then 15 zero bytes. For example, number "1234" pads to "00001234" and
    // packs to 00 00 12 34.
    QByteArray data = CCiMessage::PackDigits(CCiMessage::PadLeft(acct, 32));
    data.append(char('0' + noteKind));
    data.append(CCiMessage::PackDigits(CCiMessage::PadLeft(num, 8)));
    data.append(CCiMessage::PackDigits(date.toString(QStringLiteral("yyyyMMdd"))));
    data.append(CCiMessage::PackDigits(CCiMessage::PadLeft(fen, 16)));
    data.append(QByteArray(15, '\0'));
    return data;
}

QByteArray CJRPwdMachine::VerifyData(const QByteArray& deviceId, const QByteArray& block) {
    QByteArray data = deviceId.left(kDeviceIdBytes) + block;
    // The 5 device-id bytes plus the 30-byte block make 35, and zeros fill the rest up to 56.
    data.append(QByteArray(56 - data.size(), '\0'));
    return data;
}

QByteArray CJRPwdMachine::CardData(const QByteArray& deviceId, int accreditNum, const QString& cardPwd) {
    // Layout: 4-byte device number, the authoriser number minus 1 as a raw byte (3 gives 0x02), up
    // to 8 password characters, then zeros up to 15 bytes.
    QByteArray data = deviceId.left(4);
    data.append(char(accreditNum - 1));
    data.append(cardPwd.toLatin1().left(8));
    data.append(QByteArray(15 - data.size(), '\0'));
    return data;
}

QString CJRPwdMachine::PortPath(int port) {
    return CSerialPortPaths::PathOf(port > 0 ? port : ReadIntSetting("JRPM_ComNum"));
}

bool CJRPwdMachine::Fail(int code) {
    SetLastError(CCiErrorTable::Message(code));
    return false;
}

int CJRPwdMachine::ReadDevice(CCiDriver& driver, QByteArray& deviceId) {
    const int rc = driver.Exchange('1', QByteArray(), deviceId);
    // Transport errors keep their own code; a refusal by the device is "cannot read the device number".
    if (rc >= CiError::PortSettings)
        return rc;
    if (rc != 0)
        return CiError::DeviceNumber;
    // Fewer than 5 bytes means the answer lacks the chip id, and this is reported as a different
    // model.
    if (deviceId.size() < kDeviceIdBytes)
        return CiError::WrongModel;
    return 0;
}

int CJRPwdMachine::Verify(CCiDriver& driver, const JRSignersStruct& signers, const QByteArray& deviceId) {
    QByteArray answer;
    const bool card = signers.CardVariant();
    // With a card, the authoriser is left out of the 'e' block and proven by 'd' instead;
    // otherwise 'e' alone carries every signer.
    int rc = driver.Exchange('e', VerifyData(deviceId, signers.Block(!card)), answer);
    if (rc == 0 && card)
        rc = driver.Exchange('d', CardData(deviceId, signers.accreditNum, signers.accreditPwd), answer);
    return rc;
}

QString CJRPwdMachine::ComputePassword(const QString& account, const QDate& date, const QString& number,
                                       double amount, int noteKind) {
    if (CheckInput(account, number, amount) != 0)
        return QString();
    QString why;
    const QByteArray transaction = TransactionData(account, date, number, amount, noteKind, &why);
    if (transaction.isEmpty()) {
        SetLastError(why);
        return QString();
    }
    JRSignersStruct signers;
    if (!signers.Load(Settings(), &why)) {
        SetLastError(why);
        return QString();
    }
    // An empty block means the signers are disabled, incomplete or hold a non-printable password
    // character.
    if (signers.Block().isEmpty()) {
        Fail(CiError::BadParameters);
        return QString();
    }
    // A driver is opened for each call, on the port named by JRPM_ComNum.
    CCiDriver driver(PortPath());
    QByteArray deviceId, answer;
    int rc = ReadDevice(driver, deviceId);
    if (rc == 0)
        rc = Verify(driver, signers, deviceId);
    if (rc == 0)
        rc = driver.Exchange('8', transaction, answer);
    if (rc == 0 && answer.size() < kPasswordBytes)
        rc = CiError::BadFrame;
    if (rc != 0) {
        Fail(rc);
        return QString();
    }
    return QString::fromLatin1(CCiMessage::ToHex(answer.left(kPasswordBytes)));
}

bool CJRPwdMachine::TestConnection(QString& deviceNumber, int port) {
    CCiDriver driver(PortPath(port));
    QByteArray deviceId;
    const int rc = ReadDevice(driver, deviceId);
    if (rc != 0)
        return Fail(rc);
    // Only the 4 device-number bytes are shown, giving 8 hex characters; the chip id byte is left
    // out.
    deviceNumber = QString::fromLatin1(CCiMessage::ToHex(deviceId.left(4)));
    return true;
}
