#include "note/NoteTypeInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CNoteTypeInfo::CNoteTypeInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<CNoteTypeInfo::NoteTypeStruct> CNoteTypeInfo::ActiveTypes() {
    QList<NoteTypeStruct> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT * FROM CN_NoteType WHERE IsCancel=0 ORDER BY ID"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteTypeStruct t;
        rs.GetValue("ID", t.id);
        rs.GetValue("TypeName", t.typeName);
        out << t;
    }
    return out;
}

int CNoteTypeInfo::GetType(int id, NoteTypeStruct& type) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT * FROM CN_NoteType WHERE ID=?", {id}) || rs.IsEOF())
        return 1;
    rs.GetValue("ID", type.id);
    rs.GetValue("TypeName", type.typeName);
    return 0;
}

int CNoteTypeInfo::TypeID(const QString& name) {
    return m_conn->QueryLong("SELECT ID FROM CN_NoteType WHERE TypeName=? AND IsCancel=0", {name});
}

QList<int> CNoteTypeInfo::IntList(const QString& sql, int id) {
    QList<int> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(sql, {id}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int v = 0;
        rs.GetValue(0, v);
        out << v;
    }
    return out;
}

QList<int> CNoteTypeInfo::SettleIDs(int typeId) {
    return IntList("SELECT SettleID FROM CN_NSRelate WHERE NoteTypeID=? ORDER BY ID", typeId);
}

QList<int> CNoteTypeInfo::AcctRuleIDs(int typeId) {
    return IntList("SELECT NoteAcctRuleID FROM CN_NARelate WHERE NoteTypeID=? ORDER BY ID", typeId);
}

bool CNoteTypeInfo::ReplaceSettles(int typeId, const QList<int>& ids) {
    if (!m_conn->Execute("DELETE FROM CN_NSRelate WHERE NoteTypeID=?", {typeId}))
        return false;
    for (int id : ids)
        if (!m_conn->Execute("INSERT INTO CN_NSRelate (NoteTypeID,SettleID) VALUES(?,?)", {typeId, id}))
            return false;
    return true;
}

bool CNoteTypeInfo::ReplaceRules(int typeId, const QList<int>& ids) {
    // A revived type must not keep the rules of its former life twice over.
    if (!m_conn->Execute("DELETE FROM CN_NARelate WHERE NoteTypeID=?", {typeId}))
        return false;
    for (int id : ids)
        if (!m_conn->Execute("INSERT INTO CN_NARelate (NoteTypeID,NoteAcctRuleID) VALUES(?,?)", {typeId, id}))
            return false;
    return true;
}

int CNoteTypeInfo::AddNoteType(const QString& name, const QList<int>& settleIds, const QList<int>& ruleIds,
                               int* newId) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT * FROM CN_NoteType WHERE TypeName=? ORDER BY IsCancel, ID", {name}))
        return 1;
    int id = 0;
    if (!rs.IsEOF()) {
        int cancelled = 0;
        rs.GetValue("IsCancel", cancelled);
        if (cancelled == 0)
            return 1;
        rs.GetValue("ID", id);
        if (!m_conn->Execute("UPDATE CN_NoteType SET IsCancel=0 WHERE ID=?", {id}))
            return 1;
    } else {
        if (!rs.AddNew())
            return 1;
        rs.SetValue("TypeName", name);
        rs.SetValue("IsCancel", 0);
        if (!rs.Update())
            return 1;
        rs.GetValue("ID", id);
    }
    ReplaceSettles(id, settleIds);
    ReplaceRules(id, ruleIds);
    if (newId)
        *newId = id;
    return 0;
}

int CNoteTypeInfo::ModifyNoteType(int id, const QString& name, const QList<int>* settleIds,
                                  const QList<int>* ruleIds) {
    if (m_conn->QueryLong("SELECT ID FROM CN_NoteType WHERE ID=? AND TypeName=? AND IsCancel=0",
                          {id, name}) != id)
        return 1;
    if (!m_conn->HasRows("SELECT ID FROM CN_NoteType WHERE ID=?", {id}))
        return 2;
    m_conn->Execute("UPDATE CN_NoteType SET TypeName=? WHERE ID=?", {name, id});
    if (settleIds)
        ReplaceSettles(id, *settleIds);
    if (ruleIds)
        ReplaceRules(id, *ruleIds);
    return 0;
}

bool CNoteTypeInfo::DeleteNoteType(int id) {
    return m_conn->Execute("UPDATE CN_NoteType SET IsCancel=1 WHERE ID=?", {id});
}
