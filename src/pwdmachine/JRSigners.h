#pragma once

#include <QByteArray>
#include <QString>

class CPwdMachineSettings;

// The people who sign a note on the JR device, from the user's settings.
struct JRSignersStruct {
    bool enabled = false;
    int signatoryNum = 0;
    QString signatoryPwd;
    bool hasAssessor = false;
    int assessorNum = 0;
    QString assessorPwd;
    bool hasAccredit = false;
    int accreditNum = 0;
    QString accreditPwd;

    // False with the reason in ERROR when a password cannot be read with this workstation's key.
    bool Load(CPwdMachineSettings& settings, QString* error);
    // Seals the passwords; false (reason in ERROR) when a setting cannot be written.
    bool Save(CPwdMachineSettings& settings, QString* error) const;
    // The panel's checks, only when enabled: the first message, empty when all pass.
    QString Refusal() const;
    // An authorisation card (8-character authoriser password) signs.
    bool CardVariant() const { return hasAccredit && accreditPwd.size() == 8; }
    // The 30-byte block of 'f' with each signer's number (minus 1, one hex digit) and password; the
    // authoriser is left out when WITHACCREDIT is false. Empty when a signer is incomplete.
    QByteArray Block(bool withAccredit = true) const;
};
