/*
 * Emulates a device on a pseudo-terminal. Open makes the pair, and Start or Serve reads the master
 * side and cuts the stream into STX..ETX frames. Handle parses each frame, builds the answer
 * through Answer and the signer checks, bends it by the set fault, and hands it to Send. Signers,
 * fault and trace are shared with the serving thread under m_mutex, held for each whole frame. The
 * device number, exchange count and stop flag are atomics.
 */
#include "pwdmachine/PwdMachineSimulator.h"

#include "pwdmachine/CiMessage.h"
#include "pwdmachine/CiReceiver.h"

#include <QCryptographicHash>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr quint8 kChipId = 0x91;
// A device's own status codes.
constexpr quint8 kNoSignatory = 0x55, kBadSignatory = 0x52, kNoAssessor = 0x59, kBadAssessor = 0x56,
                 kNoAccredit = 0x5D, kBadAccredit = 0x5A, kOther = 0x62, kNotOffered = 0x02;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Non-hexadecimal characters give -1, which CheckSigners turns into signer number 0 after adding
// one.
int HexDigit(char c) {
    const QByteArray d(1, c);
    bool ok = false;
    const int v = d.toInt(&ok, 16);
    return ok ? v : -1;
}
} // namespace

CPwdMachineSimulator::CPwdMachineSimulator() = default;

// Stop joins the serving thread before the descriptors close, so the thread is no longer polling
// them.
CPwdMachineSimulator::~CPwdMachineSimulator() {
    Stop();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

// Handing the settings to openpty makes the line raw at 9600 baud before any driver opens it.
// Close-on-exec below keeps both ends out of child processes.
bool CPwdMachineSimulator::Open(QString* error) {
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void CPwdMachineSimulator::SetDeviceNumber(quint32 number) {
    m_deviceNumber = number;
}

void CPwdMachineSimulator::SetSigner(Role role, int number, const QString& password) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signers[Key(role, number)] = password;
}

void CPwdMachineSimulator::SetFault(const FaultStruct& fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

// "delay@8" gives Delay, arg 2500 and command '8'. "status:1f" reads its argument as hexadecimal
// (31), and other kinds read theirs as decimal. The @ part must be one character; an unknown kind,
// an unparsable argument or a negative one fails.
bool CPwdMachineSimulator::ParseFault(const QString& text, FaultStruct& fault) {
    static const QMap<QString, Fault> kinds{{"checksum", Fault::BadChecksum}, {"silence", Fault::Silence},
                                            {"status", Fault::Status},        {"garbage", Fault::Garbage},
                                            {"short", Fault::ShortAnswer},    {"stale", Fault::StaleSequence},
                                            {"delay", Fault::Delay},          {"pieces", Fault::Pieces}};
    QString rest = text;
    // FAULT is reset first, so an earlier value never carries over.
    fault = FaultStruct{};
    const int at = rest.indexOf('@');
    if (at >= 0) {
        const QString cmd = rest.mid(at + 1);
        if (cmd.size() != 1)
            return false;
        fault.command = cmd.at(0).toLatin1();
        rest = rest.left(at);
    }
    const QString kind = rest.section(':', 0, 0);
    if (!kinds.contains(kind))
        return false;
    fault.kind = kinds.value(kind);
    const QString arg = rest.section(':', 1);
    bool ok = true;
    if (fault.kind == Fault::Status)
        fault.arg = arg.toInt(&ok, 16);
    else if (!arg.isEmpty())
        fault.arg = arg.toInt(&ok);
    if (fault.kind == Fault::Delay && arg.isEmpty())
        fault.arg = 2500;
    if (fault.kind == Fault::Pieces && arg.isEmpty())
        fault.arg = 3;
    return ok && fault.arg >= 0;
}

void CPwdMachineSimulator::Start() {
    // Clearing the flag first lets a simulator start again after Stop.
    m_stop = false;
    m_thread = std::thread([this] { Serve(m_stop); });
}

void CPwdMachineSimulator::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// Polls in 20 ms steps so STOP is seen promptly. Bytes before an STX are dropped, and an
// unfinished frame waits in m_pending for the next read. The exchange limit is checked only before
// each read.
void CPwdMachineSimulator::Serve(const std::atomic<bool>& stop, int maxExchanges) {
    while (!stop && (maxExchanges <= 0 || m_exchanges < maxExchanges)) {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        m_pending.append(buf, int(n));
        for (;;) {
            const int start = m_pending.indexOf(CCiMessage::kStx);
            if (start < 0) {
                m_pending.clear();
                break;
            }
            const int end = m_pending.indexOf(CCiMessage::kEtx, start);
            if (end < 0) {
                m_pending.remove(0, start);
                break;
            }
            const QByteArray frame = m_pending.mid(start, end - start + 1);
            m_pending.remove(0, end + 1);
            std::lock_guard<std::mutex> lock(m_mutex);
            Handle(frame);
        }
    }
}

// Frames that fail to parse get no answer and are not counted. 'e' and 'd' data is starred in the
// trace because it carries signer passwords.
void CPwdMachineSimulator::Handle(const QByteArray& frame) {
    CCiBufferSource source(frame);
    CiMessageStruct request;
    if (CCiReceiver::ReceiveFrame(source, request) != 0)
        return;
    if (m_trace) {
        const bool secret = request.command == 'e' || request.command == 'd';
        const QByteArray shown =
            secret ? QByteArray(request.data.size() * 2, '*') : CCiMessage::ToHex(request.data);
        m_trace(QStringLiteral("%1 %2 %3")
                    .arg(request.sequence)
                    .arg(QChar(request.command))
                    .arg(QString::fromLatin1(shown)));
    }
    ++m_exchanges;
    // A fault with command 0 bends every answer; otherwise it bends only that command's answers.
    // Silence still counts the exchange.
    const bool applies =
        m_fault.kind != Fault::None && (!m_fault.command || m_fault.command == request.command);
    const Fault fault = applies ? m_fault.kind : Fault::None;
    if (fault == Fault::Silence)
        return;
    CiMessageStruct reply{request.sequence, request.command,
                          Answer(request.command, request.data, fault == Fault::ShortAnswer)};
    // Status replaces the whole answer with the single byte from arg.
    if (fault == Fault::Status)
        reply.data = QByteArray(1, char(m_fault.arg));
    QByteArray bytes = CCiMessage::Frame(reply);
    if (fault == Fault::BadChecksum)
        bytes[bytes.size() - 2] = bytes.at(bytes.size() - 2) == '0' ? '1' : '0';
    if (fault == Fault::Garbage)
        bytes.prepend("\xff\x00noise", 7);
    if (fault == Fault::StaleSequence) {
        // A late answer to the previous request, with another password in it, comes first.
        CiMessageStruct stale = reply;
        // The sequence wraps through quint8, so request 0 gets a stale frame numbered 255.
        // Altering a data byte makes the stale answer differ from the real one.
        stale.sequence = quint8(reply.sequence - 1);
        if (stale.data.size() > 1)
            stale.data[1] = char(stale.data.at(1) ^ 0x11);
        bytes.prepend(CCiMessage::Frame(stale));
    }
    if (fault == Fault::Delay)
        Sleep(m_fault.arg);
    Send(bytes, fault == Fault::Pieces);
}

void CPwdMachineSimulator::Send(const QByteArray& bytes, bool pieces) {
    // Pieces sends max(2, arg) parts with 40 ms between them. A 25-byte frame with arg 3 goes out
    // as 9, 9 and 7 bytes.
    const int count = pieces ? std::max(2, m_fault.arg) : 1;
    const int size = (bytes.size() + count - 1) / count;
    for (int off = 0; off < bytes.size(); off += size) {
        if (off > 0)
            Sleep(40);
        const QByteArray part = bytes.mid(off, size);
        qsizetype done = 0;
        while (done < part.size()) {
            // Retries after EINTR and carries on after partial writes. Any other failure abandons
            // the rest of the answer.
            const ssize_t w = ::write(m_master, part.constData() + done, size_t(part.size() - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return;
            done += w;
        }
    }
}

QByteArray CPwdMachineSimulator::Answer(char command, const QByteArray& data, bool shortAnswer) {
    // The device number goes out big-endian, so 0x01020304 becomes bytes 01 02 03 04. Byte 0 of
    // every answer is the status, 0 for success.
    QByteArray id(4, '\0');
    for (int i = 0; i < 4; ++i)
        id[i] = char((m_deviceNumber >> (24 - 8 * i)) & 0xFF);
    QByteArray out(1, '\0');
    switch (command) {
    case '1':
        out += id + char(kChipId);
        break;
    case 'e':
        // 'e' needs 56 bytes starting with this device's id; the signer block is the 30 bytes from
        // offset 5.
        out[0] = char(data.size() == 56 && data.left(4) == id ? CheckSigners(data.mid(5, 30)) : kOther);
        break;
    case 'd':
        // 'd' checks one accredit signer: byte 4 is the zero-based number and bytes 5 to 12 the
        // password.
        out[0] = char(data.size() == 15 && data.left(4) == id
                          ? CheckOne(Role::Accredit, quint8(data.at(4)) + 1, data.mid(5, 8))
                          : kOther);
        break;
    case '8':
        // 'e' and 'd' above put only a status; '8' needs 48 bytes and adds the 20 digits of
        // PasswordFor as 10 bytes.
        if (data.size() != 48)
            out[0] = char(kOther);
        else
            out += QByteArray::fromHex(PasswordFor(m_deviceNumber, data).toLatin1());
        break;
    default:
        out[0] = char(kNotOffered);
    }
    // Only answers longer than the status byte are cut, so an 11-byte '8' answer becomes 5 bytes.
    if (shortAnswer && out.size() > 1)
        out.truncate(out.size() / 2);
    return out;
}

// Stops at the first non-zero code. The signatory is always checked, the assessor only when offset
// 10 is '1', and the accredit only when offset 20 is '2'. Each number is the hex digit after its
// marker plus one, and each password the next six bytes.
quint8 CPwdMachineSimulator::CheckSigners(const QByteArray& block) {
    quint8 rc = CheckOne(Role::Signatory, HexDigit(block.at(1)) + 1, block.mid(2, 6));
    if (rc == 0 && block.at(10) == '1')
        rc = CheckOne(Role::Assessor, HexDigit(block.at(11)) + 1, block.mid(12, 6));
    if (rc == 0 && block.at(20) == '2')
        rc = CheckOne(Role::Accredit, HexDigit(block.at(21)) + 1, block.mid(22, 6));
    return rc;
}

// Keys are role*100+number, so assessor 3 is 103. The role's position picks its missing or wrong
// code.
quint8 CPwdMachineSimulator::CheckOne(Role role, int number, const QByteArray& pwd) {
    static const quint8 kMissing[] = {kNoSignatory, kNoAssessor, kNoAccredit};
    static const quint8 kWrong[] = {kBadSignatory, kBadAssessor, kBadAccredit};
    const auto it = m_signers.constFind(Key(role, number));
    if (it == m_signers.constEnd())
        return kMissing[int(role)];
    return it->toLatin1() == pwd ? 0 : kWrong[int(role)];
}

QString CPwdMachineSimulator::PasswordFor(quint32 deviceNumber, const QByteArray& transaction) {
    // The hash covers the device number as lowercase hexadecimal text and the first 33 transaction
    // bytes, so later bytes do not change the password. Each of the first 20 hash bytes gives one
    // digit, its value mod 10.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(deviceNumber, 16));
    hash.addData(transaction.left(33));
    const QByteArray h = hash.result();
    // Ten bytes of decimal digits, two per byte, as devices show their passwords.
    QByteArray digits;
    for (int i = 0; i < 20; ++i)
        digits.append(char('0' + quint8(h.at(i)) % 10));
    return QString::fromLatin1(digits);
}
