#pragma once

#include "journal/AcctBookStruct.h"

#include <QString>

// A statement line as the lists read it from CN_AcctBookView: the row and the names joined in.
struct BankBillRowStruct {
    AcctBookStruct line;
    QString settleModeName;
    QString unitName;
};
