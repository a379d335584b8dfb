#pragma once

#include "journal/JournalContext.h"

#include <QList>
#include <QStringList>

// "导入账户": bank accounts from a table whose first row names the columns, by their keys or headings:
// AcctName "账户名称", OpenBank "开户银行", AcctNum "帐号", UnitName "单位名称", Province "省", City "市县".
// Each row becomes a bank account, not enabled, starting on the first day of the account set's year. A row
// without a name, or whose name or number another account has, is left out. One transaction.
class CAcctImport {
public:
    explicit CAcctImport(const JournalContext& context);
    // The number of accounts made (told as "导入完成! 共导入数据 %d 条!"); -1 when refused or failed.
    int Run(const QList<QStringList>& rows);

private:
    JournalContext m_ctx;
};
