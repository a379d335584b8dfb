#pragma once

#include "pwdmachine/LibraryPwdMachine.h"

#include <QDate>

// The ZSX device, through its maker's library "libzfmmonline.so". Its port number is kept under
// "HXPM_ComNum", as the HX device's is.
class CZsxPwdMachine : public CLibraryPwdMachine {
public:
    static constexpr const char* kLibrary = "libzfmmonline.so";
    explicit CZsxPwdMachine(CAdoConnection* connection = nullptr, int userId = -1,
                            const QString& folder = {});

    QString ComputePassword(const QString& account, const QDate& date, const QString& number, double amount,
                            int noteKind);
    // Selects the port and asks whether the device answers.
    bool TestConnection(int port = 0); // 0: the user's setting
};
