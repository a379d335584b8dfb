#pragma once

#include <QByteArray>
#include <QString>

class CSerialPort;

// One request and its answer on a freshly opened serial port (the port is closed again whatever happens).
class CCiDriver {
public:
    // How long one read waits for its bytes: a first check and up to 100 waits of 30 ms.
    static constexpr int kReadBudgetMs = 30 * 100;
    static constexpr int kWriteTimeoutMs = 1000;

    explicit CCiDriver(const QString& portPath);

    // 0 with ANSWER (the data after the status byte); the device's status code when it refused; or a
    // transport error (0x800, 0x801, 0x810–0x816).
    int Exchange(char command, const QByteArray& data, QByteArray& answer);
    // The process's request counter: the first request carries 1; after 255 comes 0.
    static quint8 NextSequence();

private:
    int Send(CSerialPort& port, quint8 sequence, char command, const QByteArray& data);

    QString m_path;
};
