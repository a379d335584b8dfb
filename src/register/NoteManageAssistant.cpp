/*
 * Makes the register scheme relate type 0 of the shared relate-info base and supplies its fixed
 * key list; Label looks keys up in that list through the base's LabelOf.
 */
#include "register/NoteManageAssistant.h"

CNoteManageAssistant::CNoteManageAssistant(CAdoConnection* connection)
    : CNoteRelateExtInfo(kRelateType, connection) {}

const QList<RelateKeyStruct>& CNoteManageAssistant::Keys() {
    // Each pair is label then column key; the list is built once on first call and then shared.
    static const QList<RelateKeyStruct> keys = {
        {"票据编号", "NoteNumber"},
        {"出票金额", "Money"},
        {"限额", "Limitation"},
        {"支付密码", "PayPw"},
        {"出票日期", "Date"},
        {"收款人", "Payee"},
        {"收款人账号", "PayeeAcct"},
        {"收款人开户行", "PayeeBank"},
        {"付款人", "Payer"},
        {"付款人账号", "PayerAcct"},
        {"付款人开户行", "PayerBank"},
        {"票据用途", "Purpose"},
        {"领用人", "User"},
        {"备注", "Remark"},
    };
    return keys;
}

QString CNoteManageAssistant::Label(const QString& key) {
    return LabelOf(Keys(), key);
}
