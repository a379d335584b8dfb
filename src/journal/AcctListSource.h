#pragma once

#include "widgets/ListRowSource.h"

class CAdoConnection;

// The account list ("账户名称", "账户类型", "账号", "建账日", "状态", "是否冻结", "币种"): every account by
// type, then name. Keys: ID, AcctName, AcctType, BankAcct, CreateDate, IsUsed, IsFreeze, Currency.
class CAcctListSource : public IListRowSource {
public:
    explicit CAcctListSource(CAdoConnection* connection);
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;

private:
    CAdoConnection* m_conn;
};
