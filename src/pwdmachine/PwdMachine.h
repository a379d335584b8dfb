#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The payment-password devices installed on this workstation and the current one, from the "PwdMachine"
// section of "Pavlin.DLL". Installation writes the device list; the program writes only "CurrType".
class CPwdMachine {
public:
    struct STRU_PWD_MACH {
        int id = 0; // N of "Mach%dType"
        QString type;
        QString name;
    };

    // PATH defaults to "Pavlin.DLL" in the configuration folder.
    explicit CPwdMachine(const QString& path = QString());

    // The known types, in the order "NO", "JR", "ZSX", "HX".
    static const QStringList& Types();
    static bool IsValidType(const QString& type);

    // 0 with the list; -1 at the first faulty entry (its message through the prompt) and no list.
    int LoadDevices(QList<STRU_PWD_MACH>& devices);
    // "NO" when missing or invalid.
    QString CurrentType();
    // 0, or -1 for an invalid type or when the file cannot be written (the reason in ErrorText).
    int SetCurrentType(const QString& type);
    // 0 for "NO"; the id of the first installed device of the current type; -1 when none (or the list is
    // faulty).
    int CurrentId();
    // "NO" for id 0 or an id not installed.
    QString TypeOf(int id);
    QString ErrorText() const { return m_error; }
    QString Path() const { return m_path; }

private:
    int Load(QList<STRU_PWD_MACH>& devices, bool tell);

    QString m_path;
    QString m_error;
};
