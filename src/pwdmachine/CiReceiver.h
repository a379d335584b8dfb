#pragma once

#include "pwdmachine/CiMessage.h"

#include <QByteArray>

// Where the receiver takes its bytes from: exactly N bytes, or why not.
class ICiByteSource {
public:
    enum class ReadResult { Ok, Timeout, Failed };
    virtual ~ICiByteSource() = default;
    virtual ReadResult Read(int n, QByteArray& out) = 0;
};

// Reads one answer frame: 0x02, the 4-byte header as 8 hex digits, the 2·L+4 digits of data and checksum,
// then bytes up to 0x03. An answer whose sequence or command is not the request's is a late answer to
// another request: it is dropped and the next frame is read.
class CCiReceiver {
public:
    // At most this many stray bytes before 0x03.
    static constexpr int kMaxStray = 16;
    // At most this many dropped answers before giving up (a device that only answers late).
    static constexpr int kMaxDropped = 8;

    // 0 with ANSWER, or 0x811, 0x812, 0x814, 0x815, 0x816.
    static int Receive(ICiByteSource& source, quint8 sequence, char command, CiMessageStruct& answer);
    // One frame, whatever its sequence and command.
    static int ReceiveFrame(ICiByteSource& source, CiMessageStruct& answer);
};

// Bytes from memory; running out is a timeout.
class CCiBufferSource : public ICiByteSource {
public:
    explicit CCiBufferSource(const QByteArray& bytes) : m_bytes(bytes) {}
    ReadResult Read(int n, QByteArray& out) override;

private:
    QByteArray m_bytes;
    int m_pos = 0;
};
