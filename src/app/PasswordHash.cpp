/*
 * Hashes passwords with libsodium's crypto_pwhash_str at the interactive limits, and verifies them
 * against the stored string. An empty password maps to an empty stored value, and an empty stored
 * value matches only the empty password. A replaceable hasher is held in a function-local static,
 * so Hash can use another function instead. Verify always uses libsodium.
 */
#include "app/PasswordHash.h"

#include <sodium.h>

namespace PasswordHash {

namespace {
std::function<bool(const QByteArray&, QString&)>& hasher() {
    // A function-local static, so it exists as soon as Hash or SetHasher first asks for it,
    // whatever the order of static initialization.
    static std::function<bool(const QByteArray&, QString&)> h;
    return h;
}

bool sodiumHash(const QByteArray& bytes, QString& stored) {
    if (sodium_init() < 0)
        return false;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    stored = QString::fromLatin1(out);
    return true;
}
} // namespace

bool Hash(const QString& password, QString& stored) {
    stored.clear();
    if (password.isEmpty())
        return true;
    QString made;
    // When a hasher is installed, it takes the place of libsodium.
    const bool ok = hasher() ? hasher()(password.toUtf8(), made) : sodiumHash(password.toUtf8(), made);
    // Whatever produced it, the result must start with "$argon2", or Hash reports failure and
    // STORED stays empty.
    if (!ok || !IsHash(made))
        return false;
    stored = made;
    return true;
}

bool Verify(const QString& stored, const QString& password) {
    // The counterpart of Hash: the empty password is stored as an empty value, not hashed.
    if (stored.isEmpty())
        return password.isEmpty();
    if (sodium_init() < 0)
        return false;
    // The stored hash is ASCII, so Latin-1 gives back the bytes that sodiumHash produced.
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

bool IsHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2"));
}

void SetHasher(std::function<bool(const QByteArray&, QString&)> h) {
    hasher() = std::move(h);
}

} // namespace PasswordHash
