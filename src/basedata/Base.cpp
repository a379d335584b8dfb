/*
 * Runs the storage steps that archives share, on one connection: the account connection unless
 * another is given. Class settings and the record table name are read from CN_LevelClass. Record
 * values are checked through CBaseDdl, turned into bound parameters by Bindable, checked against
 * active records on their key columns, and then inserted. Category paths are found or created in
 * CN_LevelList from the top down.
 */
#include "basedata/Base.h"

#include "app/AppState.h"
#include "basedata/BaseDdl.h"
#include "db/AdoConnection.h"

#include <QDateTime>

CBase::CBase(CAdoConnection* connection) : m_connection(connection ? connection : &AccountConnection()) {}

bool CBase::Flag(const char* column, int classId) {
    // The column name is pasted into the SQL text, so only the fixed names used by the three
    // callers reach it; the flag holds only when the value read is exactly 1.
    return m_connection->QueryLong(QStringLiteral("SELECT %1 FROM CN_LevelClass WHERE ClassID = ?")
                                       .arg(QString::fromUtf8(column)),
                                   {classId}) == 1;
}

bool CBase::IsUseMCode(int classId) {
    return Flag("IsUseMCode", classId);
}

bool CBase::IsAutoSave(int classId) {
    return Flag("IsAutoSave", classId);
}

bool CBase::IsAsk(int classId) {
    return Flag("IsAsk", classId);
}

QString CBase::TableOf(int classId) {
    return m_connection->QueryString("SELECT TableName FROM CN_LevelClass WHERE ClassID = ? AND IsCancel = 0",
                                     {classId});
}

QVariant CBase::Bindable(const BaseValueStruct& v) {
    switch (v.dataType) {
    case BaseDataType::Integer:
        // Integers and doubles are trimmed first; text that does not parse becomes 0.
        return v.value.trimmed().toInt();
    case BaseDataType::Double:
        return v.value.trimmed().toDouble();
    case BaseDataType::DateTime: {
        const QString t = v.value.trimmed();
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        // Accepts a full timestamp, or a date alone taken as midnight; an empty or unparsable
        // value binds as a null string.
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    default:
        // Text is stored as given; a missing text is stored empty, not NULL.
        return v.value.isNull() ? QStringLiteral("") : v.value;
    }
}

bool CBase::KeyConditions(const QList<BaseValueStruct>& values, QStringList& conditions,
                          QVariantList& params) {
    const CBaseDdl ddl(*m_connection);
    for (const BaseValueStruct& v : values) {
        if (!v.isKey)
            continue;
        // Column names are checked by CBaseDdl; an empty name stops at once with false, leaving
        // whatever was already appended in the caller's lists.
        const QString column = ddl.Name(v.ColumnName());
        if (column.isEmpty())
            return false;
        conditions << column + QStringLiteral(" = ?");
        // The kind decides how the key compares: text, integer or floating-point number.
        if (v.kind == 1)
            params << v.value.trimmed().toInt();
        else if (v.kind == 3)
            params << v.value.trimmed().toDouble();
        else
            params << v.value;
    }
    return true;
}

int CBase::SaveItem(int classId, int levelId, const QList<BaseValueStruct>& values) {
    const CBaseDdl ddl(*m_connection);
    const QString table = ddl.Table(TableOf(classId));
    if (table.isEmpty())
        return kBaseFailed;
    QStringList conditions;
    QVariantList keyParams;
    if (!KeyConditions(values, conditions, keyParams))
        return kBaseFailed;
    // Only active records count as duplicates, and only when at least one value is a key.
    if (!conditions.isEmpty()) {
        const QString check = QStringLiteral("SELECT ID FROM %1 WHERE %2 AND IsCancel = 0")
                                  .arg(table, conditions.join(QStringLiteral(" AND ")));
        if (m_connection->HasRows(check, keyParams))
            return kBaseDuplicate;
    }
    QStringList columns;
    QVariantList params;
    for (const BaseValueStruct& v : values) {
        // The archive writes these itself.
        if (v.ColumnName().compare(QStringLiteral("LevelID"), Qt::CaseInsensitive) == 0 ||
            v.ColumnName().compare(QStringLiteral("IsCancel"), Qt::CaseInsensitive) == 0 ||
            v.ColumnName().compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
            continue;
        const QString column = ddl.Name(v.ColumnName());
        if (column.isEmpty())
            return kBaseFailed;
        columns << column;
        params << Bindable(v);
    }
    // The currency archive has no categories.
    if (classId != BaseClassID::CurType) {
        columns << QStringLiteral("LevelID");
        params << levelId;
    }
    columns << QStringLiteral("IsCancel");
    params << 0;
    QStringList marks;
    // One placeholder per column. A Name key plus MCode, in a class with categories, give the
    // columns Name, MCode, LevelID and IsCancel and four marks.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const int id = m_connection->QueryLong(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
                                               .arg(table, columns.join(','), marks.join(',')),
                                           params);
    // A returned ID of 0 or less is treated as a failed insert.
    return id > 0 ? id : kBaseFailed;
}

int CBase::SaveLevelPath(int classId, const QStringList& path, int flag) {
    int parent = 0;
    for (const QString& raw : path) {
        const QString name = raw.trimmed();
        // Blank segments are skipped. For ["A", " ", "B"] the method finds or makes A under the
        // top (parent 0) and B under A, and returns B's ID.
        if (name.isEmpty())
            continue;
        int id = m_connection->QueryLong("SELECT ID FROM CN_LevelList WHERE ClassID = ? AND ParentID = ? AND "
                                         "IsCancel = 0 AND LevelName = ?",
                                         {classId, parent, name});
        // Only a missing category is created with FLAG; an existing one keeps its flag. A failed
        // insert returns 0 but leaves in place any categories created earlier in the path.
        if (id <= 0) {
            id =
                m_connection->QueryLong("INSERT INTO CN_LevelList (ClassID,ParentID,LevelName,IsCancel,Flag) "
                                        "VALUES (?,?,?,0,?) RETURNING ID",
                                        {classId, parent, name, flag});
            if (id <= 0)
                return 0;
        }
        parent = id;
    }
    // An empty or all-blank path returns 0, the same value as failure.
    return parent;
}
