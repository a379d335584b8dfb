/*
 * Builds the device's wire frame from the sequence byte, command, big-endian 16-bit data length,
 * data and a 16-bit checksum. The result is sent as upper-case hex between the start and end
 * markers, with helpers for strict hex decoding and packing digits.
 */
#include "pwdmachine/CiMessage.h"

// Two running 16-bit sums, of which only the second is returned, so byte order matters. Example:
// 01 02 gives s1 1, s2 1, then s1 3, s2 4, so 4.
quint16 CCiMessage::Checksum(const QByteArray& bytes) {
    quint16 s1 = 0, s2 = 0;
    for (char c : bytes) {
        s1 = quint16(s1 + quint8(c));
        s2 = quint16(s2 + s1);
    }
    return s2;
}

QByteArray CCiMessage::Encode(const CiMessageStruct& message) {
    QByteArray out;
    out.reserve(message.data.size() + 6);
    out.append(char(message.sequence));
    out.append(message.command);
    out.append(char((message.data.size() >> 8) & 0xFF));
    out.append(char(message.data.size() & 0xFF));
    out.append(message.data);
    const quint16 sum = Checksum(out);
    out.append(char(sum >> 8));
    out.append(char(sum & 0xFF));
    return out;
}

QByteArray CCiMessage::Frame(const CiMessageStruct& message) {
    return kStx + ToHex(Encode(message)) + kEtx;
}

QByteArray CCiMessage::ToHex(const QByteArray& bytes) {
    return bytes.toHex().toUpper();
}

// Odd lengths and non-hex characters are refused before QByteArray::fromHex, which would otherwise
// skip them silently. BYTES is unchanged on false.
bool CCiMessage::FromHex(const QByteArray& hex, QByteArray& bytes) {
    if (hex.size() % 2)
        return false;
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    bytes = QByteArray::fromHex(hex);
    return true;
}

// Packs two digits per byte, for example "1234" into 0x12 0x34, and drops a trailing odd digit.
QByteArray CCiMessage::PackDigits(const QString& digits) {
    QByteArray out;
    for (int i = 0; i + 1 < digits.size(); i += 2)
        out.append(char(((digits[i].unicode() - '0') << 4) | (digits[i + 1].unicode() - '0')));
    return out;
}

// Example: "42" with width 5 gives "00042"; longer text is returned whole.
QString CCiMessage::PadLeft(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), '0') + text;
}
