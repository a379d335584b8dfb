#pragma once

#include "pwdmachine/JRSigners.h"

#include <QList>
#include <QPair>
#include <QString>

class CPwdMachineSettings;

// One HX account slot ("HXAccount%d", "HXAccount%dPwd").
struct HxSlotStruct {
    QString account;
    QString password;
};

// A user's settings of every device kind as the settings sheet and the command line edit them: read, changed
// key by key, checked as the panels check them, and written in one transaction.
class CPwdMachineConfig {
public:
    static constexpr int kHxSlots = 20;

    explicit CPwdMachineConfig(CPwdMachineSettings& settings);

    // False with ERROR when a password cannot be read with this workstation's key.
    bool Load(QString* error);
    // Sets KEY as stored (JRPM_…, HXPM_ComNum, HXAccount%d, HXAccount%dPwd); false with ERROR for an unknown
    // key or a value that is not a number where one is needed.
    bool Set(const QString& key, const QString& value, QString* error);
    static bool IsSecretKey(const QString& key) { return key.endsWith(QLatin1String("Pwd")); }
    // The first panel check that fails (JR when enabled, then the HX grid); empty when all pass.
    QString Refusal() const;
    // The HX grid's check alone.
    QString HxRefusal() const;
    // Writes every key (passwords sealed); nothing is written when one fails.
    bool Save(QString* error);
    // Every key and its value, passwords shown as "******".
    QList<QPair<QString, QString>> Shown() const;

    JRSignersStruct jr;
    int jrPort = 1;
    int hxPort = 1; // also the ZSX device's port
    QList<HxSlotStruct> hx;

private:
    CPwdMachineSettings& m_settings;
};
