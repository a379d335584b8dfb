/*
 * Answers the printing window's device questions. Configured and Compute ask CPwdMachine for the
 * current device, and note choices go through CSetNoteUsePwdMach on the service's connection.
 * ComputeWith builds the matching driver for one call and copies its last error.
 */
#include "pwdmachine/PwdMachineService.h"

#include "pwdmachine/HxPwdMachine.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachine.h"
#include "pwdmachine/SetNoteUsePwdMach.h"
#include "pwdmachine/ZsxPwdMachine.h"

bool CPwdMachineService::Configured() {
    // A current id above zero counts as configured.
    return CPwdMachine().CurrentId() > 0;
}

QString CPwdMachineService::NoteStatus(const QString& noteId) {
    return CSetNoteUsePwdMach(m_conn).Status(noteId);
}

bool CPwdMachineService::SetNoteStatus(const QString& noteId, const QString& status) {
    CSetNoteUsePwdMach notes(m_conn);
    // Only the exact text "1" marks the note as using the device. Any other status, empty
    // included, clears it.
    return status == QLatin1String("1") ? notes.SetUse(noteId) : notes.SetNoUse(noteId);
}

QString CPwdMachineService::Compute(const QString& payerAcct, const QDate& date, const QString& number,
                                    double amount, int noteKind) {
    CPwdMachine machines;
    if (machines.CurrentId() <= 0) {
        m_lastError = QStringLiteral("没有配置密码器。");
        return QString();
    }
    // Passes -1 for the current user. The no-device check above already set m_lastError and
    // returned an empty password.
    return ComputeWith(machines.CurrentType(), -1, payerAcct, date, number, amount, noteKind);
}

QString CPwdMachineService::ComputeWith(const QString& type, int userId, const QString& payerAcct,
                                        const QDate& date, const QString& number, double amount,
                                        int noteKind) {
    QString password;
    // Types match case-insensitively ("jr" selects JR). Each driver lives only for this call, and
    // its LastError is copied whether empty or not, so m_lastError reflects the last attempt. An
    // unknown type yields an empty password.
    const QString t = type.toUpper();
    if (t == QLatin1String("JR")) {
        CJRPwdMachine jr(m_conn, userId);
        password = jr.ComputePassword(payerAcct, date, number, amount, noteKind);
        m_lastError = jr.LastError();
    } else if (t == QLatin1String("ZSX")) {
        CZsxPwdMachine zsx(m_conn, userId);
        password = zsx.ComputePassword(payerAcct, date, number, amount, noteKind);
        m_lastError = zsx.LastError();
    } else if (t == QLatin1String("HX")) {
        CHxPwdMachine hx(m_conn, userId);
        password = hx.ComputePassword(payerAcct, date, number, amount, noteKind);
        m_lastError = hx.LastError();
    } else {
        m_lastError = QStringLiteral("没有配置密码器。");
    }
    return password;
}
