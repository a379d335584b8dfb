#pragma once

#include "pwdmachine/LibraryPwdMachine.h"

#include <QDate>

// The HX device, through its maker's library "libszmdll.so". The user's settings hold the port and a number
// of account slots ("HXAccount%d", "HXAccount%dPwd"); the device is only reached for an account that has a
// slot with a password.
class CHxPwdMachine : public CLibraryPwdMachine {
public:
    static constexpr const char* kLibrary = "libszmdll.so";
    static constexpr int kSlots = 20; // as many as the settings grid offers
    explicit CHxPwdMachine(CAdoConnection* connection = nullptr, int userId = -1, const QString& folder = {});

    QString ComputePassword(const QString& account, const QDate& date, const QString& number, double amount,
                            int noteKind);
    // Opens the port and releases it again.
    bool TestConnection(int port = 0); // 0: the user's setting
    // The slot's password of ACCOUNT; false when there is no slot, or it cannot be read (LastError says).
    bool AccountPassword(const QString& account, QString& password);
};
