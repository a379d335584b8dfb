/*
 * Writes and reads the fixed-size CBackupTrailer. Encode puts the mark byte and at most kTextSize
 * bytes of newline-separated UTF-8 text into a zero-filled kSize buffer, and Decode reverses it.
 * Append and ReadAndStrip add the trailer to a file's end, or read it and cut it off. Restore and
 * import rely on ReadAndStrip to turn a file carrying a trailer back into a plain server backup.
 */
#include "account/BackupTrailer.h"

#include <QFile>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Cuts TEXT to at most MAX bytes of UTF-8 without splitting a character.
QByteArray utf8Prefix(const QString& text, int max) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= max)
        return bytes;
    int end = max;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}
} // namespace

QByteArray CBackupTrailer::Encode(const AccountStruct& account) {
    QByteArray trailer(kSize, '\0');
    trailer[0] = static_cast<char>(kMark);
    // The fields go in the order year, name, address, unit name, date, ulAcct, with the address
    // before the unit name, the same order Decode reads.
    const QString text = QStringLiteral("%1\n%2\n%3\n%4\n%5\n%6")
                             .arg(account.acctYear)
                             .arg(account.acctName, account.unitAddress, account.unitName,
                                  account.createDate.toString(kDateFormat), account.ulAcct);
    const QByteArray bytes = utf8Prefix(text, kTextSize);
    // Text longer than kTextSize loses its last lines first, ulAcct before the date. The rest of
    // the buffer stays zero.
    trailer.replace(1, bytes.size(), bytes);
    return trailer;
}

bool CBackupTrailer::Decode(const QByteArray& bytes, AccountStruct& account) {
    if (bytes.size() != kSize || static_cast<unsigned char>(bytes[0]) != kMark)
        return false;
    QByteArray text = bytes.mid(1, kTextSize);
    // The first zero byte ends the text; a text that fills all 512 bytes has no zero byte and is
    // taken whole.
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    const QStringList parts = QString::fromUtf8(text).split('\n');
    // Resetting first leaves every field the trailer does not carry, such as id and haveClose, at
    // its default.
    account = AccountStruct();
    account.acctYear = parts.value(0).toInt();
    account.acctName = parts.value(1);
    account.unitAddress = parts.value(2);
    account.unitName = parts.value(3);
    account.createDate = QDateTime::fromString(parts.value(4), kDateFormat);
    // A trailer with only five lines leaves ulAcct empty.
    if (parts.size() > 5)
        account.ulAcct = parts.value(5);
    return true;
}

bool CBackupTrailer::Append(const QString& file, const AccountStruct& account) {
    QFile f(file);
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray trailer = Encode(account);
    return f.write(trailer) == trailer.size() && f.flush();
}

bool CBackupTrailer::ReadAndStrip(const QString& file, AccountStruct& account) {
    QFile f(file);
    // A copy may carry the read-only bit of its source.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    // A file no longer than kSize cannot hold data as well as a trailer and is refused before any
    // change.
    if (size <= kSize || !f.seek(size - kSize))
        return false;
    if (!Decode(f.read(kSize), account))
        return false;
    // The file is truncated only after Decode succeeded, so a file without a trailer keeps its
    // size.
    return f.resize(size - kSize);
}
