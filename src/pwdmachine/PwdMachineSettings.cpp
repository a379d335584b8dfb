/*
 * Keeps one user's device settings as CN_AcctParam rows, writing by update-or-insert on name and
 * user. Passwords go through CPayPwVault: sealed values carry the kSealedPrefix, and older clear
 * values still read back. m_error holds the last failure for callers such as CPwdMachineConfig to
 * show.
 */
#include "pwdmachine/PwdMachineSettings.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "register/PayPwVault.h"

namespace {
// What CSecretBox puts before every sealed text.
const QString kSealedPrefix = QStringLiteral("S1:");
} // namespace

// A negative id is replaced by the current user's, so 0 stays a real user id.
CPwdMachineSettings::CPwdMachineSettings(CAdoConnection* connection, int userId)
    : m_conn(connection ? connection : &AccountConnection()),
      m_userId(userId >= 0 ? userId : CAppState::Instance().currentUserID) {}

// The existence check picks UPDATE or INSERT, which keeps one row per name and user. m_error is
// cleared on success, so ErrorText reflects the last write.
bool CPwdMachineSettings::Save(const QString& name, const QString& value, const QString& caption) {
    const QVariantList key{name, m_userId};
    const bool exists = m_conn->HasRows("SELECT * FROM CN_AcctParam WHERE ParaName=? AND UserID=?", key);
    bool ok;
    if (exists)
        ok = m_conn->Execute("UPDATE CN_AcctParam SET ParaValue=?, PF=? WHERE ParaName=? AND UserID=?",
                             {value, caption, name, m_userId});
    else
        ok = m_conn->Execute("INSERT INTO CN_AcctParam(ParaName,ParaValue,PF,UserID) VALUES(?,?,?,?)",
                             {name, value, caption, m_userId});
    m_error = ok ? QString() : m_conn->ErrorText();
    return ok;
}

bool CPwdMachineSettings::SaveInt(const QString& name, int value, const QString& caption) {
    return Save(name, QString::number(value), caption);
}

bool CPwdMachineSettings::SaveBool(const QString& name, bool value, const QString& caption) {
    return Save(name, value ? QStringLiteral("1") : QStringLiteral("0"), caption);
}

QString CPwdMachineSettings::Read(const QString& name) {
    return m_conn->QueryString("SELECT ParaValue FROM CN_AcctParam WHERE ParaName=? AND UserID=?",
                               {name, m_userId});
}

int CPwdMachineSettings::ReadInt(const QString& name) {
    // Empty or non-numeric text reads as 0, and Load's port fallback relies on this.
    return Read(name).trimmed().toInt();
}

bool CPwdMachineSettings::ReadBool(const QString& name) {
    // Only "1" is true; an empty value or any other text is false.
    return Read(name).trimmed() == QLatin1String("1");
}

// Sealing comes before any write, so a key mismatch leaves the stored row unchanged.
bool CPwdMachineSettings::SaveSecret(const QString& name, const QString& plain, const QString& caption) {
    QString sealed;
    if (!CPayPwVault(m_conn).Seal(plain, sealed, &m_error))
        return false;
    return Save(name, sealed, caption);
}

// A value without the sealed prefix, empty included, is returned as it stands and succeeds. Only a
// sealed value the vault cannot open fails, and the vault's error is then replaced by the
// key-mismatch message.
bool CPwdMachineSettings::ReadSecret(const QString& name, QString& plain) {
    const QString stored = Read(name);
    if (!stored.startsWith(kSealedPrefix)) {
        plain = stored;
        return true;
    }
    if (CPayPwVault(m_conn).Open(stored, plain, &m_error))
        return true;
    m_error =
        QStringLiteral("本工作站的密钥与账套使用的密钥不同，无法读取密码器的密码，请先导入账套的密钥。");
    return false;
}

bool CPwdMachineSettings::IsClear(const QString& name) {
    const QString stored = Read(name);
    // An empty value does not count as clear, since there is nothing to seal.
    return !stored.isEmpty() && !stored.startsWith(kSealedPrefix);
}
