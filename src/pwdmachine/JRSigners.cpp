/*
 * Loads, saves, checks and encodes the JR signers. Load reads the flags and numbers, then the
 * three sealed passwords. Save writes all nine settings in one transaction. Block depends on
 * Refusal for the panel's checks and builds the 30-byte block that the 'e' command carries.
 */
#include "pwdmachine/JRSigners.h"

#include "db/AdoConnection.h"
#include "pwdmachine/PwdMachineSettings.h"

namespace {
bool NumberOk(int n) {
    return n >= 1 && n <= 16;
}

// Each signer takes a 10-byte slot: marker, number minus 1 as one lower-case hex digit (12 gives
// 'b'), then the password; bytes left over stay 'f'. The signatory passes marker 0, so slot byte 0
// keeps its 'f'.
void Put(QByteArray& block, int offset, char marker, int number, const QString& pwd) {
    if (marker)
        block[offset] = marker;
    block[offset + 1] = QByteArray::number(number - 1, 16).at(0);
    const QByteArray p = pwd.toLatin1();
    for (int i = 0; i < p.size(); ++i)
        block[offset + 2 + i] = p.at(i);
}
} // namespace

bool JRSignersStruct::Load(CPwdMachineSettings& s, QString* error) {
    enabled = s.ReadBool("JRPM_IsUseMach");
    signatoryNum = s.ReadInt("JRPM_SignatoryNum");
    hasAssessor = s.ReadBool("JRPM_IsAssessor");
    assessorNum = s.ReadInt("JRPM_AssessorNum");
    hasAccredit = s.ReadBool("JRPM_IsAccredit");
    accreditNum = s.ReadInt("JRPM_AccreditNum");
    // && stops at the first secret that cannot be read, so the passwords after it keep their
    // earlier values.
    const bool ok = s.ReadSecret("JRPM_SignatoryPwd", signatoryPwd) &&
                    s.ReadSecret("JRPM_AssessorPwd", assessorPwd) &&
                    s.ReadSecret("JRPM_AccreditPwd", accreditPwd);
    if (!ok && error)
        *error = s.ErrorText();
    return ok;
}

bool JRSignersStruct::Save(CPwdMachineSettings& s, QString* error) const {
    CAdoConnection& conn = s.Connection();
    conn.BeginTrans();
    bool ok = s.SaveBool("JRPM_IsUseMach", enabled, QString()) &&
              s.SaveInt("JRPM_SignatoryNum", signatoryNum, "签发人编号") &&
              s.SaveSecret("JRPM_SignatoryPwd", signatoryPwd, "签发人密码") &&
              s.SaveBool("JRPM_IsAssessor", hasAssessor, "是否有审核人") &&
              s.SaveInt("JRPM_AssessorNum", assessorNum, "审核人编号") &&
              s.SaveSecret("JRPM_AssessorPwd", assessorPwd, "审核人密码") &&
              s.SaveBool("JRPM_IsAccredit", hasAccredit, "是否有授权人") &&
              s.SaveInt("JRPM_AccreditNum", accreditNum, "授权人编号") &&
              s.SaveSecret("JRPM_AccreditPwd", accreditPwd, "授权人密码");
    // A failed write rolls the whole set back; a commit that fails also returns false.
    if (ok)
        ok = conn.CommitTrans();
    else
        conn.RollbackTrans();
    if (!ok && error)
        *error = s.ErrorText();
    return ok;
}

QString JRSignersStruct::Refusal() const {
    if (!enabled)
        return QString();
    if (!NumberOk(signatoryNum))
        return QStringLiteral("请正确输入签发人的编号。1到16。");
    if (signatoryPwd.size() != 6)
        return QStringLiteral("请输入6位签发人员密码。");
    // The assessor and the authoriser are checked only when present; the authoriser takes 6
    // characters (password) or 8 (card).
    if (hasAssessor && !NumberOk(assessorNum))
        return QStringLiteral("请正确输入审核人的编号。1到16。");
    if (hasAssessor && assessorPwd.size() != 6)
        return QStringLiteral("请输入6位审核人密码。");
    if (hasAccredit && !NumberOk(accreditNum))
        return QStringLiteral("请正确输入授权人的编号。1到16。");
    if (hasAccredit && accreditPwd.size() != 6 && accreditPwd.size() != 8)
        return QStringLiteral("请输入6位授权人口令或者8位授权卡口令。");
    return QString();
}

QByteArray JRSignersStruct::Block(bool withAccredit) const {
    // Passwords travel as single bytes; anything else could not be what the device holds.
    auto ascii = [](const QString& s) {
        for (QChar c : s)
            if (c.unicode() < 0x21 || c.unicode() > 0x7E)
                return false;
        return true;
    };
    // Refusal is empty for a disabled set, so enabled is tested here on its own. All three
    // passwords must be printable ASCII, including those of signers who are absent.
    if (!enabled || !Refusal().isEmpty() || !ascii(signatoryPwd) || !ascii(assessorPwd) ||
        !ascii(accreditPwd))
        return QByteArray();
    QByteArray block(30, 'f');
    Put(block, 0, 0, signatoryNum, signatoryPwd);
    if (hasAssessor)
        Put(block, 10, '1', assessorNum, assessorPwd);
    if (hasAccredit && withAccredit)
        Put(block, 20, '2', accreditNum, accreditPwd);
    return block;
}
