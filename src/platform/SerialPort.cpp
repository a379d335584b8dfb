/*
 * Owns one QSerialPort and uses it through blocking calls. Open sets the line and then opens it,
 * and Close drops DTR and discards the queues. Write waits until the output queue has drained or
 * the time runs out. WaitForData waits for input and records in m_readFailed whether a false
 * result came from a device error or a timeout.
 */
#include "platform/SerialPort.h"

#include <QElapsedTimer>
#include <QSerialPort>

CSerialPort::CSerialPort() : m_port(std::make_unique<QSerialPort>()) {}

CSerialPort::~CSerialPort() {
    Close();
}

CSerialPort::OpenResult CSerialPort::Open(const QString& path) {
    // Closing first lets Open be called on a port that is already open, and the read-failure flag
    // starts again as false.
    Close();
    m_readFailed = false;
    m_port->setPortName(path);
    m_port->setReadBufferSize(4096);
    // Set before opening, the line settings go to the device in one step as it opens.
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        // UnsupportedOperationError is taken as the device refusing the line settings, so the
        // result is BadSettings. The port is closed in either case.
        const bool settings = m_port->error() == QSerialPort::UnsupportedOperationError;
        m_port->close();
        return settings ? OpenResult::BadSettings : OpenResult::Failed;
    }
    // Modem lines are a courtesy to the device: a line without them (a pseudo-terminal) still carries data.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    // Clearing the error drops whatever driving the modem lines reported, and clear() discards
    // bytes that were queued before the open.
    m_port->clearError();
    m_port->clear();
    return OpenResult::Ok;
}

void CSerialPort::Close() {
    if (!m_port->isOpen())
        return;
    m_port->setDataTerminalReady(false);
    m_port->clear();
    m_port->close();
    m_port->clearError();
}

bool CSerialPort::IsOpen() const {
    return m_port->isOpen();
}

qint64 CSerialPort::Write(const QByteArray& data, int timeoutMs, bool* timedOut) {
    if (timedOut)
        *timedOut = false;
    const qint64 queued = m_port->write(data);
    if (queued < 0)
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (m_port->bytesToWrite() > 0) {
        // The remaining time is computed again on each pass: with a 1000 ms timeout and 400 ms
        // gone, the next wait gets at most 600 ms.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !m_port->waitForBytesWritten(left)) {
            // The last bytes may leave just as the wait ends, and that counts as a complete write.
            if (m_port->bytesToWrite() == 0)
                break;
            if (timedOut)
                *timedOut = true;
            // The result is the number of bytes that actually left: with 100 queued and 30 still
            // pending, it is 70.
            return queued - m_port->bytesToWrite();
        }
    }
    return queued;
}

qint64 CSerialPort::Available() const {
    return m_port->bytesAvailable();
}

bool CSerialPort::WaitForData(int timeoutMs) {
    // Data already buffered returns true at once, without waiting.
    if (m_port->bytesAvailable() > 0)
        return true;
    if (m_port->waitForReadyRead(timeoutMs))
        return true;
    // A timeout is not a read failure, and its error is cleared so that ErrorText and the next
    // wait do not see it; a real error is kept.
    m_readFailed = m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError;
    if (!m_readFailed)
        m_port->clearError();
    return false;
}

QByteArray CSerialPort::Read(qint64 maxBytes) {
    return m_port->read(maxBytes);
}

QString CSerialPort::ErrorText() const {
    return m_port->errorString();
}
