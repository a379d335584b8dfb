#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A JR device on a pseudo-terminal, for tests, training and trying the settings without a device. It answers
// '1', 'e', 'd' and '8' as the driver expects, deterministically from its device number and signers, and can
// be told to misbehave.
class CPwdMachineSimulator {
public:
    enum class Fault {
        None,
        BadChecksum,
        Silence,
        Status,
        Garbage,
        ShortAnswer,
        StaleSequence,
        Delay,
        Pieces
    };
    struct FaultStruct {
        Fault kind = Fault::None;
        int arg = 0;      // status code, delay in ms, number of pieces
        char command = 0; // only answers to this command misbehave; 0: all
    };
    enum class Role { Signatory, Assessor, Accredit };

    CPwdMachineSimulator();
    ~CPwdMachineSimulator();
    CPwdMachineSimulator(const CPwdMachineSimulator&) = delete;
    CPwdMachineSimulator& operator=(const CPwdMachineSimulator&) = delete;

    // Makes the pseudo-terminal (raw from the start, a slave kept open so the line never hangs up).
    bool Open(QString* error = nullptr);
    // The device path the driver opens.
    QString PortPath() const { return m_slavePath; }
    void SetDeviceNumber(quint32 number);
    quint32 DeviceNumber() const { return m_deviceNumber; }
    void SetSigner(Role role, int number, const QString& password);
    void SetFault(const FaultStruct& fault);
    // "KIND[:ARG][@CMD]", KIND one of checksum, silence, status, garbage, short, stale, delay, pieces.
    static bool ParseFault(const QString& text, FaultStruct& fault);
    // Called with each request received, 'e' and 'd' data shown as '*'.
    void SetTrace(std::function<void(const QString&)> trace) { m_trace = std::move(trace); }

    // Serves on a thread of its own until Stop.
    void Start();
    void Stop();
    // Serves in the caller's thread until STOP turns true or MAXEXCHANGES requests were answered (0: no
    // limit).
    void Serve(const std::atomic<bool>& stop, int maxExchanges = 0);
    int Exchanges() const { return m_exchanges; }

    // The password this device gives for the 48 data bytes of '8' (20 hexadecimal characters).
    static QString PasswordFor(quint32 deviceNumber, const QByteArray& transaction);

private:
    static int Key(Role role, int number) { return int(role) * 100 + number; }
    void Handle(const QByteArray& frame);
    QByteArray Answer(char command, const QByteArray& data, bool shortAnswer);
    quint8 CheckSigners(const QByteArray& block);
    quint8 CheckOne(Role role, int number, const QByteArray& pwd);
    void Send(const QByteArray& bytes, bool pieces);

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::atomic<quint32> m_deviceNumber{0x20091001};
    QMap<int, QString> m_signers;
    FaultStruct m_fault;
    std::function<void(const QString&)> m_trace;
    QByteArray m_pending;
    std::atomic<int> m_exchanges{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex; // the settings above, changed while serving
};
