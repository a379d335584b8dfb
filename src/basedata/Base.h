#pragma once

#include "basedata/BaseTypes.h"

#include <QStringList>

class CAdoConnection;

// Storage shared by every archive: class flags, adding a record from a value array with the duplicate
// check on its key values, and adding a category path.
class CBase {
public:
    explicit CBase(CAdoConnection* connection = nullptr);

    bool IsUseMCode(int classId);
    bool IsAutoSave(int classId);
    bool IsAsk(int classId);

    // Adds a record under LEVELID: its new ID, kBaseDuplicate when an active record has the same key
    // values, kBaseFailed on failure (unknown class, bad column, database error).
    int SaveItem(int classId, int levelId, const QList<BaseValueStruct>& values);
    // Finds or makes each category of PATH (top down); the ID of the last one, 0 on failure.
    int SaveLevelPath(int classId, const QStringList& path, int flag = 0);

    // The records table of an active class; empty when unknown.
    QString TableOf(int classId);
    // The value to bind for V by its storage type (empty date: NULL).
    static QVariant Bindable(const BaseValueStruct& v);
    // "col = ?" conditions and values of the key values; false when a column is not valid.
    bool KeyConditions(const QList<BaseValueStruct>& values, QStringList& conditions, QVariantList& params);

    CAdoConnection& Connection() { return *m_connection; }

private:
    bool Flag(const char* column, int classId);

    CAdoConnection* m_connection;
};
