// '8' exchanges with the JR device simulated on a pseudo-terminal (no baud-rate delay): what the driver adds
// to an exchange, beside a receiver that polls as a blind loop would (look, sleep 30 ms, look again). The
// driver should add at most 5 ms (median) where the blind loop adds at least 30 ms, and 200 exchanges should
// take twice the time of 100 (within 10 %).
#include "platform/SerialPort.h"
#include "pwdmachine/CiDriver.h"
#include "pwdmachine/CiMessage.h"
#include "pwdmachine/CiReceiver.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachineSimulator.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

// The receiver's source as a blind polling loop reads: when nothing is there, sleep 30 ms and look again.
class CSleepingSource : public ICiByteSource {
public:
    explicit CSleepingSource(CSerialPort& port) : m_port(port) {}
    ReadResult Read(int n, QByteArray& out) override {
        out.clear();
        for (int polls = 0; out.size() < n; ++polls) {
            m_port.WaitForData(0); // lets the port take in what has arrived, without waiting
            if (m_port.Available() > 0) {
                out += m_port.Read(n - out.size());
                continue;
            }
            if (polls > 100)
                return ReadResult::Timeout;
            QThread::msleep(30);
        }
        return ReadResult::Ok;
    }

private:
    CSerialPort& m_port;
};

// One '8' exchange with the blind loop: open, send, receive, close.
int BlindExchange(const QString& path, const QByteArray& data) {
    CSerialPort port;
    if (port.Open(path) != CSerialPort::OpenResult::Ok)
        return -1;
    const quint8 seq = CCiDriver::NextSequence();
    const QByteArray frame = CCiMessage::Frame({seq, '8', data});
    if (port.Write(frame, 1000) != frame.size())
        return -1;
    CSleepingSource source(port);
    CiMessageStruct answer;
    return CCiReceiver::Receive(source, seq, '8', answer);
}

// The same exchange with bare system calls: what the line and the simulator cost without any driver.
int BareExchange(const QString& path, const QByteArray& data) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    const quint8 seq = CCiDriver::NextSequence();
    const QByteArray frame = CCiMessage::Frame({seq, '8', data});
    int rc = ::write(fd, frame.constData(), size_t(frame.size())) == frame.size() ? 1 : -1;
    QByteArray in;
    while (rc == 1) {
        pollfd p{fd, POLLIN, 0};
        char buf[256];
        const ssize_t n = poll(&p, 1, 3000) > 0 ? ::read(fd, buf, sizeof buf) : -1;
        if (n <= 0)
            rc = -1;
        else if (in.append(buf, int(n)).contains(CCiMessage::kEtx))
            rc = 0;
    }
    ::close(fd);
    return rc;
}

struct FiguresStruct {
    double median = 0, p99 = 0, total = 0;
};

FiguresStruct Measure(int n, const std::function<int()>& exchange) {
    std::vector<double> ms;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < n; ++i) {
        QElapsedTimer one;
        one.start();
        if (exchange() != 0) {
            std::printf("exchange %d failed\n", i);
            return {};
        }
        ms.push_back(one.nsecsElapsed() / 1e6);
    }
    FiguresStruct f;
    f.total = all.nsecsElapsed() / 1e6;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))];
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CPwdMachineSimulator sim;
    QString error;
    if (!sim.Open(&error)) {
        std::printf("cannot open a pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }
    sim.Start();
    const QByteArray data =
        CJRPwdMachine::TransactionData("6222000011112222", QDate(2026, 12, 13), "12345", 1234.5, 1);
    const QString path = sim.PortPath();
    const auto driver = [&] {
        QByteArray answer;
        return CCiDriver(path).Exchange('8', data, answer);
    };
    // The bare cost of an exchange: open, write, read what has already been answered, close.
    Measure(20, driver); // warm-up
    const FiguresStruct bare = Measure(200, [&] { return BareExchange(path, data); });
    const FiguresStruct waiting = Measure(200, driver);
    const FiguresStruct blind = Measure(200, [&] { return BlindExchange(path, data); });
    const FiguresStruct hundred = Measure(100, driver);
    const FiguresStruct twoHundred = Measure(200, driver);
    std::printf("200 '8' exchanges, bare system calls:          median %.2f ms, p99 %.2f ms\n", bare.median,
                bare.p99);
    std::printf("200 '8' exchanges, driver waiting on the port: median %.2f ms, p99 %.2f ms\n",
                waiting.median, waiting.p99);
    std::printf("200 '8' exchanges, blind 30 ms polling:        median %.2f ms, p99 %.2f ms\n", blind.median,
                blind.p99);
    std::printf("added by the driver (median): %.2f ms; by the blind loop: %.2f ms\n",
                waiting.median - bare.median, blind.median - bare.median);
    std::printf("100 exchanges %.1f ms, 200 exchanges %.1f ms, ratio %.2f\n", hundred.total, twoHundred.total,
                twoHundred.total / hundred.total);
    sim.Stop();
    return 0;
}
