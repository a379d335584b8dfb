#pragma once

#include "pwdmachine/PwdMachineBaseClass.h"

#include <QByteArray>
#include <QDate>
#include <QString>

struct JRSignersStruct;

// The JR device, driven over its serial line by the CI calculation driver: read the device number, verify the
// signers, compute.
class CJRPwdMachine : public CPwdMachineBaseClass {
public:
    explicit CJRPwdMachine(CAdoConnection* connection = nullptr, int userId = -1);

    // The password (20 hexadecimal characters); empty on failure with the reason in LastError.
    QString ComputePassword(const QString& account, const QDate& date, const QString& number, double amount,
                            int noteKind);
    // Reads the device number (8 hexadecimal characters) on PORT (0: the user's setting); false with the
    // reason in LastError.
    bool TestConnection(QString& deviceNumber, int port = 0);

    // The 48 data bytes of '8'; empty (reason in ERROR) when the account or number holds a non-digit or the
    // date is not valid. Blanks in account and number are dropped.
    static QByteArray TransactionData(const QString& account, const QDate& date, const QString& number,
                                      double amount, int noteKind, QString* error = nullptr);
    // The data of 'e' (56 bytes) and 'd' (15 bytes), bound to the device that answered '1'.
    static QByteArray VerifyData(const QByteArray& deviceId, const QByteArray& block);
    static QByteArray CardData(const QByteArray& deviceId, int accreditNum, const QString& cardPwd);

private:
    int ReadDevice(class CCiDriver& driver, QByteArray& deviceId);
    int Verify(CCiDriver& driver, const JRSignersStruct& signers, const QByteArray& deviceId);
    bool Fail(int code);
    QString PortPath(int port = 0);
};
