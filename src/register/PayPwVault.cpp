/*
 * Seals and opens preset payment passwords with a key kept in a file in the configuration folder.
 * The key is checked against a fingerprint stored in CN_NoteManageParam with NoteAcctID and UserID
 * 0. Seal, Open and ExportKey all reach the key through Key, which caches it in m_key once LoadKey
 * has read or made the file and compared fingerprints, so the check runs once per vault. ImportKey
 * clears the cache and writes the file before calling Key again. The imported key is therefore
 * checked again and, when the account set has no fingerprint yet, recorded.
 */
#include "register/PayPwVault.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "platform/AppPaths.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFileInfo>

namespace {
const char* kFingerprintParam = "PayPwKeyFingerprint";
const QString kCannotOpen = QStringLiteral("无法解密");
const QString kOtherKey = QStringLiteral("本工作站的支付密码密钥与账套使用的密钥不同，请先导入账套的密钥。");
} // namespace

// A null connection falls back to the account-set connection.
CPayPwVault::CPayPwVault(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CPayPwVault::KeyPath() {
    return QDir(CAppPaths::ConfigFolder()).filePath(QStringLiteral("PayPw.key"));
}

QString CPayPwVault::StoredFingerprint() {
    return m_conn->QueryString(
        "SELECT ParaValue FROM CN_NoteManageParam WHERE ParaName=? AND NoteAcctID=0 AND "
        "UserID=0",
        {kFingerprintParam});
}

// After the first success the cached key is returned without reading the file or the stored
// fingerprint again.
bool CPayPwVault::Key(QByteArray& key, bool create, QString* error) {
    if (!m_key.isEmpty()) {
        key = m_key;
        return true;
    }
    if (!LoadKey(key, create, error))
        return false;
    m_key = key;
    return true;
}

bool CPayPwVault::LoadKey(QByteArray& key, bool create, QString* error) {
    const QString path = KeyPath();
    if (QFileInfo::exists(path)) {
        if (!CSecretBox::ReadKeyFile(path, key, error))
            return false;
    } else if (!create) {
        if (error)
            *error = kCannotOpen;
        return false;
    } else {
        QDir().mkpath(QFileInfo(path).absolutePath());
        key = CSecretBox::NewKey();
        if (!CSecretBox::WriteKeyFile(path, key, error))
            return false;
    }
    const QString mine = CSecretBox::Fingerprint(key);
    const QString stored = StoredFingerprint();
    // The first workstation that needs a key with create set records its fingerprint, and the
    // account set then belongs to that key.
    if (stored.isEmpty() && create) {
        if (!m_conn->Execute(
                "INSERT INTO CN_NoteManageParam (ParaName,ParaValue,UserID,NoteAcctID) VALUES (?,?,0,0)",
                {kFingerprintParam, mine})) {
            if (error)
                *error = m_conn->ErrorText();
            return false;
        }
        return true;
    }
    // Otherwise the file's key must match the record. A sealing caller is told that another key is
    // in use; an opening caller is told only that the text cannot be decrypted.
    if (stored != mine) {
        if (error)
            *error = create ? kOtherKey : kCannotOpen;
        return false;
    }
    return true;
}

bool CPayPwVault::Seal(const QString& plain, QString& sealed, QString* error) {
    sealed.clear();
    // An empty password is stored empty and needs no key.
    if (plain.isEmpty())
        return true;
    QByteArray key;
    if (!Key(key, true, error))
        return false;
    sealed = CSecretBox::Seal(key, plain);
    return !sealed.isEmpty();
}

bool CPayPwVault::Open(const QString& sealed, QString& plain, QString* error) {
    plain.clear();
    if (sealed.isEmpty())
        return true;
    QByteArray key;
    if (!Key(key, false, error))
        return false;
    if (CSecretBox::Open(key, sealed, plain))
        return true;
    if (error)
        *error = kCannotOpen;
    return false;
}

bool CPayPwVault::ExportKey(const QString& path, QString* error) {
    QByteArray key;
    return Key(key, true, error) && CSecretBox::WriteKeyFile(path, key, error);
}

bool CPayPwVault::ImportKey(const QString& path, QString* error) {
    QByteArray key;
    if (!CSecretBox::ReadKeyFile(path, key, error))
        return false;
    const QString stored = StoredFingerprint();
    if (!stored.isEmpty() && stored != CSecretBox::Fingerprint(key)) {
        if (error)
            *error = QStringLiteral("该密钥不是账套使用的密钥。");
        return false;
    }
    QDir().mkpath(QFileInfo(KeyPath()).absolutePath());
    m_key.clear();
    return CSecretBox::WriteKeyFile(KeyPath(), key, error) && Key(key, true, error);
}
