#pragma once

#include "basedata/BaseArchive.h"

// A currency as its editor and the pickers use it.
struct CurTypeStruct {
    int id = 0;
    QString curTypeName;
    QString cSymbol;
    QString eSymbol;
    QString sSymbol;
    double exchangeRate = 1;
    QString mCode;
};

// The currencies (class 7, CN_CurType), without categories. Saving a name that exists only canceled
// overwrites that row and revives it.
class CBaseCurType : public CBaseArchive {
public:
    explicit CBaseCurType(CAdoConnection* connection = nullptr);
    bool HasLevels() const override { return false; }

    static QList<BaseValueStruct> Values(const CurTypeStruct& c);
    static CurTypeStruct FromItem(const BaseItemStruct& item);
    // Adds or revives (ID > 0), kBaseDuplicate, kBaseFailed.
    int SaveCurType(const CurTypeStruct& c);
};
