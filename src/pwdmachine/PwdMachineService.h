#pragma once

#include "print/NotePrintSeams.h"

#include <QDate>
#include <QString>

class CAdoConnection;

// The payment-password devices as the printing window uses them: whether a device is in use, each note's
// choice, and the password from the current device's driver.
class CPwdMachineService : public INotePayPwDevice {
public:
    // CONNECTION defaults to the account set's at each call.
    explicit CPwdMachineService(CAdoConnection* connection = nullptr) : m_conn(connection) {}

    bool Configured() override;
    QString NoteStatus(const QString& noteId) override;
    bool SetNoteStatus(const QString& noteId, const QString& status) override;
    QString Compute(const QString& payerAcct, const QDate& date, const QString& number, double amount,
                    int noteKind) override;
    QString LastError() override { return m_lastError; }

    // The password from the device of TYPE for USERID (< 0: the current user).
    QString ComputeWith(const QString& type, int userId, const QString& payerAcct, const QDate& date,
                        const QString& number, double amount, int noteKind);

private:
    CAdoConnection* m_conn;
    QString m_lastError;
};
