/*
 * Manages one archive class: its categories live in the shared CN_LevelList table under the class
 * ID, and its records in the class's own table. Both are deleted softly by setting IsCancel. The
 * table and name column are quoted through CBaseDdl on each use, and an empty result makes a
 * method fail before any query. HasLevels, LevelFilter, ItemFilter, NewLevelFlag,
 * UniqueNamesOnMove and BeforeCancelLevel supply the SQL filters and choices that narrow what each
 * method runs. Adding a record goes through the duplicate check, then the revival of a canceled
 * record of the same name, and only then CBase::SaveItem. Results are an ID or 1 on success, and
 * kBaseDuplicate or kBaseFailed otherwise.
 */
#include "basedata/BaseArchive.h"

#include "app/AppState.h"
#include "basedata/BaseDdl.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/LikePattern.h"
#include "db/RowReader.h"

#include <QSet>

namespace {
// Columns that the archive itself writes; values for them are ignored.
bool isOwnColumn(const QString& column) {
    static const QStringList own = {QStringLiteral("ID"), QStringLiteral("LevelID"),
                                    QStringLiteral("IsCancel")};
    // The comparison ignores case, so "levelid" is skipped as well as "LevelID".
    return own.contains(column, Qt::CaseInsensitive);
}

QString marks(int count) {
    QStringList m;
    for (int i = 0; i < count; ++i)
        m << QStringLiteral("?");
    // marks(3) is "?,?,?"; marks(0) is empty.
    return m.join(',');
}
} // namespace

CBaseArchive::CBaseArchive(int classId, const QString& table, const QString& nameColumn,
                           CAdoConnection* connection)
    : m_classId(classId), m_table(table), m_nameColumn(nameColumn),
      m_connection(connection ? connection : &AccountConnection()), m_base(m_connection) {}

QString CBaseArchive::QuotedTable() const {
    // Built from a fresh CBaseDdl on each call; an empty string marks a table name that CBaseDdl
    // rejects.
    return CBaseDdl(*m_connection).Table(m_table);
}

QString CBaseArchive::QuotedName() const {
    return CBaseDdl(*m_connection).Name(m_nameColumn);
}

QList<SqlStatement> CBaseArchive::BeforeCancelLevel(int) const {
    // By default a canceled category needs no extra statements; whatever this returns runs in
    // CancelLevel's batch just before that category's own updates.
    return {};
}

// ---- categories ----------------------------------------------------------------------------------------

// Categories with the two flags the tree's expand mark needs: active child categories, active records.
QList<BaseLevelStruct> CBaseArchive::ReadLevels(const QString& where, const QVariantList& params) {
    QList<BaseLevelStruct> out;
    const QString table = QuotedTable();
    // Returns an empty list when the archive has no categories, its table is not valid, or the
    // query fails.
    if (!HasLevels() || table.isEmpty())
        return out;
    const QString sql =
        QStringLiteral(
            "SELECT a.ID, a.ParentID, a.LevelName, a.MCode, a.Flag, "
            "(CASE WHEN EXISTS(SELECT 1 FROM CN_LevelList WHERE ParentID=a.ID AND IsCancel=0 AND "
            "ClassID=a.ClassID AND %3) THEN 1 ELSE 0 END) AS IsHaveChild, "
            "(CASE WHEN EXISTS(SELECT 1 FROM %1 WHERE LevelID=a.ID AND IsCancel=0 AND %4) THEN 1 ELSE 0 "
            "END) AS IsHavePerson FROM CN_LevelList a WHERE a.ClassID=? AND a.IsCancel=0 AND %2 "
            "ORDER BY a.LevelName ASC, a.ID ASC")
            .arg(table, where, LevelFilter(), ItemFilter());
    // LevelFilter and ItemFilter are pasted in as SQL text, so the bound list is the class ID
    // followed by PARAMS for the placeholders in WHERE.
    QVariantList all = {m_classId};
    all << params;
    CAdoRecordSet rs(m_connection);
    if (!rs.Open(sql, all))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        BaseLevelStruct l;
        rs.GetValue("ID", l.id);
        rs.GetValue("ParentID", l.parentId);
        rs.GetValue("LevelName", l.levelName);
        rs.GetValue("MCode", l.mCode);
        rs.GetValue("Flag", l.flag);
        rs.GetValue("IsHaveChild", l.isHaveChild);
        rs.GetValue("IsHavePerson", l.isHavePerson);
        out << l;
    }
    return out;
}

QList<BaseLevelStruct> CBaseArchive::ListLevels(int parentId) {
    // Parent 0 lists the top categories, the same root that CBase::SaveLevelPath starts from.
    return ReadLevels(QStringLiteral("a.ParentID = ? AND %1").arg(LevelFilter()), {parentId});
}

bool CBaseArchive::GetLevel(int id, BaseLevelStruct& out) {
    // Finds any active category of this class, without LevelFilter.
    const QList<BaseLevelStruct> levels = ReadLevels(QStringLiteral("a.ID = ?"), {id});
    if (levels.isEmpty())
        return false;
    out = levels.first();
    return true;
}

QList<BaseLevelStruct> CBaseArchive::SearchLevels(const QString& text) {
    // Matching ignores case, with LOWER applied to both the column and the pattern built by
    // LikeContains.
    return ReadLevels(
        QStringLiteral("LOWER(a.LevelName) LIKE LOWER(?)%1 AND %2").arg(LikeEscapeClause(), LevelFilter()),
        {LikeContains(text)});
}

int CBaseArchive::AddLevel(int parentId, const QString& rawName, const QString& mCode) {
    const QString name = rawName.trimmed();
    if (name.isEmpty() || !HasLevels())
        return kBaseFailed;
    // The trimmed, non-empty name must not already be used by an active sibling.
    if (m_connection->HasRows("SELECT ID FROM CN_LevelList WHERE ParentID = ? AND LevelName = ? AND "
                              "ClassID = ? AND IsCancel = 0",
                              {parentId, name, m_classId}))
        return kBaseDuplicate;
    // If a canceled sibling has the same name, the oldest one is reactivated with the new MCode
    // and flag, keeping its ID, instead of a second row being inserted.
    const int canceled =
        m_connection->QueryLong("SELECT ID FROM CN_LevelList WHERE ParentID = ? AND LevelName = ? "
                                "AND ClassID = ? AND IsCancel = 1 ORDER BY ID ASC",
                                {parentId, name, m_classId});
    if (canceled > 0) {
        return m_connection->Execute("UPDATE CN_LevelList SET IsCancel = 0, MCode = ?, Flag = ? WHERE ID = ?",
                                     {mCode, NewLevelFlag(), canceled})
                   ? canceled
                   : kBaseFailed;
    }
    const int id =
        m_connection->QueryLong("INSERT INTO CN_LevelList (ClassID,ParentID,LevelName,MCode,IsCancel,Flag) "
                                "VALUES (?,?,?,?,0,?) RETURNING ID",
                                {m_classId, parentId, name, mCode, NewLevelFlag()});
    return id > 0 ? id : kBaseFailed;
}

int CBaseArchive::UpdateLevel(int id, const QString& rawName, const QString& mCode) {
    const QString name = rawName.trimmed();
    BaseLevelStruct level;
    if (name.isEmpty() || !GetLevel(id, level))
        return kBaseFailed;
    // The category itself is excluded from the check, so saving it under its own name is no clash;
    // its parent is not changed.
    if (m_connection->HasRows("SELECT ID FROM CN_LevelList WHERE ParentID = ? AND LevelName = ? AND "
                              "ClassID = ? AND IsCancel = 0 AND ID <> ?",
                              {level.parentId, name, m_classId, id}))
        return kBaseDuplicate;
    return m_connection->Execute(
               "UPDATE CN_LevelList SET LevelName = ?, MCode = ? WHERE ID = ? AND ClassID = ?",
               {name, mCode, id, m_classId})
               ? 1
               : kBaseFailed;
}

int CBaseArchive::MoveLevel(int id, int newParentId) {
    BaseLevelStruct level;
    if (!GetLevel(id, level))
        return kBaseFailed;
    // Already there: nothing to move, and its own name is no clash.
    if (level.parentId == newParentId)
        return 1;
    // A category cannot go below itself: the tree would lose the whole branch.
    for (int p = newParentId, guard = 0; p > 0 && guard < 1000; ++guard) {
        // Walks up from the new parent. Moving 5 under 9, whose parent is 7, whose parent is 5,
        // meets 5 and fails. The walk ends at the top (0) or after 1000 steps.
        if (p == id)
            return kBaseFailed;
        p = m_connection->QueryLong("SELECT ParentID FROM CN_LevelList WHERE ID = ?", {p});
    }
    // Moving a category next to an active category of the same name is refused.
    if (m_connection->HasRows("SELECT ID FROM CN_LevelList WHERE ParentID = ? AND LevelName = ? AND "
                              "ClassID = ? AND IsCancel = 0",
                              {newParentId, level.levelName, m_classId}))
        return kBaseDuplicate;
    return m_connection->Execute("UPDATE CN_LevelList SET ParentID = ? WHERE ID = ? AND ClassID = ?",
                                 {newParentId, id, m_classId})
               ? 1
               : kBaseFailed;
}

bool CBaseArchive::CancelLevel(int id) {
    const QString table = QuotedTable();
    if (table.isEmpty())
        return false;
    // Collects the category and all its active descendants breadth-first; SEEN keeps a child that
    // turns up twice from being queued again.
    QList<int> ids = {id};
    QSet<int> seen = {id};
    for (int i = 0; i < ids.size(); ++i) {
        CAdoRecordSet rs(m_connection);
        // A failed query returns false before any row is changed.
        if (!rs.Open("SELECT ID FROM CN_LevelList WHERE ParentID = ? AND ClassID = ? AND IsCancel = 0",
                     {ids[i], m_classId}))
            return false;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            int child = 0;
            rs.GetValue("ID", child);
            if (!seen.contains(child)) {
                seen.insert(child);
                ids << child;
            }
        }
    }
    // Everything runs as one batch: for each category, first the hook's statements, then the
    // category is canceled, then its active records are.
    QList<SqlStatement> batch;
    for (const int level : ids) {
        batch << BeforeCancelLevel(level);
        batch << SqlStatement("UPDATE CN_LevelList SET IsCancel = 1 WHERE ID = ? AND IsCancel = 0", {level});
        batch << SqlStatement(
            QStringLiteral("UPDATE %1 SET IsCancel = 1 WHERE LevelID = ? AND IsCancel = 0").arg(table),
            {level});
    }
    return m_connection->ExecuteBatch(batch);
}

QStringList CBaseArchive::LevelPath(int levelId) {
    QStringList path;
    // Walks up through the parents, prepending names. With A (ID 1, parent 0) and B (ID 2, parent
    // 1), LevelPath(2) is ["A", "B"]. Canceled categories are read too; a missing ID or 1000 steps
    // end the walk.
    for (int id = levelId, guard = 0; id > 0 && guard < 1000; ++guard) {
        CAdoRecordSet rs(m_connection);
        if (!rs.Open("SELECT ParentID, LevelName FROM CN_LevelList WHERE ID = ?", {id}) || rs.IsEOF())
            break;
        QString name;
        rs.GetValue("LevelName", name);
        rs.GetValue("ParentID", id);
        path.prepend(name);
    }
    return path;
}

// ---- records -------------------------------------------------------------------------------------------

BaseItemStruct CBaseArchive::ReadItem(const CAdoRecordSet& rs) const {
    BaseItemStruct item;
    // Every column of the row is kept, keyed by its lower-cased name; the typed fields are then
    // filled from these values.
    for (int i = 0; i < rs.FieldCount(); ++i)
        item.values.insert(rs.FieldName(i).toLower(), rs.Value(i));
    item.id = item.Value(QStringLiteral("ID")).toInt();
    item.levelId = item.Value(QStringLiteral("LevelID")).toInt();
    item.isCancel = item.Value(QStringLiteral("IsCancel")).toInt();
    item.name = item.Text(m_nameColumn);
    item.mCode = item.Text(QStringLiteral("MCode"));
    item.loadId = item.Text(QStringLiteral("LoadID"));
    return item;
}

QList<BaseItemStruct> CBaseArchive::ReadItems(const QString& where, const QVariantList& params) {
    QList<BaseItemStruct> out;
    const QString table = QuotedTable();
    const QString name = QuotedName();
    if (table.isEmpty() || name.isEmpty())
        return out;
    // Sorted by name with NULL names first, then by ID; returns an empty list when the table or
    // name column is not valid.
    return ReadRows(m_connection,
                    QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 ASC NULLS FIRST, ID ASC")
                        .arg(table, where, name),
                    params, [this](const CAdoRecordSet& rs) { return ReadItem(rs); });
}

QList<BaseItemStruct> CBaseArchive::ListItems(int levelId) {
    // A negative category, or an archive without categories, lists every active record that passes
    // ItemFilter; otherwise only the records directly in that category are listed, not those in
    // its subcategories.
    if (levelId < 0 || !HasLevels())
        return ReadItems(QStringLiteral("IsCancel = 0 AND %1").arg(ItemFilter()), {});
    return ReadItems(QStringLiteral("LevelID = ? AND IsCancel = 0 AND %1").arg(ItemFilter()), {levelId});
}

QList<BaseItemStruct> CBaseArchive::SearchItems(const QString& column, const QString& text) {
    const QString c = CBaseDdl(*m_connection).Name(column);
    if (c.isEmpty())
        return {};
    // The column is cast to text so that numeric columns can be searched the same way; an invalid
    // column gives an empty list.
    return ReadItems(QStringLiteral("LOWER(CAST(%1 AS TEXT)) LIKE LOWER(?)%2 AND IsCancel = 0 AND %3")
                         .arg(c, LikeEscapeClause(), ItemFilter()),
                     {LikeContains(text)});
}

bool CBaseArchive::GetItem(int id, BaseItemStruct& out, bool activeOnly) {
    const QList<BaseItemStruct> items =
        ReadItems(activeOnly ? QStringLiteral("ID = ? AND IsCancel = 0") : QStringLiteral("ID = ?"), {id});
    if (items.isEmpty())
        return false;
    out = items.first();
    return true;
}

int CBaseArchive::FindByName(const QString& name, int levelId) {
    const QString table = QuotedTable();
    const QString column = QuotedName();
    if (table.isEmpty() || column.isEmpty())
        return 0;
    // The category narrows the search only when LEVELID is 0 or more and the archive has
    // categories. Matches are ordered by ID, and 0 is returned when the table or name column is
    // not valid.
    if (levelId >= 0 && HasLevels())
        return m_connection->QueryLong(
            QStringLiteral(
                "SELECT ID FROM %1 WHERE %2 = ? AND LevelID = ? AND IsCancel = 0 AND %3 ORDER BY ID")
                .arg(table, column, ItemFilter()),
            {name, levelId});
    return m_connection->QueryLong(
        QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? AND IsCancel = 0 AND %3 ORDER BY ID")
            .arg(table, column, ItemFilter()),
        {name});
}

int CBaseArchive::FindByMCode(const QString& mCode) {
    const QString table = QuotedTable();
    // An empty code returns 0 without a query, so records with an empty code are never matched.
    if (table.isEmpty() || mCode.isEmpty())
        return 0;
    return m_connection->QueryLong(
        QStringLiteral("SELECT ID FROM %1 WHERE MCode = ? AND IsCancel = 0 AND %2 ORDER BY ID")
            .arg(table, ItemFilter()),
        {mCode});
}

int CBaseArchive::FindByLoadID(const QString& loadId) {
    const QString table = QuotedTable();
    // As in FindByMCode, an empty LOADID returns 0 without a query.
    if (table.isEmpty() || loadId.isEmpty())
        return 0;
    return m_connection->QueryLong(
        QStringLiteral("SELECT ID FROM %1 WHERE LoadID = ? AND IsCancel = 0 AND %2 ORDER BY ID")
            .arg(table, ItemFilter()),
        {loadId});
}

bool CBaseArchive::SetClause(const QList<BaseValueStruct>& values, QStringList& sets,
                             QVariantList& params) const {
    const CBaseDdl ddl(*m_connection);
    for (const BaseValueStruct& v : values) {
        // Own columns are skipped, and an invalid column name stops with false; the result can be
        // empty when every value named an own column.
        if (isOwnColumn(v.ColumnName()))
            continue;
        const QString column = ddl.Name(v.ColumnName());
        if (column.isEmpty())
            return false;
        sets << column + QStringLiteral(" = ?");
        params << CBase::Bindable(v);
    }
    return true;
}

// A canceled record of the same name in the same category takes the new values and comes back.
int CBaseArchive::Revive(int levelId, const QList<BaseValueStruct>& values) {
    QString name;
    bool hasName = false;
    // When several values name the name column, the last one wins.
    for (const BaseValueStruct& v : values) {
        if (v.ColumnName().compare(m_nameColumn, Qt::CaseInsensitive) == 0) {
            name = v.value;
            hasName = true;
        }
    }
    const QString table = QuotedTable();
    const QString column = QuotedName();
    // A return of 0 means nothing was revived and the caller goes on to insert; a blank name or an
    // invalid table never revives a record.
    if (!hasName || name.trimmed().isEmpty() || table.isEmpty() || column.isEmpty())
        return 0;
    // Searches the same category when the archive has categories, else the whole table; the lowest
    // canceled ID is taken.
    const int id =
        HasLevels()
            ? m_connection->QueryLong(QStringLiteral("SELECT ID FROM %1 WHERE LevelID = ? AND %2 = ? AND "
                                                     "IsCancel = 1 ORDER BY ID")
                                          .arg(table, column),
                                      {levelId, name})
            : m_connection->QueryLong(
                  QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? AND IsCancel = 1 ORDER BY ID")
                      .arg(table, column),
                  {name});
    if (id <= 0)
        return 0;
    QStringList sets;
    QVariantList params;
    if (!SetClause(values, sets, params))
        return kBaseFailed;
    sets << QStringLiteral("IsCancel = 0");
    // Parameters follow the SET order and end with the ID for the WHERE; the IsCancel = 1
    // condition means the update only touches a row that is still canceled.
    params << id;
    return m_connection->Execute(
               QStringLiteral("UPDATE %1 SET %2 WHERE ID = ? AND IsCancel = 1").arg(table, sets.join(',')),
               params)
               ? id
               : kBaseFailed;
}

// Returns -1 on an invalid table or key column, 0 when there are no key values or no clash, and 1
// when another active record has the same key values. The category argument is unused, so keys are
// compared across the whole table.
int CBaseArchive::IsDuplicate(int, const QList<BaseValueStruct>& values, int excludeId) {
    const QString table = QuotedTable();
    QStringList conditions;
    QVariantList params;
    if (table.isEmpty() || !m_base.KeyConditions(values, conditions, params))
        return -1;
    if (conditions.isEmpty())
        return 0;
    // EXCLUDEID keeps the record being updated from clashing with itself; AddItem passes 0.
    conditions << QStringLiteral("IsCancel = 0") << QStringLiteral("ID <> ?");
    params << excludeId;
    return m_connection->HasRows(QStringLiteral("SELECT ID FROM %1 WHERE %2")
                                     .arg(table, conditions.join(QStringLiteral(" AND "))),
                                 params)
               ? 1
               : 0;
}

int CBaseArchive::AddItem(int levelId, const QList<BaseValueStruct>& values) {
    const int duplicate = IsDuplicate(levelId, values, 0);
    if (duplicate < 0)
        return kBaseFailed;
    if (duplicate > 0)
        return kBaseDuplicate;
    // A revived record's ID, or kBaseFailed, is returned as it is.
    const int revived = Revive(levelId, values);
    if (revived != 0)
        return revived;
    // The duplicate check is done (per archive); the generic add need not repeat it.
    QList<BaseValueStruct> plain = values;
    for (BaseValueStruct& v : plain)
        v.isKey = 0;
    return m_base.SaveItem(m_classId, levelId, plain);
}

int CBaseArchive::AddNamed(int levelId, const QString& name, const QString& mCode) {
    return AddItem(levelId,
                   {BaseValueStruct::Text(m_nameColumn, name, true), BaseValueStruct::Text("MCode", mCode)});
}

int CBaseArchive::UpdateItem(int id, const QList<BaseValueStruct>& values) {
    const QString table = QuotedTable();
    BaseItemStruct current;
    // The record must exist before the check, which uses its current category and excludes its own
    // ID.
    if (table.isEmpty() || !GetItem(id, current))
        return kBaseFailed;
    const int duplicate = IsDuplicate(current.levelId, values, id);
    if (duplicate < 0)
        return kBaseFailed;
    if (duplicate > 0)
        return kBaseDuplicate;
    QStringList sets;
    QVariantList setParams;
    // Values that name only own columns leave nothing to set, and this counts as failure.
    if (!SetClause(values, sets, setParams) || sets.isEmpty())
        return kBaseFailed;
    setParams << id;
    return m_connection->Execute(
               QStringLiteral("UPDATE %1 SET %2 WHERE IsCancel = 0 AND ID = ?").arg(table, sets.join(',')),
               setParams)
               ? 1
               : kBaseFailed;
}

bool CBaseArchive::CancelItem(int id) {
    const QString table = QuotedTable();
    // Cancels only an active record; returns false on an invalid table or when Execute fails.
    return !table.isEmpty() &&
           m_connection->Execute(
               QStringLiteral("UPDATE %1 SET IsCancel = 1 WHERE ID = ? AND IsCancel = 0").arg(table), {id});
}

int CBaseArchive::MoveItems(const QList<int>& ids, int levelId) {
    const QString table = QuotedTable();
    const QString name = QuotedName();
    if (table.isEmpty() || name.isEmpty() || !HasLevels())
        return -1;
    // Returns -1 on an invalid table or name column, or when the archive has no categories; an
    // empty list returns 0 without any query.
    if (ids.isEmpty())
        return 0;
    QVariantList params;
    for (const int id : ids)
        params << id;
    params << levelId;
    // Names stay unique within a category: a record whose name the target has already stays behind.
    QString where = QStringLiteral("IsCancel = 0 AND ID IN (%1)").arg(marks(ids.size()));
    // The target LEVELID is the last parameter only while the name subquery is present; otherwise
    // it is removed. Records with a NULL name always move.
    if (UniqueNamesOnMove())
        where += QStringLiteral(" AND (%1 IS NULL OR %1 NOT IN (SELECT %1 FROM %2 WHERE LevelID = ? AND "
                                "IsCancel = 0 AND %1 IS NOT NULL))")
                     .arg(name, table);
    else
        params.removeLast();
    // The count uses the same condition and values as the update that follows.
    const int count =
        m_connection->QueryLong(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params);
    // Moving IDs 4 and 7 into category 3 binds [4, 7, 3] to the condition and [3, 4, 7, 3] to the
    // update, whose SET placeholder comes first.
    QVariantList updateParams = {levelId};
    updateParams << params;
    if (!m_connection->Execute(QStringLiteral("UPDATE %1 SET LevelID = ? WHERE %2").arg(table, where),
                               updateParams))
        return -1;
    return count;
}
