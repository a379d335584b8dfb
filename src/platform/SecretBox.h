#pragma once

#include <QByteArray>
#include <QString>

// Secrets the program must read back, sealed with a 32-byte key (XSalsa20-Poly1305). Sealed text is
// "S1:" followed by base64 of nonce and cipher text; anything else fails to open.
class CSecretBox {
public:
    static constexpr int kKeyBytes = 32;
    static QByteArray NewKey();
    // Empty PLAIN seals to empty text.
    static QString Seal(const QByteArray& key, const QString& plain);
    // False when SEALED was not made with KEY (or is damaged); empty SEALED opens to empty text.
    static bool Open(const QByteArray& key, const QString& sealed, QString& plain);
    // Names a key without revealing it (hex of a keyed hash, 32 characters).
    static QString Fingerprint(const QByteArray& key);
    // A key file holds the key's bytes as hex. Reading checks the length; writing creates the file for its
    // owner only (mode 0600). ERROR says why it failed.
    static bool ReadKeyFile(const QString& path, QByteArray& key, QString* error = nullptr);
    static bool WriteKeyFile(const QString& path, const QByteArray& key, QString* error = nullptr);
};
