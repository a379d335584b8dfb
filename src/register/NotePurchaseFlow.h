#pragma once

#include "register/RegisterContext.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What the purchase dialog collects.
struct NotePurchaseStruct {
    int acctId = 0;
    QString prefix;
    QString start;
    int count = 0;
    QMap<QString, QString> passwords; // number -> preset payment password (plain, sealed on storing)
};

// Purchase of a number range ("票据购买登记") and the preset payment passwords of its numbers.
class CNotePurchaseFlow {
public:
    explicit CNotePurchaseFlow(RegisterContext context);
    // Stores every number of the range as a blank entry, or nothing: a number already held is named.
    bool Purchase(const NotePurchaseStruct& purchase);
    // The numbers of the range for the password dialog; refuses ("请先指定票据编号范围。") an empty one.
    static bool RangeForPasswords(const NotePurchaseStruct& purchase, QStringList& numbers);
    // Reads a "票据编号"/"支付密码" table and fills the passwords of the numbers in NUMBERS; the count
    // imported is told. False when the file cannot be used.
    static bool ImportPasswords(const QString& path, const QStringList& numbers,
                                QMap<QString, QString>& passwords, int* imported = nullptr);

private:
    RegisterContext m_ctx;
};
