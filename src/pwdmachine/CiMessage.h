#pragma once

#include <QByteArray>
#include <QString>

// The device's serial message: sequence (1 byte), command (ASCII), data length L (2 bytes, big-endian,
// at most 128), L data bytes, and a 2-byte checksum over everything before it. On the wire each byte travels
// as two upper-case hexadecimal digits between 0x02 and 0x03.
struct CiMessageStruct {
    quint8 sequence = 0;
    char command = 0;
    QByteArray data;
    bool operator==(const CiMessageStruct& o) const {
        return sequence == o.sequence && command == o.command && data == o.data;
    }
};

class CCiMessage {
public:
    static constexpr int kMaxData = 128;
    static constexpr char kStx = 0x02;
    static constexpr char kEtx = 0x03;

    // The second of two running 16-bit sums (s1 += b, s2 += s1).
    static quint16 Checksum(const QByteArray& bytes);
    // The message bytes, checksum included.
    static QByteArray Encode(const CiMessageStruct& message);
    // The framed request: 2·(L+6)+2 bytes.
    static QByteArray Frame(const CiMessageStruct& message);
    // Upper-case hexadecimal of BYTES; decoding fails (false) on any other character or an odd length.
    static QByteArray ToHex(const QByteArray& bytes);
    static bool FromHex(const QByteArray& hex, QByteArray& bytes);
    // DIGITS (decimal, even length) packed two per byte, high nibble first.
    static QByteArray PackDigits(const QString& digits);
    // TEXT left-padded with '0' to WIDTH.
    static QString PadLeft(const QString& text, int width);
};
