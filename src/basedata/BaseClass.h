#pragma once

#include "basedata/BaseTypes.h"

#include <QList>

class CAdoConnection;
class CAdoRecordSet;

// Archive classes (CN_LevelClass) and their field rows (CN_BaseFieldPro).
class CBaseClass {
public:
    explicit CBaseClass(CAdoConnection* connection = nullptr);

    // Active classes shown in class lists (flag 3 is hidden), by flag then name.
    QList<BaseClassStruct> ListClasses();
    bool GetClass(int classId, BaseClassStruct& out);
    // 0 when no active class has NAME.
    int FindClass(const QString& name);

    // The picker behaviour of a class: automatic saving, search by mnemonic code, asking before saving.
    bool SetFlags(int classId, bool autoSave, bool useMCode, bool ask);

    // Every field row of a class by caption; for lists only the visible ones by display order, optionally
    // only the user-added columns.
    QList<BaseFieldStruct> ListFields(int classId);
    QList<BaseFieldStruct> ListVisibleFields(int classId, bool userColumnsOnly = false);
    // The visible rows, led by a name row and ending with a mnemonic-code row when the class has none
    // (the organisation and the projects come without field rows).
    QList<BaseFieldStruct> DisplayFields(int classId, const QString& nameColumn);
    bool GetField(int id, BaseFieldStruct& out);
    bool UpdateField(const BaseFieldStruct& field);
    bool DeleteField(int id);
    QString FieldCaption(int classId, const QString& fieldName);

    // The default field rows of the fixed classes (empty for others).
    static QList<BaseFieldStruct> DefaultFields(int classId);
    // When the class has fewer rows than its defaults, they are replaced by the defaults in one batch.
    // False only when a needed rewrite failed (the old rows stay).
    bool EnsureDefaultFields(int classId);

    // Caption of the name of the classes without field rows.
    static QString NameCaption(int classId);

private:
    static BaseFieldStruct ReadField(const CAdoRecordSet& rs);
    static BaseClassStruct ReadClass(const CAdoRecordSet& rs);

    CAdoConnection* m_connection;
};
