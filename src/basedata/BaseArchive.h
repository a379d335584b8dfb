#pragma once

#include "basedata/Base.h"
#include "basedata/BaseTypes.h"
#include "db/AdoTypes.h"

#include <QList>
#include <QStringList>

class CAdoConnection;
class CAdoRecordSet;

// One archive: its category tree (CN_LevelList rows of its class) and its records table. Records and
// categories are canceled, never deleted, and revived when the same name is entered again at the same place.
// The fixed archives and the user classes derive from it and set their class, table and name column.
class CBaseArchive {
public:
    CBaseArchive(int classId, const QString& table, const QString& nameColumn, CAdoConnection* connection);
    virtual ~CBaseArchive() = default;
    CBaseArchive(const CBaseArchive&) = delete;
    CBaseArchive& operator=(const CBaseArchive&) = delete;

    int ClassID() const { return m_classId; }
    const QString& TableName() const { return m_table; }
    const QString& NameColumn() const { return m_nameColumn; }
    virtual bool HasLevels() const { return true; }
    CAdoConnection& Connection() { return *m_connection; }

    // Categories. The top categories have parent 0.
    QList<BaseLevelStruct> ListLevels(int parentId);
    bool GetLevel(int id, BaseLevelStruct& out);
    QList<BaseLevelStruct> SearchLevels(const QString& text);
    // New ID (or the revived one), kBaseDuplicate when an active sibling has the name, kBaseFailed.
    int AddLevel(int parentId, const QString& name, const QString& mCode = QString());
    // 1, kBaseDuplicate or kBaseFailed.
    int UpdateLevel(int id, const QString& name, const QString& mCode);
    // 1, kBaseDuplicate (same name under the new parent) or kBaseFailed (also a move below itself).
    int MoveLevel(int id, int newParentId);
    // Cancels the category, every category below it and all their records, in one batch.
    bool CancelLevel(int id);
    // Names from the top down to LEVELID.
    QStringList LevelPath(int levelId);

    // Records of a category (levelId < 0: of every category), ordered by name.
    QList<BaseItemStruct> ListItems(int levelId);
    // Records whose COLUMN contains TEXT (letter case ignored), ordered by name.
    QList<BaseItemStruct> SearchItems(const QString& column, const QString& text);
    bool GetItem(int id, BaseItemStruct& out, bool activeOnly = true);
    // ID of an active record, 0 when none. LEVELID < 0: in any category.
    int FindByName(const QString& name, int levelId = -1);
    int FindByMCode(const QString& mCode);
    int FindByLoadID(const QString& loadId);
    // Adds a record (or revives a canceled one of the same name in the same category): its ID,
    // kBaseDuplicate or kBaseFailed.
    int AddItem(int levelId, const QList<BaseValueStruct>& values);
    // AddItem with the name (a key) and the mnemonic code.
    virtual int AddNamed(int levelId, const QString& name, const QString& mCode = QString());
    // 1, kBaseDuplicate (another active record has the key values) or kBaseFailed.
    int UpdateItem(int id, const QList<BaseValueStruct>& values);
    bool CancelItem(int id);
    // Moves active records into LEVELID; a record whose name the target category already has stays
    // where it is. The number moved, -1 on failure.
    int MoveItems(const QList<int>& ids, int levelId);

protected:
    // Narrowing of the category and record lists (the unit kinds); constant SQL, never data.
    virtual QString LevelFilter() const { return QStringLiteral("1=1"); }
    virtual QString ItemFilter() const { return QStringLiteral("1=1"); }
    virtual int NewLevelFlag() const { return 0; }
    // Whether a moved record must not meet a record of the same name in the target category.
    virtual bool UniqueNamesOnMove() const { return true; }
    // Whether an active record other than EXCLUDEID has the key values of VALUES; -1 on failure.
    virtual int IsDuplicate(int levelId, const QList<BaseValueStruct>& values, int excludeId);
    // Statements that go first when the records of a category are canceled (the unit accounts).
    virtual QList<SqlStatement> BeforeCancelLevel(int levelId) const;
    QList<BaseItemStruct> ReadItems(const QString& where, const QVariantList& params);
    QList<BaseLevelStruct> ReadLevels(const QString& where, const QVariantList& params);
    BaseItemStruct ReadItem(const CAdoRecordSet& rs) const;
    QString QuotedTable() const;
    QString QuotedName() const;
    int Revive(int levelId, const QList<BaseValueStruct>& values);
    bool SetClause(const QList<BaseValueStruct>& values, QStringList& sets, QVariantList& params) const;

    int m_classId;
    QString m_table;
    QString m_nameColumn;
    CAdoConnection* m_connection;
    CBase m_base;
};
