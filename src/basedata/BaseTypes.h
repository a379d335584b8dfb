#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Numbers of the fixed archive classes.
namespace BaseClassID {
constexpr int Summary = 1;
constexpr int Organize = 2;
constexpr int Project = 3;
constexpr int Purpose = 4;
constexpr int SettleMode = 5;
constexpr int Unit = 6;
constexpr int CurType = 7;
constexpr int Ticket = 60000;
} // namespace BaseClassID

// Result of the add operations besides a new ID (> 0): the key values exist already, or it failed.
constexpr int kBaseDuplicate = -1;
constexpr int kBaseFailed = 0;

// Storage types of a field row (numbered as the column data types of the access layer).
namespace BaseDataType {
constexpr int Integer = 3;
constexpr int Double = 5;
constexpr int DateTime = 7;
constexpr int Text = 200;
} // namespace BaseDataType

// One archive class (a row of CN_LevelClass).
struct BaseClassStruct {
    int classId = 0;
    QString className;
    QString tableName;
    int classFlag = 0;
    int isCancel = 0;
    int isAutoSave = 0;
    int isUseMCode = 0;
    int isAsk = 0;
    QString loadId;
};

// One column a class shows or edits (a row of CN_BaseFieldPro).
struct BaseFieldStruct {
    int id = 0;
    int classId = 0;
    QString fieldName; // a column name, or the decimal number N of a user-added column "FieldN"
    QString fieldShowName;
    int fieldType = 0;
    int fieldDataType = BaseDataType::Text;
    int fieldWidth = 50;
    int isKey = 0;
    int dispOrder = 0;
    int colWidth = 100;
    int isVisible = 1;

    bool IsUserColumn() const;
    // The column in the records table.
    QString ColumnName() const;
};

// One value of a record to store: kind (as FieldType), field name (as Fieldname), the value as text,
// storage type (as FieldDataType), a second text and the key flag.
struct BaseValueStruct {
    int kind = 0;
    QString fieldName;
    QString value;
    int dataType = BaseDataType::Text;
    QString text2;
    quint8 isKey = 0;

    static BaseValueStruct Text(const QString& field, const QString& value, bool key = false);
    static BaseValueStruct Int(const QString& field, int value, bool key = false);
    static BaseValueStruct Double(const QString& field, double value, bool key = false);
    static BaseValueStruct FromField(const BaseFieldStruct& field, const QString& value);
    QString ColumnName() const;
    // Why the value cannot go into its column (a number or a date that does not read); empty when it can.
    // An empty value always can.
    QString Problem() const;
};

// One category of a class's tree.
struct BaseLevelStruct {
    int id = 0;
    int parentId = 0;
    QString levelName;
    QString mCode;
    int isHaveChild = 0;
    int isHavePerson = 0;
    int flag = 0;
    bool HasExpandMark() const { return isHaveChild == 1 || isHavePerson == 1; }
};

// One record of an archive, every column of its table by lower-case column name.
struct BaseItemStruct {
    int id = 0;
    int levelId = 0;
    int isCancel = 0;
    QString name;
    QString mCode;
    QString loadId;
    QVariantMap values;
    QVariant Value(const QString& column) const { return values.value(column.toLower()); }
    QString Text(const QString& column) const;
};
