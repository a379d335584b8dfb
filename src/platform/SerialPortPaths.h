#pragma once

#include <QString>
#include <QStringList>

// Port number N of the device settings ("COM%d") and the device path behind it: "[SerialPorts] COM%d=PATH" in
// "Pavlin.DLL", else /dev/ttyS<N-1>.
class CSerialPortPaths {
public:
    static QString PathOf(int portNumber);
    // Writes the mapping of PORTNUMBER; false when the file cannot be written.
    static bool SetPath(int portNumber, const QString& path);
    // Serial devices present on this machine, stable names first (/dev/serial/by-id/…, which survive
    // re-plugging a USB adapter), then USB, ACM and on-board serial devices.
    static QStringList Offered();
};
