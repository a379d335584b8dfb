#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

// One serial line as the device drivers use it: 9600 8N1, no flow control, 4096-byte buffer, queues cleared
// on open and close, DTR and RTS raised on open and DTR dropped on close. A modem line that cannot be driven
// (a pseudo-terminal answers ENOTTY) does not fail the port.
class CSerialPort {
public:
    CSerialPort();
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    enum class OpenResult { Ok, Failed, BadSettings };
    // Opens PATH exclusively for reading and writing (ErrorText says why it could not).
    OpenResult Open(const QString& path);
    void Close();
    bool IsOpen() const;
    // Writes DATA and waits until it has left, at most TIMEOUTMS; the number of bytes written (-1 on error).
    // TIMEDOUT is set when the wait ran out.
    qint64 Write(const QByteArray& data, int timeoutMs, bool* timedOut = nullptr);
    // Bytes already received.
    qint64 Available() const;
    // Waits until data arrives, at most TIMEOUTMS; false on timeout or error (ReadFailed tells which).
    bool WaitForData(int timeoutMs);
    QByteArray Read(qint64 maxBytes);
    bool ReadFailed() const { return m_readFailed; }
    QString ErrorText() const;

private:
    std::unique_ptr<QSerialPort> m_port;
    bool m_readFailed = false;
};
