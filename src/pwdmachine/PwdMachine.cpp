/*
 * Reads and writes the device configuration in an INI file. Load parses entries 1 to MachCount
 * into type and name and stops at the first invalid one. CurrentId and TypeOf use it without
 * prompting, and LoadDevices shows the error through the prompt. CurrentType and SetCurrentType
 * touch only the CurrType key, and m_error keeps the reason of the last failure.
 */
#include "pwdmachine/PwdMachine.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"

namespace {
const QString kSection = QStringLiteral("PwdMachine");
}

CPwdMachine::CPwdMachine(const QString& path)
    : m_path(path.isEmpty() ? CAppPaths::ConfigFile(QStringLiteral("Pavlin.DLL")) : path) {}

const QStringList& CPwdMachine::Types() {
    static const QStringList types{QStringLiteral("NO"), QStringLiteral("JR"), QStringLiteral("ZSX"),
                                   QStringLiteral("HX")};
    return types;
}

bool CPwdMachine::IsValidType(const QString& type) {
    return Types().contains(type.toUpper());
}

int CPwdMachine::LoadDevices(QList<STRU_PWD_MACH>& devices) {
    return Load(devices, true);
}

int CPwdMachine::Load(QList<STRU_PWD_MACH>& devices, bool tell) {
    devices.clear();
    CIniFile ini(m_path);
    // Only an existing file that fails to load is an error; a missing one goes on to the lookups.
    if (ini.Exists() && !ini.Load()) {
        m_error = QStringLiteral("无法读取") + m_path;
        if (tell)
            Prompt().Message(m_error);
        return -1;
    }
    const int count = ini.GetInt(kSection, QStringLiteral("MachCount"), 0);
    QList<STRU_PWD_MACH> found;
    for (int n = 1; n <= count; ++n) {
        STRU_PWD_MACH m;
        m.id = n;
        // The type is upper-cased before the check, so "jr" in the file is kept as "JR".
        m.type = ini.GetString(kSection, QStringLiteral("Mach%1Type").arg(n)).trimmed().toUpper();
        m.name = ini.GetString(kSection, QStringLiteral("Mach%1Text").arg(n)).trimmed();
        if (!IsValidType(m.type))
            m_error = QStringLiteral("密码器类型配置出错。");
        else if (m.name.isEmpty())
            m_error = QStringLiteral("密码器名称配置出错。");
        else {
            found << m;
            continue;
        }
        if (tell)
            Prompt().Message(m_error);
        return -1;
    }
    // DEVICES is assigned only after every entry has passed, so on failure it stays empty from the
    // clear above.
    devices = found;
    return 0;
}

QString CPwdMachine::CurrentType() {
    CIniFile ini(m_path);
    // The load result is not checked here; any value that is not a known type gives "NO".
    ini.Load();
    const QString type = ini.GetString(kSection, QStringLiteral("CurrType")).trimmed().toUpper();
    return IsValidType(type) ? type : QStringLiteral("NO");
}

int CPwdMachine::SetCurrentType(const QString& type) {
    if (!IsValidType(type)) {
        m_error = QStringLiteral("密码器类型配置出错。");
        return -1;
    }
    CIniFile ini(m_path);
    if (ini.Exists() && !ini.Load()) {
        m_error = QStringLiteral("无法读取") + m_path;
        return -1;
    }
    // The type is stored upper-case, the form that CurrentType and CurrentId compare against.
    ini.SetString(kSection, QStringLiteral("CurrType"), type.toUpper());
    if (!ini.Save()) {
        m_error = QStringLiteral("无法写入") + m_path;
        return -1;
    }
    return 0;
}

int CPwdMachine::CurrentId() {
    const QString type = CurrentType();
    if (type == QLatin1String("NO"))
        return 0;
    QList<STRU_PWD_MACH> devices;
    if (Load(devices, false) != 0)
        return -1;
    // The first device of the current type wins; later devices of the same type are never
    // returned.
    for (const STRU_PWD_MACH& m : devices)
        if (m.type == type)
            return m.id;
    return -1;
}

QString CPwdMachine::TypeOf(int id) {
    QList<STRU_PWD_MACH> devices;
    if (id > 0 && Load(devices, false) == 0)
        for (const STRU_PWD_MACH& m : devices)
            if (m.id == id)
                return m.type;
    return QStringLiteral("NO");
}
