/*
 * Seals text with libsodium's secretbox. A fresh random nonce is stored ahead of each cipher text,
 * and the whole is base64-encoded behind "S1:". Open reverses these steps and checks the
 * authentication tag, so a changed byte or a different key makes it fail. Each call starts the
 * library first, and key files hold the key as hex followed by a newline.
 */
#include "platform/SecretBox.h"

#include <QFile>
#include <sodium.h>

namespace {
const QByteArray kPrefix = QByteArrayLiteral("S1:");
bool ready() {
    // sodium_init returns 0 when it starts the library and 1 when the library was already started,
    // so repeated calls are accepted; only a negative result is a failure.
    return sodium_init() >= 0;
}
} // namespace

QByteArray CSecretBox::NewKey() {
    QByteArray key(kKeyBytes, '\0');
    if (!ready())
        return QByteArray();
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

QString CSecretBox::Seal(const QByteArray& key, const QString& plain) {
    if (plain.isEmpty())
        return QString();
    // A key of the wrong size also gives empty text, just as an empty PLAIN does.
    if (key.size() != kKeyBytes || !ready())
        return QString();
    const QByteArray message = plain.toUtf8();
    // The layout is the nonce (24 bytes), then the tag (16 bytes), then the cipher text. A 5-byte
    // message makes 45 bytes, which is 60 base64 characters and 63 characters with the prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(kPrefix + out.toBase64());
}

bool CSecretBox::Open(const QByteArray& key, const QString& sealed, QString& plain) {
    // PLAIN is cleared first, so a failed open never leaves earlier text in it.
    plain.clear();
    if (sealed.isEmpty())
        return true;
    const QByteArray text = sealed.toLatin1();
    if (key.size() != kKeyBytes || !text.startsWith(kPrefix) || !ready())
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.mid(kPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than 40 decoded bytes cannot hold a nonce and a tag, so such text fails before
    // decryption.
    if (!decoded || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // cipherSize counts the tag as well. A 45-byte box gives 21, and 21 minus 16 leaves 5 bytes of
    // message.
    const int cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return false;
    plain = QString::fromUtf8(message);
    // The decrypted bytes are zeroed once they have been converted into PLAIN.
    sodium_memzero(message.data(), message.size());
    return true;
}

QString CSecretBox::Fingerprint(const QByteArray& key) {
    if (key.size() != kKeyBytes || !ready())
        return QString();
    static const unsigned char context[] = "pavlin-key-fingerprint";
    unsigned char hash[16];
    // The context string keys the hash. sizeof minus 1 leaves out its terminating null, and the
    // 16-byte digest becomes 32 hex characters.
    crypto_generichash(hash, sizeof hash, context, sizeof context - 1,
                       reinterpret_cast<const unsigned char*>(key.constData()), key.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

bool CSecretBox::ReadKeyFile(const QString& path, QByteArray& key, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // At most 128 characters are read and then trimmed. Sixty-four hex digits give 32 bytes; more
    // or fewer digits fail the length check below.
    const QByteArray bytes = QByteArray::fromHex(file.read(4 * kKeyBytes).trimmed());
    if (bytes.size() != kKeyBytes) {
        if (error)
            *error = QStringLiteral("密钥文件格式不正确。");
        return false;
    }
    key = bytes;
    return true;
}

bool CSecretBox::WriteKeyFile(const QString& path, const QByteArray& key, QString* error) {
    if (key.size() != kKeyBytes) {
        if (error)
            *error = QStringLiteral("密钥不正确。");
        return false;
    }
    // Made for its owner only from the first byte: no moment where another user could read the key.
    QFile::remove(path);
    QFile file(path);
    // NewOnly makes the open fail if the path exists again after the remove, instead of writing
    // into a file that has some other mode.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key.toHex() + '\n') < 0 || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
