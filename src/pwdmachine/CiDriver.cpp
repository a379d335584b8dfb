/*
 * Sends one command to the device on a serial port opened for that exchange, then reads the reply
 * matching its sequence number and command. Port, write, framing and read problems become driver
 * error codes. A non-zero status byte in the reply is returned as the device's own code, and only
 * a zero status yields the answer data.
 */
#include "pwdmachine/CiDriver.h"

#include "platform/SerialPort.h"
#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/CiMessage.h"
#include "pwdmachine/CiReceiver.h"

#include <QElapsedTimer>
#include <atomic>

namespace {
// Shared by every driver in the process; the atomic increment gives concurrent callers distinct
// counter values.
std::atomic<unsigned> g_sequence{0};

// Waits on the port for what a read needs, within the read's budget.
class CSerialByteSource : public ICiByteSource {
public:
    explicit CSerialByteSource(CSerialPort& port) : m_port(port) {}
    // Collects exactly n bytes, taking whatever the port has and otherwise waiting for the rest of
    // one kReadBudgetMs budget measured from this call's start. On failure, out may hold a partial
    // read.
    ReadResult Read(int n, QByteArray& out) override {
        out.clear();
        QElapsedTimer clock;
        clock.start();
        while (out.size() < n) {
            if (m_port.Available() > 0) {
                out += m_port.Read(n - out.size());
                continue;
            }
            const int left = CCiDriver::kReadBudgetMs - int(clock.elapsed());
            if (left <= 0 || !m_port.WaitForData(left))
                return m_port.ReadFailed() ? ReadResult::Failed : ReadResult::Timeout;
        }
        return ReadResult::Ok;
    }

private:
    CSerialPort& m_port;
};
} // namespace

CCiDriver::CCiDriver(const QString& portPath) : m_path(portPath) {}

quint8 CCiDriver::NextSequence() {
    // Only the low byte is sent, so call 256 carries 0 and call 257 carries 1.
    return quint8(++g_sequence & 0xFF);
}

int CCiDriver::Exchange(char command, const QByteArray& data, QByteArray& answer) {
    answer.clear();
    // Checked before the port is opened, so an oversized request never touches the device.
    if (data.size() > CCiMessage::kMaxData)
        return CiError::TooLong;
    CSerialPort port;
    const CSerialPort::OpenResult opened = port.Open(m_path);
    if (opened != CSerialPort::OpenResult::Ok)
        return opened == CSerialPort::OpenResult::BadSettings ? CiError::PortSettings : CiError::PortOpen;
    const quint8 sequence = NextSequence();
    int rc = Send(port, sequence, command, data);
    if (rc != 0)
        return rc;
    CSerialByteSource source(port);
    CiMessageStruct reply;
    // The reply must echo this request's sequence and command.
    rc = CCiReceiver::Receive(source, sequence, command, reply);
    port.Close();
    if (rc != 0)
        return rc;
    // A reply needs at least its status byte. Example: data 00 12 34 gives status 0 and answer 12
    // 34.
    if (reply.data.isEmpty())
        return CiError::BadFrame;
    const int status = quint8(reply.data.at(0));
    if (status != 0)
        return status;
    answer = reply.data.mid(1);
    return 0;
}

int CCiDriver::Send(CSerialPort& port, quint8 sequence, char command, const QByteArray& data) {
    const QByteArray frame = CCiMessage::Frame({sequence, command, data});
    bool timedOut = false;
    const qint64 written = port.Write(frame, kWriteTimeoutMs, &timedOut);
    // A timeout is reported ahead of a short write.
    if (timedOut)
        return CiError::WriteTimeout;
    if (written != frame.size())
        return CiError::ShortWrite;
    return 0;
}
