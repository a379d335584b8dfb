#include "app/PasswordHash.h"

#include <sodium.h>

namespace PasswordHash {

QString Hash(const QString& password) {
    if (password.isEmpty())
        return QString();
    if (sodium_init() < 0)
        return QString();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool Verify(const QString& stored, const QString& password) {
    if (stored.isEmpty())
        return password.isEmpty();
    if (sodium_init() < 0)
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

} // namespace PasswordHash
