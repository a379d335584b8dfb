/*
 * Holds one user's device settings in memory between the settings store and the editors. Load
 * fills the JR signer fields, both ports and all kHxSlots HX slots from CPwdMachineSettings. Set
 * changes one stored key at a time, and Refusal and HxRefusal run the panel checks. Save writes
 * the JR fields, ports and slots back in one transaction on the settings' connection, and Shown
 * lists the keys for display. Save writes the in-memory ports and slots, so Load should run first
 * or the defaults replace what is stored.
 */
#include "pwdmachine/PwdMachineConfig.h"

#include "db/AdoConnection.h"
#include "pwdmachine/PwdMachineSettings.h"

#include <QRegularExpression>

namespace {
// Trims and parses VALUE. On failure OUT is untouched and ERROR, when given, names KEY. Any
// integer passes, zero and negatives included ("-3" sets -3).
bool ToInt(const QString& value, int& out, QString* error, const QString& key) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("%1 需要一个整数。").arg(key);
        return false;
    }
    out = v;
    return true;
}

// Only the exact texts "0" and "1" pass after trimming. "true" or "2" fail with ERROR naming KEY
// and leave OUT unchanged.
bool ToBool(const QString& value, bool& out, QString* error, const QString& key) {
    const QString v = value.trimmed();
    if (v != QLatin1String("0") && v != QLatin1String("1")) {
        if (error)
            *error = QStringLiteral("%1 只能是 0 或 1。").arg(key);
        return false;
    }
    out = v == QLatin1String("1");
    return true;
}

// An empty password stays empty, so a display can tell an unset password from a set one. Any other
// value shows as six asterisks, whatever its length.
QString Masked(const QString& s) {
    return s.isEmpty() ? QString() : QStringLiteral("******");
}
} // namespace

CPwdMachineConfig::CPwdMachineConfig(CPwdMachineSettings& settings) : m_settings(settings) {}

// A JR failure returns before the ports or slots change. A stored port that does not read as a
// positive number (ReadInt gives 0 for empty text) falls back to 1. hx is rebuilt with one entry
// per slot, and a password that cannot be opened stops the loop, leaving hx partly filled.
bool CPwdMachineConfig::Load(QString* error) {
    if (!jr.Load(m_settings, error))
        return false;
    const int jrStored = m_settings.ReadInt("JRPM_ComNum");
    const int hxStored = m_settings.ReadInt("HXPM_ComNum");
    jrPort = jrStored > 0 ? jrStored : 1;
    hxPort = hxStored > 0 ? hxStored : 1;
    hx.clear();
    for (int n = 1; n <= kHxSlots; ++n) {
        HxSlotStruct slot;
        slot.account = m_settings.Read(QStringLiteral("HXAccount%1").arg(n));
        if (!m_settings.ReadSecret(QStringLiteral("HXAccount%1Pwd").arg(n), slot.password)) {
            if (error)
                *error = m_settings.ErrorText();
            return false;
        }
        hx << slot;
    }
    return true;
}

bool CPwdMachineConfig::Set(const QString& key, const QString& value, QString* error) {
    // Capture 2 is empty for an account key and "Pwd" for a password key, so "HXAccount3Pwd"
    // writes hx[2].password.
    static const QRegularExpression slotKey(QStringLiteral("^HXAccount(\\d+)(Pwd)?$"));
    const QRegularExpressionMatch m = slotKey.match(key);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // Slot numbers outside 1..kHxSlots, such as "HXAccount0" or "HXAccount21", are refused.
        if (n < 1 || n > kHxSlots) {
            if (error)
                *error = QStringLiteral("HX 账号位置 1 到 %1。").arg(kHxSlots);
            return false;
        }
        // Pads hx with empty slots up to N, so Set works even before Load has filled the list.
        while (hx.size() < n)
            hx << HxSlotStruct();
        (m.captured(2).isEmpty() ? hx[n - 1].account : hx[n - 1].password) = value;
        return true;
    }
    if (key == QLatin1String("JRPM_IsUseMach"))
        return ToBool(value, jr.enabled, error, key);
    if (key == QLatin1String("JRPM_ComNum"))
        return ToInt(value, jrPort, error, key);
    if (key == QLatin1String("HXPM_ComNum"))
        return ToInt(value, hxPort, error, key);
    if (key == QLatin1String("JRPM_SignatoryNum"))
        return ToInt(value, jr.signatoryNum, error, key);
    if (key == QLatin1String("JRPM_IsAssessor"))
        return ToBool(value, jr.hasAssessor, error, key);
    if (key == QLatin1String("JRPM_AssessorNum"))
        return ToInt(value, jr.assessorNum, error, key);
    if (key == QLatin1String("JRPM_IsAccredit"))
        return ToBool(value, jr.hasAccredit, error, key);
    if (key == QLatin1String("JRPM_AccreditNum"))
        return ToInt(value, jr.accreditNum, error, key);
    // The three JR password keys take VALUE as given, with no check here.
    QString* secret = key == QLatin1String("JRPM_SignatoryPwd")  ? &jr.signatoryPwd
                      : key == QLatin1String("JRPM_AssessorPwd") ? &jr.assessorPwd
                      : key == QLatin1String("JRPM_AccreditPwd") ? &jr.accreditPwd
                                                                 : nullptr;
    if (secret) {
        *secret = value;
        return true;
    }
    if (error)
        *error = QStringLiteral("未知的密码器设置：%1").arg(key);
    return false;
}

// The HX grid is checked only when JR has nothing to refuse, so at most one message comes back.
QString CPwdMachineConfig::Refusal() const {
    const QString jrRefusal = jr.Refusal();
    return jrRefusal.isEmpty() ? HxRefusal() : jrRefusal;
}

// Returns the first slot, numbered from 1, whose account exceeds 32 characters or whose password
// exceeds 6. A slot's account is checked before its password.
QString CPwdMachineConfig::HxRefusal() const {
    for (int i = 0; i < hx.size(); ++i) {
        if (hx[i].account.size() > 32)
            return QStringLiteral("第%1行的账号超过了32位。").arg(i + 1);
        if (hx[i].password.size() > 6)
            return QStringLiteral("第%1行的账号密码超过了6位。").arg(i + 1);
    }
    return QString();
}

bool CPwdMachineConfig::Save(QString* error) {
    CAdoConnection& conn = m_settings.Connection();
    conn.BeginTrans();
    // The && chain and the ok test in the loop stop at the first failed write. From then on
    // nothing more is written and the transaction is rolled back.
    bool ok = jr.Save(m_settings, error) && m_settings.SaveInt("JRPM_ComNum", jrPort, "密码器端口号") &&
              m_settings.SaveInt("HXPM_ComNum", hxPort, "密码器端口号");
    for (int i = 0; ok && i < hx.size(); ++i) {
        const int n = i + 1;
        const QString acctKey = QStringLiteral("HXAccount%1").arg(n),
                      pwdKey = acctKey + QStringLiteral("Pwd");
        // An empty slot that never held anything gets no rows.
        if (hx[i].account.isEmpty() && hx[i].password.isEmpty() && m_settings.Read(acctKey).isEmpty() &&
            m_settings.Read(pwdKey).isEmpty())
            continue;
        // SaveSecret seals the password, so a clear password left by an older release gets sealed
        // here.
        ok = m_settings.Save(acctKey, hx[i].account, QStringLiteral("HX帐号%1").arg(n)) &&
             m_settings.SaveSecret(pwdKey, hx[i].password, QStringLiteral("HX帐号%1密码").arg(n));
    }
    if (ok)
        ok = conn.CommitTrans();
    else
        conn.RollbackTrans();
    // An error already set, for example by jr.Save, is kept. Otherwise the settings' error wins,
    // and the connection's is used when that one is empty, as after a failed commit.
    if (!ok && error && error->isEmpty())
        *error = m_settings.ErrorText().isEmpty() ? conn.ErrorText() : m_settings.ErrorText();
    return ok;
}

// Fixed keys come first in a set order. HX slots follow only when their account or password is
// set, each as an account row and then a masked password row. Rows keep their slot number, so with
// slot 2 empty, slot 3 still shows as HXAccount3.
QList<QPair<QString, QString>> CPwdMachineConfig::Shown() const {
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<QPair<QString, QString>> out{
        {"JRPM_IsUseMach", b(jr.enabled)},
        {"JRPM_ComNum", QString::number(jrPort)},
        {"JRPM_SignatoryNum", QString::number(jr.signatoryNum)},
        {"JRPM_SignatoryPwd", Masked(jr.signatoryPwd)},
        {"JRPM_IsAssessor", b(jr.hasAssessor)},
        {"JRPM_AssessorNum", QString::number(jr.assessorNum)},
        {"JRPM_AssessorPwd", Masked(jr.assessorPwd)},
        {"JRPM_IsAccredit", b(jr.hasAccredit)},
        {"JRPM_AccreditNum", QString::number(jr.accreditNum)},
        {"JRPM_AccreditPwd", Masked(jr.accreditPwd)},
        {"HXPM_ComNum", QString::number(hxPort)},
    };
    for (int i = 0; i < hx.size(); ++i)
        if (!hx[i].account.isEmpty() || !hx[i].password.isEmpty()) {
            out << qMakePair(QStringLiteral("HXAccount%1").arg(i + 1), hx[i].account);
            out << qMakePair(QStringLiteral("HXAccount%1Pwd").arg(i + 1), Masked(hx[i].password));
        }
    return out;
}
