#pragma once

#include "pwdmachine/PwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/PwdMachineSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// What the settings sheet ("密码器设置") reads and writes, free of widgets: the installed devices and the
// current one, the user's device settings, and the notes that use the device.
class CPwdMachineSheetFlow {
public:
    // PATH: the workstation file ("Pavlin.DLL" in the configuration folder by default).
    explicit CPwdMachineSheetFlow(CAdoConnection* connection = nullptr, int userId = -1,
                                  const QString& path = QString());

    // Reads everything; a faulty device list was told and leaves DevicesUsable false.
    bool Load();
    bool DevicesUsable() const { return m_devicesOk; }
    const QList<CPwdMachine::STRU_PWD_MACH>& Devices() const { return m_devices; }
    QString CurrentType() const { return m_currentType; }
    CPwdMachineConfig& Config() { return m_config; }
    const QStringList& NotesInUse() const { return m_notesInUse; }

    // The device page's OK: the chosen type's panel checks, then its settings and the current type are
    // written. False (the reason told) keeps the sheet open. With a faulty device list nothing is written.
    bool SaveDevice(const QString& type);
    // The note page's OK, in one transaction: the notes in use when the page opened are set to no use, then
    // every note of NOTES to use.
    bool SaveNotes(const QStringList& notes);

private:
    CPwdMachineSettings m_settings;
    CPwdMachineConfig m_config;
    CPwdMachine m_machines;
    QList<CPwdMachine::STRU_PWD_MACH> m_devices;
    QString m_currentType = QStringLiteral("NO");
    QStringList m_notesInUse;
    bool m_devicesOk = false;
};
