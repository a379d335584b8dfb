/*
 * Manages user-defined archive classes. Each class has a CN_LevelClass row, its own generated
 * table CN_Custom<ID>, and CN_BaseFieldPro rows that describe its columns; its name column is
 * MCode. Every column change pairs CBaseDdl's statement list with the matching field-row change in
 * one ExecuteBatch, so the table and its description change together. CreateClass and DeleteClass
 * also set m_classId and m_table, so after them the object refers to the new class, or to none.
 */
#include "basedata/BaseCustom.h"

#include "app/AppState.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseDdl.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

#include <QRegularExpression>

namespace {
const char* const kInsertField =
    "INSERT INTO CN_BaseFieldPro (ClassID,Fieldname,FieldShowName,FieldType,FieldDataType,FieldWidth,IsKey,"
    "DispOrder,ColWidth,IsVisible) VALUES (?,?,?,?,?,?,?,?,?,?)";

// The kind used when values are compared, by storage type.
int fieldTypeOf(int dataType) {
    switch (dataType) {
    case BaseDataType::Integer:
        return 1;
    case BaseDataType::Double:
        return 3;
    case BaseDataType::DateTime:
        return 2;
    default:
        return 0;
    }
}
} // namespace

CBaseCustom::CBaseCustom(int classId, CAdoConnection* connection)
    : CBaseArchive(classId, TableOfClass(classId, connection), QStringLiteral("MCode"), connection) {}

QString CBaseCustom::TableOfClass(int classId, CAdoConnection* connection) {
    if (classId <= 0)
        return QString();
    CAdoConnection& c = connection ? *connection : AccountConnection();
    return c.QueryString("SELECT TableName FROM CN_LevelClass WHERE ClassID = ?", {classId});
}

int CBaseCustom::CreateClass(const QString& rawName, int flag) {
    const QString name = rawName.trimmed();
    // Flag 0 is refused: DeleteClass treats classes with flag 0 as not deletable.
    if (name.isEmpty() || flag == 0)
        return kBaseFailed;
    // Only active classes collide; a canceled class may keep the same name.
    if (m_connection->HasRows("SELECT ClassID FROM CN_LevelClass WHERE ClassName = ? AND IsCancel = 0",
                              {name}))
        return kBaseDuplicate;
    const CBaseDdl ddl(*m_connection);
    // The fixed classes were written with explicit numbers.
    if (!ddl.ResyncIdentity(QStringLiteral("CN_LevelClass"), QStringLiteral("ClassID")))
        return kBaseFailed;
    // BeginTrans reports failure as 0; nothing has been written at this point.
    if (m_connection->BeginTrans() == 0)
        return kBaseFailed;
    // RETURNING gives the new ID, which the table name needs. For example, ID 12 gives
    // CN_Custom12.
    const int classId =
        m_connection->QueryLong("INSERT INTO CN_LevelClass (ClassName,ClassFlag,IsCancel,IsAsk,"
                                "IsAutoSave,IsUseMCode) VALUES (?,?,0,0,0,0) RETURNING ClassID",
                                {name, flag});
    const QString table = QStringLiteral("CN_Custom%1").arg(classId);
    QList<SqlStatement> batch = ddl.CreateCustomTable(table);
    // The ID is checked only after the name is built. A rollback discards the inserted class row.
    if (classId <= 0 || batch.isEmpty()) {
        m_connection->RollbackTrans();
        return kBaseFailed;
    }
    // TableName and the MCode field row are written in the same transaction as the table. The
    // MCode row's display order is 100, so AddColumn's order count, which looks only below 100,
    // passes over it.
    batch << SqlStatement("UPDATE CN_LevelClass SET TableName = ? WHERE ClassID = ?", {table, classId});
    batch << SqlStatement(kInsertField,
                          {classId, "MCode", QStringLiteral("助记码"), 0, 200, 50, 0, 100, 100, 1});
    if (!m_connection->ExecuteBatch(batch)) {
        m_connection->RollbackTrans();
        return kBaseFailed;
    }
    // When the commit fails, the members keep their old values.
    if (!m_connection->CommitTrans())
        return kBaseFailed;
    m_classId = classId;
    m_table = table;
    return classId;
}

bool CBaseCustom::DeleteClass() {
    BaseClassStruct info;
    // A missing class row or a class with flag 0 cannot be deleted.
    if (m_classId <= 0 || !CBaseClass(m_connection).GetClass(m_classId, info) || info.classFlag == 0)
        return false;
    // Only a table this program generated for a user class is dropped, whatever the class row names.
    static const QRegularExpression generated(QStringLiteral("^CN_(GL)?Custom[0-9]+$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The name is trimmed first; CN_Custom and CN_GLCustom both match, ignoring letter case.
    if (!generated.match(info.tableName.trimmed()).hasMatch())
        return false;
    QList<SqlStatement> batch = CBaseDdl(*m_connection).DropTable(info.tableName);
    if (batch.isEmpty())
        return false;
    // The class's category rows are removed together with its field rows and its class row.
    batch << SqlStatement("DELETE FROM CN_BaseFieldPro WHERE ClassID = ?", {m_classId})
          << SqlStatement("DELETE FROM CN_LevelList WHERE ClassID = ?", {m_classId})
          << SqlStatement("DELETE FROM CN_LevelClass WHERE ClassID = ?", {m_classId});
    if (!m_connection->ExecuteBatch(batch))
        return false;
    // The members are cleared only after the batch succeeded.
    m_classId = 0;
    m_table.clear();
    return true;
}

// A user column's Fieldname holds its number, and the next number is one above the highest. For
// example, columns 1, 2 and 5 give 6; after 5 is dropped, the next is 3.
int CBaseCustom::NextColumnNumber() {
    int highest = 0;
    for (const BaseFieldStruct& f : CBaseClass(m_connection).ListFields(m_classId)) {
        if (f.IsUserColumn())
            highest = qMax(highest, f.fieldName.toInt());
    }
    return highest + 1;
}

int CBaseCustom::AddColumn(const QString& rawCaption, int dataType, int width, bool visible) {
    const QString caption = rawCaption.trimmed();
    if (caption.isEmpty() || m_classId <= 0)
        return kBaseFailed;
    if (m_connection->HasRows("SELECT ID FROM CN_BaseFieldPro WHERE ClassID = ? AND FieldShowName = ?",
                              {m_classId, caption}))
        return kBaseDuplicate;
    // The table column is named FieldN, while the field row stores only N.
    const int number = NextColumnNumber();
    QList<SqlStatement> batch =
        CBaseDdl(*m_connection).AddColumn(m_table, QStringLiteral("Field%1").arg(number), dataType, width);
    if (batch.isEmpty())
        return kBaseFailed;
    // The MCode row at order 100 is excluded. For example, user columns at orders 1 to 3 give the
    // new column order 4.
    const int order =
        m_connection->QueryLong(
            "SELECT MAX(DispOrder) FROM CN_BaseFieldPro WHERE ClassID = ? AND DispOrder < 100", {m_classId}) +
        1;
    batch << SqlStatement(kInsertField,
                          {m_classId, QString::number(number), caption, fieldTypeOf(dataType), dataType,
                           dataType == BaseDataType::Text ? width : 0, 0, order, 100, visible ? 1 : 0});
    // Returns the column number, not the field row's ID.
    return m_connection->ExecuteBatch(batch) ? number : kBaseFailed;
}

int CBaseCustom::WidenColumn(int fieldId, const QString& rawCaption, int width) {
    const QString caption = rawCaption.trimmed();
    BaseFieldStruct field;
    if (caption.isEmpty() || !CBaseClass(m_connection).GetField(fieldId, field) ||
        field.classId != m_classId || !field.IsUserColumn())
        return kBaseFailed;
    if (m_connection->HasRows(
            "SELECT ID FROM CN_BaseFieldPro WHERE FieldShowName = ? AND ID <> ? AND ClassID = ?",
            {caption, fieldId, m_classId}))
        return kBaseDuplicate;
    QList<SqlStatement> batch;
    // Only text columns are widened, and only when they grow. A smaller width keeps the old one,
    // and the caption is still updated.
    if (field.fieldDataType == BaseDataType::Text && width > field.fieldWidth) {
        batch = CBaseDdl(*m_connection).WidenColumn(m_table, field.ColumnName(), width);
        if (batch.isEmpty())
            return kBaseFailed;
        field.fieldWidth = width;
    }
    batch << SqlStatement("UPDATE CN_BaseFieldPro SET FieldShowName = ?, FieldWidth = ? WHERE ID = ?",
                          {caption, field.fieldWidth, fieldId});
    return m_connection->ExecuteBatch(batch) ? 1 : kBaseFailed;
}

bool CBaseCustom::DropColumn(int fieldId) {
    BaseFieldStruct field;
    // Only this class's rows for which IsUserColumn holds can be dropped; rows of other classes
    // and built-in rows are refused.
    if (!CBaseClass(m_connection).GetField(fieldId, field) || field.classId != m_classId ||
        !field.IsUserColumn())
        return false;
    QList<SqlStatement> batch = CBaseDdl(*m_connection).DropColumn(m_table, field.ColumnName());
    if (batch.isEmpty())
        return false;
    batch << SqlStatement("DELETE FROM CN_BaseFieldPro WHERE ID = ?", {fieldId});
    return m_connection->ExecuteBatch(batch);
}
