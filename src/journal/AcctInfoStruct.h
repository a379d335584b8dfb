#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One custom journal column of an account: CustomColID 1 to 3 bound to a base-data class and field.
struct AcctCustomRuleStruct {
    int customColId = 0;
    int classId = 0;
    int fieldId = 0;
};

// One row of CN_AcctInfo.
struct AcctInfoStruct {
    enum Type { Cash = 0, Bank = 1, Fiscal = 3 };
    enum Usage { NotEnabled = 0, Enabled = 1, Paused = 2 };

    int id = 0;
    QString acctName;
    int acctType = Cash;
    int period = 0;
    double preBalance = 0, preDebit = 0, preCredit = 0, preBankBalance = 0;
    double fPreBalance = 0, fPreDebit = 0, fPreCredit = 0, fPreBankBalance = 0;
    QDateTime createDate;
    QString creator;
    int currencyId = 0;
    QString bankName, bankAcct, fullBankName, unitName, province, city;
    int isUsed = NotEnabled;
    int isFreeze = 0;
    QString subjectCode, subject2ndClass, subject2ndFld;
    int unitType = 2;
    QString projectClass;
    QList<AcctCustomRuleStruct> customRules;

    // "现金", "银行", "财政拨款"; empty for any other type.
    static QString TypeLabel(int type);
    // "已启用", "暂停" or empty.
    static QString UsageLabel(int usage);
};
