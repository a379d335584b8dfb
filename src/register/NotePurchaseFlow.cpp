/*
 * Records a purchased number range as blank register entries and fills the range's preset payment
 * passwords from a file. Purchase first checks the permission, the account and the range, then
 * seals every number's password, all before anything is written. It then inserts the whole range
 * in one call. Only when that insert fails does it search for a number already held, so that it
 * can name it. RangeForPasswords and ImportPasswords supply the numbers and the password map that
 * the purchase later reads.
 */
#include "register/NotePurchaseFlow.h"

#include "db/AdoConnection.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "register/NoteManageInfo.h"
#include "register/NoteNumberRange.h"
#include "register/PayPwVault.h"
#include "register/RegisterClock.h"

#include <QSet>

CNotePurchaseFlow::CNotePurchaseFlow(RegisterContext context) : m_ctx(std::move(context)) {}

bool CNotePurchaseFlow::Purchase(const NotePurchaseStruct& p) {
    if (!m_ctx.Can("NOTEMANAGEADD")) {
        Prompt().Message("您没有添加票据的权限。");
        return false;
    }
    if (p.acctId <= 0) {
        Prompt().Message("请选择一个票据管理账户。");
        return false;
    }
    if (!CNoteNumberRange::Valid(p.start, p.count)) {
        Prompt().Message("起始号码只能是数字（至多18位），张数至少为1。");
        return false;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    const QStringList numbers = CNoteNumberRange::Numbers(p.prefix, p.start, p.count);
    QList<QPair<QString, QString>> rows;
    rows.reserve(numbers.size());
    CPayPwVault vault(&m_ctx.Conn());
    // A number with no entry in PASSWORDS is sealed from an empty string. Any sealing failure
    // stops the purchase before anything is stored.
    for (const QString& n : numbers) {
        QString sealed;
        QString error;
        if (!vault.Seal(p.passwords.value(n), sealed, &error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
            return false;
        }
        rows << qMakePair(n, sealed);
    }
    // The unique index is the duplicate check: the range goes in whole or not at all, also when another
    // workstation buys an overlapping range at the same moment. Only a refused range is searched for the
    // first number held already.
    if (info.InsertNumbers(p.acctId, rows, CRegisterClock::Now()))
        return true;
    // The insert's error is captured before the duplicate search runs, so it can still be shown
    // when the search finds no duplicate.
    const QString failure = info.ErrorText();
    bool ok = false;
    const QString duplicate = info.FirstExisting(p.acctId, numbers, &ok);
    // If the search itself fails, its own error is shown. If it succeeds but finds no held number,
    // the insert's error is shown. Only a found number gets the reset-the-range message.
    if (!ok || duplicate.isEmpty()) {
        Prompt().Message("保存票据失败：" + (ok ? failure : info.ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    Prompt().Message(QStringLiteral("编号:%1 的票据已存在，请重新设置票据号段。").arg(duplicate));
    return false;
}

bool CNotePurchaseFlow::RangeForPasswords(const NotePurchaseStruct& p, QStringList& numbers) {
    numbers = CNoteNumberRange::Numbers(p.prefix, p.start, p.count);
    // Numbers returns an empty list whenever the start or count is not valid.
    if (numbers.isEmpty()) {
        Prompt().Message("请先指定票据编号范围。");
        return false;
    }
    return true;
}

bool CNotePurchaseFlow::ImportPasswords(const QString& path, const QStringList& numbers,
                                        QMap<QString, QString>& passwords, int* imported) {
    // The count is zeroed first, so it reads 0 on every false return.
    if (imported)
        *imported = 0;
    QList<QStringList> rows;
    QString error;
    if (!CTableReader::ReadFile(path, rows, &error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    const QList<int> cols =
        rows.isEmpty() ? QList<int>{-1, -1} : CTableReader::Columns(rows.first(), {"票据编号", "支付密码"});
    if (cols[0] < 0 || cols[1] < 0) {
        Prompt().Message("文件中没有“票据编号”和“支付密码”两列。", IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
        return false;
    }
    const QSet<QString> wanted(numbers.begin(), numbers.end());
    int count = 0;
    // Data rows start after the header row. A row is skipped when its password is blank or its
    // trimmed number is outside the range. If a number appears twice, the later row wins but both
    // are counted.
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const QString number = row.value(cols[0]).trimmed();
        const QString password = row.value(cols[1]).trimmed();
        if (password.isEmpty() || !wanted.contains(number))
            continue;
        // Passwords already in the map for other numbers are kept.
        passwords[number] = password;
        ++count;
    }
    if (imported)
        *imported = count;
    // The message is shown even when no password was imported.
    Prompt().Message(QStringLiteral("共导入支付密码%1个。").arg(count));
    return true;
}
