#pragma once

#include <QDateTime>
#include <QString>

// One account set: a row of CN_Account.
struct AccountStruct {
    int id = 0;
    QString number; // the ID as three digits
    QString acctName;
    int acctYear = 0;
    QDateTime createDate;
    QString unitName;
    QString unitAddress;
    QString ulAcct; // the linked general-ledger account set
    int haveClose = 0;
};
