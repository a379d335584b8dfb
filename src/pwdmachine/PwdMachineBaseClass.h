#pragma once

#include "pwdmachine/PwdMachineSettings.h"

#include <QString>

class CAdoConnection;

// What every device driver shares: the input check, the amount in fen, the last error and the user's
// settings.
class CPwdMachineBaseClass {
public:
    explicit CPwdMachineBaseClass(CAdoConnection* connection = nullptr, int userId = -1);
    virtual ~CPwdMachineBaseClass();

    // 0, or -1 with the reason in LastError.
    int CheckInput(const QString& account, const QString& number, double amount);
    // The digits before the point followed by exactly two after it, from an amount text with at most two
    // decimals ("1234.5" → "123450", "7" → "700").
    static QString AmountToFen(const QString& amountText);
    // The amount rounded half up to fen from its shortest decimal text (1.005 → "101"), as AmountToFen gives
    // it.
    static QString FenOf(double amount);
    // The amount with two decimals, as the device libraries and messages take it.
    static QString AmountText(double amount);
    QString LastError() const { return m_lastError; }

    bool SaveSetting(const QString& name, const QString& value, const QString& caption);
    bool SaveIntSetting(const QString& name, int value, const QString& caption);
    bool SaveBoolSetting(const QString& name, bool value, const QString& caption);
    QString ReadSetting(const QString& name);
    int ReadIntSetting(const QString& name);
    bool ReadBoolSetting(const QString& name);
    CPwdMachineSettings& Settings() { return m_settings; }

protected:
    void SetLastError(const QString& text) { m_lastError = text; }

private:
    CPwdMachineSettings m_settings;
    QString m_lastError;
};
