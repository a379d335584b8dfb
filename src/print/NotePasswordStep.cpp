/*
 * Computes a note's payment password before a print, using the device that CNotePrintSeams
 * supplies. Run checks that a device is configured and hands it to Use. Use maps the five roles in
 * kRoles to parts through the note's scheme and settles once per note whether the device is used.
 * It then checks the amount and number and writes the device's result into the password part. The
 * return code names the check that stopped the print, and m_computed records whether a password
 * was written.
 */
#include "print/NotePasswordStep.h"

#include "billform/Formex.h"
#include "platform/Prompt.h"
#include "print/NotePartValues.h"
#include "print/NotePrintSeams.h"
#include "register/NoteScheme.h"

#include <QDate>

namespace {
struct RoleStruct {
    const char* key;
    const char* label;
};
// The five parts the device needs, in the order they are checked.
const RoleStruct kRoles[] = {{"Money", "出票金额"},
                             {"PayerAcct", "付款人账号"},
                             {"Date", "出票日期"},
                             {"NoteNumber", "票据编号"},
                             {"PayPw", "支付密码"}};
// Must equal the size of kRoles, because Use indexes parts[] by position: 0 amount, 1 payer
// account, 2 date, 3 number, 4 password.
constexpr int kRoleCount = 5;
} // namespace

CNotePasswordStep::CNotePasswordStep(CFormex& formex, const QString& noteId, const QString& noteTypeName,
                                     CAdoConnection& connection)
    : m_formex(formex), m_noteId(noteId), m_typeName(noteTypeName), m_conn(connection) {}

int CNotePasswordStep::NoteKind(const QString& noteTypeName) {
    // The cheque test runs first, so a type name that contains both words gives 1.
    if (noteTypeName.contains(QStringLiteral("支票")))
        return 1;
    if (noteTypeName.contains(QStringLiteral("汇")))
        return 4;
    return 5;
}

void CNotePasswordStep::Tell(const QString& text, PromptIcon icon) {
    if (!m_quiet)
        Prompt().Message(text, IPrompt::DefaultCaption(), icon);
}

int CNotePasswordStep::Run() {
    // Reset first, so Computed reflects only this run, including its early returns.
    m_computed = false;
    INotePayPwDevice* device = CNotePrintSeams::PayPwDevice();
    if (!device || !device->Configured())
        return 0;
    return Use(*device);
}

int CNotePasswordStep::Use(INotePayPwDevice& device) {
    const CNoteScheme scheme = CNoteScheme::Read(m_conn, m_noteId);
    int parts[kRoleCount] = {};
    bool all = true;
    for (int i = 0; i < kRoleCount; ++i) {
        const QString name = scheme.PartFor(kRoles[i].key);
        // A role with no part name in the scheme, or with a name the template lacks, gets 0, and
        // all becomes false.
        parts[i] = name.isEmpty() ? 0 : m_formex.FindPartByName(name);
        all = all && parts[i] > 0;
    }
    QString status = device.NoteStatus(m_noteId);
    // The user is asked only while the device holds no status for this note and every role has a
    // part. The answer is kept with the device as "1" or "0", so later runs do not ask again. The
    // question is shown even in quiet mode.
    if (status.isEmpty() && all) {
        const bool use =
            Prompt().Question(QStringLiteral(" 此票据是否要使用密码器?"), PromptButtons::OkCancel,
                              IPrompt::DefaultCaption(), PromptIcon::Warning) == PromptAnswer::Ok;
        status = use ? QStringLiteral("1") : QStringLiteral("0");
        device.SetNoteStatus(m_noteId, status);
    }
    // Any status other than "1" lets the print go on without a password, including the empty
    // status left when a role had no part.
    if (status != QLatin1String("1"))
        return 0;
    // Reached only with a stored "1": the first role without a part is named in the message and
    // the step returns 1.
    for (int i = 0; i < kRoleCount; ++i) {
        if (parts[i] > 0)
            continue;
        const QString role = QString::fromUtf8(kRoles[i].label);
        Tell(QStringLiteral(
                 "系统发现当前票据上没有设置与“%1”对应的部件，要使用密码器功能,请设置与“%1”"
                 "对应的部件。设置方法：\n\u3000\u3000在票据打印页面中,选中一张票据后点击右侧的“设置"
                 "管理方案”")
                 .arg(role));
        return 1;
    }
    const double amount = m_formex.GetPartValue(parts[0]);
    // Written as a negation so that a NaN amount fails as well.
    if (!(amount > 0)) {
        Tell(QStringLiteral("金额必需大于0"));
        return 2;
    }
    const QString number = NotePartValues::Stored(m_formex, parts[3]);
    if (number.isEmpty()) {
        Tell(QStringLiteral("当前启用了密码器的功能，但票据编号为空，请输入票据编号。"));
        return 3;
    }
    // Stored gives a date as yyyy-MM-dd, which ISODate parses; an unparsable text gives an invalid
    // QDate, which is passed to the device unchanged.
    const QDate date = QDate::fromString(NotePartValues::Stored(m_formex, parts[2]), Qt::ISODate);
    const QString password = device.Compute(NotePartValues::Stored(m_formex, parts[1]), date, number, amount,
                                            NoteKind(m_typeName));
    // An empty result is taken as the device's failure, and its LastError text is shown.
    if (password.isEmpty()) {
        Tell(device.LastError(), PromptIcon::Error);
        return 4;
    }
    m_formex.SetPartText(parts[4], password);
    m_computed = true;
    return 0;
}
