/*
 * Reads one answer frame from a byte source and matches it to the request it answers. Receive
 * calls ReceiveFrame over and over and drops frames whose sequence or command differ. ReceiveFrame
 * reads the start byte, the hex header, then the hex data and checksum, and skips to the end byte
 * before it compares the checksum. CCiBufferSource serves these reads from memory and moves a
 * position forward after each read.
 */
#include "pwdmachine/CiReceiver.h"

#include "pwdmachine/CiErrorTable.h"

namespace {
int ReadError(ICiByteSource::ReadResult r) {
    return r == ICiByteSource::ReadResult::Timeout ? CiError::Timeout : CiError::ReadFailed;
}
} // namespace

int CCiReceiver::Receive(ICiByteSource& source, quint8 sequence, char command, CiMessageStruct& answer) {
    // The bound is inclusive, so up to kMaxDropped + 1 frames are read; any nonzero code from a
    // frame ends the loop at once.
    for (int dropped = 0; dropped <= kMaxDropped; ++dropped) {
        const int rc = ReceiveFrame(source, answer);
        if (rc != 0)
            return rc;
        if (answer.sequence == sequence && answer.command == command)
            return 0;
    }
    return CiError::Timeout;
}

int CCiReceiver::ReceiveFrame(ICiByteSource& source, CiMessageStruct& answer) {
    QByteArray chunk;
    ICiByteSource::ReadResult r = source.Read(1, chunk);
    if (r != ICiByteSource::ReadResult::Ok)
        return ReadError(r);
    if (chunk.at(0) != CCiMessage::kStx)
        return CiError::NoStart;
    QByteArray header;
    if ((r = source.Read(8, chunk)) != ICiByteSource::ReadResult::Ok)
        return ReadError(r);
    if (!CCiMessage::FromHex(chunk, header))
        return CiError::BadFrame;
    // The header bytes are sequence, command, length high, length low; length bytes 00 10 give 16,
    // so 2·16 + 4 = 36 more digits are read.
    const int length = (quint8(header.at(2)) << 8) | quint8(header.at(3));
    if (length > CCiMessage::kMaxData)
        return CiError::TooLong;
    QByteArray rest;
    if ((r = source.Read(2 * length + 4, chunk)) != ICiByteSource::ReadResult::Ok)
        return ReadError(r);
    if (!CCiMessage::FromHex(chunk, rest))
        return CiError::BadFrame;
    // Up to kMaxStray bytes other than 0x03 are skipped; with 16, the 17th stray byte gives
    // BadFrame.
    for (int stray = 0;; ++stray) {
        if ((r = source.Read(1, chunk)) != ICiByteSource::ReadResult::Ok)
            return ReadError(r);
        if (chunk.at(0) == CCiMessage::kEtx)
            break;
        if (stray >= kMaxStray)
            return CiError::BadFrame;
    }
    const QByteArray body = header + rest.left(length);
    const quint16 sum = (quint8(rest.at(length)) << 8) | quint8(rest.at(length + 1));
    if (CCiMessage::Checksum(body) != sum)
        return CiError::BadFrame;
    answer.sequence = quint8(header.at(0));
    answer.command = header.at(1);
    answer.data = rest.left(length);
    return 0;
}

ICiByteSource::ReadResult CCiBufferSource::Read(int n, QByteArray& out) {
    // A read that would pass the end takes nothing, so the position stays where it was.
    if (m_pos + n > m_bytes.size())
        return ReadResult::Timeout;
    out = m_bytes.mid(m_pos, n);
    m_pos += n;
    return ReadResult::Ok;
}
