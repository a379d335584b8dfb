/*
 * Gives the journal scheme its fixed key list and label lookup, on top of CNoteRelateExtInfo with
 * relation type kRelateType.
 */
#include "register/NoteAcctAssistant.h"

CNoteAcctAssistant::CNoteAcctAssistant(CAdoConnection* connection)
    : CNoteRelateExtInfo(kRelateType, connection) {}

const QList<RelateKeyStruct>& CNoteAcctAssistant::Keys() {
    // Built once, on the first call, and shared by Keys and Label.
    static const QList<RelateKeyStruct> keys = {
        {"日期", "Date"},       {"出纳编号", "CashNum"},    {"凭证编号", "Voucher"},
        {"结算号", "SettleID"}, {"结算方式", "SettleMode"}, {"账户名称", "AcctName"},
        {"账号", "BankAcct"},   {"往来单位", "OpUnit"},     {"往来单位账号", "OpUnitAcct"},
        {"金额", "Money"},      {"摘要", "Summary"},        {"核算项目", "Project"},
        {"部门", "Dept"},       {"职员", "Person"},         {"自定义1", "Custom1"},
        {"自定义2", "Custom2"}, {"自定义3", "Custom3"},
    };
    return keys;
}

QString CNoteAcctAssistant::Label(const QString& key) {
    return LabelOf(Keys(), key);
}
