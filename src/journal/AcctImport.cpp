/*
 * Imports bank accounts from a table of text rows. For each of six fields, the first row is
 * searched for its key or its heading. Every later row is turned into an AcctInfoStruct and added
 * through CAcctInfo inside one CDbTransaction. A row with an empty name, a name already in use, or
 * a bank number already in use is skipped rather than refused. The first failed add ends the run,
 * and the transaction is then not committed.
 */
#include "journal/AcctImport.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctInfo.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"

namespace {
const char* const kKeys[] = {"AcctName", "OpenBank", "AcctNum", "UnitName", "Province", "City"};
const char* const kHeadings[] = {"账户名称", "开户银行", "帐号", "单位名称", "省", "市县"};
} // namespace

CAcctImport::CAcctImport(const JournalContext& context) : m_ctx(context) {}

int CAcctImport::Run(const QList<QStringList>& rows) {
    if (!m_ctx.Can(QStringLiteral("ACCTMANAGE"))) {
        Prompt().Message(QStringLiteral("您没有维护账户的权限。"));
        return -1;
    }
    QList<int> at;
    // For each field, the header row is searched for both the key and the heading. The larger
    // index is kept, so a column found under either name wins, and a negative index remains only
    // when neither is present.
    for (int i = 0; i < 6; ++i) {
        const QStringList names = {QString::fromLatin1(kKeys[i]), QString::fromUtf8(kHeadings[i])};
        const QList<int> found = CTableReader::Columns(rows.value(0), names);
        at << std::max(found[0], found[1]);
    }
    if (at[0] < 0) {
        Prompt().Message(QStringLiteral("导入的表格中没有“账户名称”列。"));
        return -1;
    }
    CAdoConnection& conn = m_ctx.Conn();
    CAcctInfo accts(&conn);
    CDbTransaction tx(conn);
    int made = 0;
    // The loop runs only while the transaction is active and every add so far has succeeded. Once
    // ok is false it ends, and the error prompt below is shown.
    bool ok = tx.IsActive();
    for (int r = 1; ok && r < rows.size(); ++r) {
        // A field whose column is missing gives an empty cell, and so does a row too short to
        // reach that column, since QStringList::value returns an empty string past the end.
        auto cell = [&](int field) { return at[field] < 0 ? QString() : rows[r].value(at[field]).trimmed(); };
        AcctInfoStruct a;
        a.acctName = cell(0);
        a.bankName = cell(1);
        a.fullBankName = cell(1);
        a.bankAcct = cell(2);
        a.unitName = cell(3);
        a.province = cell(4);
        a.city = cell(5);
        // The isEmpty test keeps an empty bank number from being looked up, so accounts without a
        // number are never treated as duplicates of each other.
        if (a.acctName.isEmpty() || accts.FindByName(a.acctName) > 0 ||
            (!a.bankAcct.isEmpty() && accts.FindByBankAcct(a.bankAcct) > 0))
            continue;
        a.acctType = AcctInfoStruct::Bank;
        // When the context has no year (zero or less), the current calendar year is used. For
        // example, year Y gives January 1 of Y at midnight.
        a.createDate =
            QDateTime(QDate(m_ctx.year > 0 ? m_ctx.year : QDate::currentDate().year(), 1, 1), QTime(0, 0));
        a.creator = m_ctx.userName;
        ok = accts.Add(a) > 0;
        made += ok ? 1 : 0;
    }
    if (!ok || !tx.Commit()) {
        Prompt().Message(QStringLiteral("导入账户失败：") + conn.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return -1;
    }
    Prompt().Message(QStringLiteral("导入完成! 共导入数据 %1 条!").arg(made));
    return made;
}
