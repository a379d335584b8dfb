/*
 * Reads and writes the archive class rows of CN_LevelClass and the field rows of CN_BaseFieldPro,
 * mapping each row through ReadClass or ReadField. Lists go through ReadRows with one of these
 * readers. Single lookups open a record set and fail when it is empty. DisplayFields builds on
 * ListVisibleFields and adds name and mnemonic-code entries that are not stored.
 * EnsureDefaultFields rewrites a fixed class's rows from the DefaultFields table when too few are
 * stored.
 */
#include "basedata/BaseClass.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

#include <algorithm>

namespace {
// Ten placeholders, in the value order used by EnsureDefaultFields; ID is not listed.
const char* const kInsertField =
    "INSERT INTO CN_BaseFieldPro (ClassID,Fieldname,FieldShowName,FieldType,FieldDataType,FieldWidth,IsKey,"
    "DispOrder,ColWidth,IsVisible) VALUES (?,?,?,?,?,?,?,?,?,?)";

// Every default row is visible. The ID stays at its default because kInsertField does not write
// it.
BaseFieldStruct row(int classId, const char* name, const char* caption, int type, int dataType, int width,
                    int key, int order, int colWidth) {
    BaseFieldStruct f;
    f.classId = classId;
    f.fieldName = QString::fromUtf8(name);
    f.fieldShowName = QString::fromUtf8(caption);
    f.fieldType = type;
    f.fieldDataType = dataType;
    f.fieldWidth = width;
    f.isKey = key;
    f.dispOrder = order;
    f.colWidth = colWidth;
    f.isVisible = 1;
    return f;
}
} // namespace

// A null connection falls back to AccountConnection(), so a default-constructed object still has a
// connection.
CBaseClass::CBaseClass(CAdoConnection* connection)
    : m_connection(connection ? connection : &AccountConnection()) {}

BaseClassStruct CBaseClass::ReadClass(const CAdoRecordSet& rs) {
    BaseClassStruct c;
    // Values are read by column name, so the SELECT * queries must return these CN_LevelClass
    // column names.
    rs.GetValue("ClassID", c.classId);
    rs.GetValue("ClassName", c.className);
    rs.GetValue("TableName", c.tableName);
    rs.GetValue("ClassFlag", c.classFlag);
    rs.GetValue("IsCancel", c.isCancel);
    rs.GetValue("IsAutoSave", c.isAutoSave);
    rs.GetValue("IsUseMCode", c.isUseMCode);
    rs.GetValue("IsAsk", c.isAsk);
    rs.GetValue("LoadID", c.loadId);
    return c;
}

BaseFieldStruct CBaseClass::ReadField(const CAdoRecordSet& rs) {
    BaseFieldStruct f;
    rs.GetValue("ID", f.id);
    rs.GetValue("ClassID", f.classId);
    rs.GetValue("Fieldname", f.fieldName);
    rs.GetValue("FieldShowName", f.fieldShowName);
    rs.GetValue("FieldType", f.fieldType);
    rs.GetValue("FieldDataType", f.fieldDataType);
    rs.GetValue("FieldWidth", f.fieldWidth);
    rs.GetValue("IsKey", f.isKey);
    rs.GetValue("DispOrder", f.dispOrder);
    rs.GetValue("ColWidth", f.colWidth);
    rs.GetValue("IsVisible", f.isVisible);
    return f;
}

QList<BaseClassStruct> CBaseClass::ListClasses() {
    // Canceled classes and flag 3 are left out.
    return ReadRows(m_connection,
                    "SELECT * FROM CN_LevelClass WHERE IsCancel = 0 AND ClassFlag <> 3 "
                    "ORDER BY ClassFlag ASC, ClassName ASC",
                    {}, ReadClass);
}

bool CBaseClass::GetClass(int classId, BaseClassStruct& out) {
    CAdoRecordSet rs(m_connection);
    // A failed open and a missing row both return false, and OUT is left untouched.
    if (!rs.Open("SELECT * FROM CN_LevelClass WHERE ClassID = ?", {classId}) || rs.IsEOF())
        return false;
    out = ReadClass(rs);
    return true;
}

int CBaseClass::FindClass(const QString& name) {
    // Canceled classes are ignored, so a name reused after cancelling resolves to the active
    // class.
    return m_connection->QueryLong("SELECT ClassID FROM CN_LevelClass WHERE IsCancel = 0 AND ClassName = ?",
                                   {name});
}

bool CBaseClass::SetFlags(int classId, bool autoSave, bool useMCode, bool ask) {
    return m_connection->Execute(
        "UPDATE CN_LevelClass SET IsAutoSave = ?, IsUseMCode = ?, IsAsk = ? WHERE ClassID = ?",
        {autoSave ? 1 : 0, useMCode ? 1 : 0, ask ? 1 : 0, classId});
}

QList<BaseFieldStruct> CBaseClass::ListFields(int classId) {
    return ReadRows(m_connection,
                    "SELECT * FROM CN_BaseFieldPro WHERE ClassID = ? ORDER BY FieldShowName ASC", {classId},
                    ReadField);
}

QList<BaseFieldStruct> CBaseClass::ListVisibleFields(int classId, bool userColumnsOnly) {
    QList<BaseFieldStruct> out;
    CAdoRecordSet rs(m_connection);
    // ID breaks ties between equal DispOrder values, so the column order stays stable.
    if (!rs.Open("SELECT * FROM CN_BaseFieldPro WHERE ClassID = ? AND IsVisible = 1 ORDER BY DispOrder ASC, "
                 "ID ASC",
                 {classId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const BaseFieldStruct f = ReadField(rs);
        // The user-column filter runs in memory after the read, through IsUserColumn.
        if (!userColumnsOnly || f.IsUserColumn())
            out << f;
    }
    return out;
}

QList<BaseFieldStruct> CBaseClass::DisplayFields(int classId, const QString& nameColumn) {
    QList<BaseFieldStruct> fields = ListVisibleFields(classId);
    // Names are compared ignoring letter case, so a stored "mcode" row counts as the MCode column.
    auto has = [&fields](const QString& column) {
        return std::any_of(fields.begin(), fields.end(), [&column](const BaseFieldStruct& f) {
            return f.fieldName.compare(column, Qt::CaseInsensitive) == 0;
        });
    };
    // The added name row is a key with width 200 and the caption from NameCaption. For example, an
    // Organize class with no name row gets a list that starts with the person-name caption.
    if (!has(nameColumn)) {
        BaseFieldStruct name;
        name.classId = classId;
        name.fieldName = nameColumn;
        name.fieldShowName = NameCaption(classId);
        name.isKey = 1;
        name.colWidth = 200;
        fields.prepend(name);
    }
    // The mnemonic-code row is appended last and keeps the struct's default width, key and order
    // values.
    if (!has(QStringLiteral("MCode"))) {
        BaseFieldStruct code;
        code.classId = classId;
        code.fieldName = QStringLiteral("MCode");
        code.fieldShowName = QStringLiteral("助记码");
        fields << code;
    }
    return fields;
}

QString CBaseClass::NameCaption(int classId) {
    // Only Organize, Project and Ticket have their own captions; every other class gets the
    // generic one.
    switch (classId) {
    case BaseClassID::Organize:
        return QStringLiteral("姓名");
    case BaseClassID::Project:
        return QStringLiteral("项目名称");
    case BaseClassID::Ticket:
        return QStringLiteral("券别名称");
    default:
        return QStringLiteral("名称");
    }
}

bool CBaseClass::GetField(int id, BaseFieldStruct& out) {
    CAdoRecordSet rs(m_connection);
    if (!rs.Open("SELECT * FROM CN_BaseFieldPro WHERE ID = ?", {id}) || rs.IsEOF())
        return false;
    out = ReadField(rs);
    return true;
}

bool CBaseClass::UpdateField(const BaseFieldStruct& f) {
    // Every editable column is written by ID; ClassID is not changed.
    return m_connection->Execute(
        "UPDATE CN_BaseFieldPro SET Fieldname=?,FieldShowName=?,FieldType=?,FieldDataType=?,FieldWidth=?,"
        "IsKey=?,DispOrder=?,ColWidth=?,IsVisible=? WHERE ID=?",
        {f.fieldName, f.fieldShowName, f.fieldType, f.fieldDataType, f.fieldWidth, f.isKey, f.dispOrder,
         f.colWidth, f.isVisible, f.id});
}

bool CBaseClass::DeleteField(int id) {
    return m_connection->Execute("DELETE FROM CN_BaseFieldPro WHERE ID = ?", {id});
}

QString CBaseClass::FieldCaption(int classId, const QString& fieldName) {
    return m_connection->QueryString(
        "SELECT FieldShowName FROM CN_BaseFieldPro WHERE ClassID = ? AND Fieldname = ?",
        {classId, fieldName});
}

QList<BaseFieldStruct> CBaseClass::DefaultFields(int classId) {
    // Arguments after the caption are field type, storage type, width, key flag, display order and
    // column width. Only the first row of each class is a key. For example, the Unit "Type" row is
    // type 1, storage type 3, width 4, at order 11.
    switch (classId) {
    case BaseClassID::Summary:
        return {row(1, "SummaryName", "摘要名称", 0, 200, 50, 1, 1, 350),
                row(1, "MCode", "摘要助记码", 0, 200, 50, 0, 2, 120)};
    case BaseClassID::Purpose:
        return {row(4, "PurposeName", "票据用途", 0, 200, 50, 1, 1, 350),
                row(4, "MCode", "用途助记码", 0, 200, 50, 0, 2, 120)};
    case BaseClassID::SettleMode:
        return {row(5, "SettleModeName", "结算方式", 0, 200, 50, 1, 1, 350),
                row(5, "MCode", "结算助记码", 0, 200, 50, 0, 2, 120)};
    case BaseClassID::Unit:
        return {row(6, "UnitName", "单位名称", 0, 200, 200, 1, 1, 150),
                row(6, "Address", "地址", 0, 200, 200, 0, 2, 100),
                row(6, "PostCode", "邮编", 0, 200, 200, 0, 3, 100),
                row(6, "BankName", "开户银行", 0, 200, 200, 0, 4, 100),
                row(6, "Account", "账号", 0, 200, 200, 0, 5, 100),
                row(6, "Person", "联系人", 0, 200, 50, 0, 6, 100),
                row(6, "Phone", "电话", 0, 200, 50, 0, 7, 100),
                row(6, "Fax", "传真", 0, 200, 50, 0, 8, 100),
                row(6, "Province", "省", 0, 200, 50, 0, 9, 100),
                row(6, "City", "市县", 0, 200, 100, 0, 10, 100),
                row(6, "Type", "单位类型", 1, 3, 4, 0, 11, 80),
                row(6, "MCode", "助记码", 0, 200, 50, 0, 12, 100)};
    case BaseClassID::CurType:
        return {row(7, "CurTypeName", "货币名称", 0, 200, 100, 1, 1, 200),
                row(7, "CSymbol", "中文符号", 0, 200, 50, 0, 2, 80),
                row(7, "ESymbol", "英文符号", 0, 200, 50, 0, 3, 80),
                row(7, "SSymbol", "特殊符号", 0, 200, 50, 0, 4, 80),
                row(7, "ExchangeRate", "汇率", 3, 5, 8, 0, 5, 100),
                row(7, "MCode", "货币助记码", 0, 200, 50, 0, 6, 100)};
    default:
        return {};
    }
}

bool CBaseClass::EnsureDefaultFields(int classId) {
    const QList<BaseFieldStruct> defaults = DefaultFields(classId);
    // Classes without defaults need nothing.
    if (defaults.isEmpty())
        return true;
    const int count = m_connection->QueryLong(
        "SELECT COUNT(ClassID) AS countid FROM CN_BaseFieldPro WHERE ClassID = ?", {classId});
    // Only the count is compared, not the content. For example, CurType has six defaults: five
    // stored rows cause a rewrite, while six or seven stored rows are left as they are, even if
    // they differ from the defaults.
    if (count >= defaults.size())
        return true;
    QList<SqlStatement> batch;
    // The delete comes first, in the same batch as the inserts. A rewrite therefore replaces any
    // edited captions or widths of the class with the defaults.
    batch << SqlStatement("DELETE FROM CN_BaseFieldPro WHERE ClassID = ?", {classId});
    for (const BaseFieldStruct& f : defaults) {
        batch << SqlStatement(kInsertField,
                              {f.classId, f.fieldName, f.fieldShowName, f.fieldType, f.fieldDataType,
                               f.fieldWidth, f.isKey, f.dispOrder, f.colWidth, f.isVisible});
    }
    return m_connection->ExecuteBatch(batch);
}
