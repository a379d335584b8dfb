/*
 * Maps the numbered ports of the device settings to device paths through the [SerialPorts] section
 * of "Pavlin.DLL", reading the file again on every call, and lists the serial device nodes present
 * so one can be chosen.
 */
#include "platform/SerialPortPaths.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QDir>

namespace {
const QString kSection = QStringLiteral("SerialPorts");
QString Key(int n) {
    return QStringLiteral("COM%1").arg(n);
}
} // namespace

QString CSerialPortPaths::PathOf(int portNumber) {
    CIniFile ini(CAppPaths::ConfigFile(QStringLiteral("Pavlin.DLL")));
    // The result of Load is ignored, so a missing or unreadable file gives the default path.
    ini.Load();
    const QString path = ini.GetString(kSection, Key(portNumber)).trimmed();
    if (!path.isEmpty())
        return path;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool CSerialPortPaths::SetPath(int portNumber, const QString& path) {
    CIniFile ini(CAppPaths::ConfigFile(QStringLiteral("Pavlin.DLL")));
    // A file that exists but cannot be read fails here, so its content is not saved over; a
    // missing file is created.
    if (ini.Exists() && !ini.Load())
        return false;
    ini.SetString(kSection, Key(portNumber), path);
    return ini.Save();
}

QStringList CSerialPortPaths::Offered() {
    QStringList out;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The System flag lets device nodes and links to them be listed. NoDotAndDotDot keeps "." and
    // ".." out of the list.
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        out << byId.filePath(name);
    const QDir dev(QStringLiteral("/dev"));
    const QStringList patterns{QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")};
    // All three patterns are sorted together by name, so "ttyS10" comes before "ttyS2".
    for (const QString& name : dev.entryList(patterns, QDir::System | QDir::Files, QDir::Name))
        out << dev.filePath(name);
    return out;
}
