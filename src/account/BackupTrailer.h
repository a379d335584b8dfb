#pragma once

#include "account/AccountStruct.h"

#include <QByteArray>
#include <QString>

// The 1024 bytes appended to every account-set backup file: the byte 206, 512 bytes of zero-padded text
// (year, name, address, company, creation date, ledger account set, one per line) and 511 zero bytes.
class CBackupTrailer {
public:
    static constexpr int kSize = 1024;
    static constexpr int kTextSize = 512;
    static constexpr unsigned char kMark = 206;

    static QByteArray Encode(const AccountStruct& account);
    // The account fields of a trailer; false when BYTES is not a trailer.
    static bool Decode(const QByteArray& bytes, AccountStruct& account);
    // Appends the trailer to FILE.
    static bool Append(const QString& file, const AccountStruct& account);
    // Reads the trailer at the end of FILE and cuts it off, leaving the plain backup. FILE must be a copy
    // the program owns: false (FILE left as it was) when it does not end in a trailer.
    static bool ReadAndStrip(const QString& file, AccountStruct& account);
};
