/*
 * Maps CurTypeStruct to and from archive value lists and items, and saves it through the base
 * class's UpdateItem or AddItem.
 */
#include "basedata/BaseCurType.h"

CBaseCurType::CBaseCurType(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::CurType, QStringLiteral("CN_CurType"), QStringLiteral("CurTypeName"),
                   connection) {}

QList<BaseValueStruct> CBaseCurType::Values(const CurTypeStruct& c) {
    // Only the currency name is passed with the third argument set to true.
    return {BaseValueStruct::Text("CurTypeName", c.curTypeName, true),
            BaseValueStruct::Text("CSymbol", c.cSymbol),
            BaseValueStruct::Text("ESymbol", c.eSymbol),
            BaseValueStruct::Text("SSymbol", c.sSymbol),
            BaseValueStruct::Double("ExchangeRate", c.exchangeRate),
            BaseValueStruct::Text("MCode", c.mCode)};
}

CurTypeStruct CBaseCurType::FromItem(const BaseItemStruct& item) {
    CurTypeStruct c;
    c.id = item.id;
    c.curTypeName = item.Text("CurTypeName");
    c.cSymbol = item.Text("CSymbol");
    c.eSymbol = item.Text("ESymbol");
    c.sSymbol = item.Text("SSymbol");
    // A value that cannot be converted gives a rate of 0.
    c.exchangeRate = item.Value("ExchangeRate").toDouble();
    c.mCode = item.Text("MCode");
    return c;
}

int CBaseCurType::SaveCurType(const CurTypeStruct& c) {
    if (c.id > 0) {
        const int result = UpdateItem(c.id, Values(c));
        // UpdateItem's 1 is turned into the record's ID, so both paths return an ID.
        // kBaseDuplicate and kBaseFailed pass through unchanged.
        return result == 1 ? c.id : result;
    }
    // Currencies have no categories, so new rows go to category 0.
    return AddItem(0, Values(c));
}
