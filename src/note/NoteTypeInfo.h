#pragma once

#include <QHash>
#include <QList>
#include <QString>

class CAdoConnection;

// Note types (CN_NoteType) with their settlement modes (CN_NSRelate) and accounting rules (CN_NARelate).
// A deleted type stays in the table and is revived when its name is used again.
class CNoteTypeInfo {
public:
    struct NoteTypeStruct {
        int id = 0;
        QString typeName;
    };
    explicit CNoteTypeInfo(CAdoConnection* connection = nullptr);

    QList<NoteTypeStruct> ActiveTypes();
    // 0 found, 1 not.
    int GetType(int id, NoteTypeStruct& type);
    int TypeID(const QString& name); // active types only; 0 when none
    // The name of every type, deleted ones too (notes may still carry them), by ID, in one query.
    QHash<int, QString> TypeNames();
    QList<int> SettleIDs(int typeId);
    QList<int> AcctRuleIDs(int typeId);
    // Result of AddNoteType and ModifyNoteType when the database failed; nothing is written then.
    static constexpr int kFailed = 3;
    // 0 added or revived (ID in *NEWID), 1 an active type has the name, kFailed.
    int AddNoteType(const QString& name, const QList<int>& settleIds, const QList<int>& ruleIds,
                    int* newId = nullptr);
    // 0 written, 1 the name differs from the type's own (a type keeps its name; an unknown ID fails so too),
    // kFailed. A null list leaves its relations as they are.
    int ModifyNoteType(int id, const QString& name, const QList<int>* settleIds, const QList<int>* ruleIds);
    bool DeleteNoteType(int id);

private:
    bool ReplaceSettles(int typeId, const QList<int>& ids);
    bool ReplaceRules(int typeId, const QList<int>& ids);
    QList<int> IntList(const QString& sql, int id);

    CAdoConnection* m_conn;
};
