/*
 * Reads and writes note types and their two relation tables through one connection. Types are
 * never removed: DeleteNoteType only sets IsCancel, and AddNoteType revives a cancelled row that
 * has the same name. ActiveTypes and TypeID skip cancelled rows, while GetType and TypeNames
 * include them. AddNoteType and ModifyNoteType write the type row and its relation lists in one
 * transaction, and each relation list is replaced by deleting and then reinserting it.
 */
#include "note/NoteTypeInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

// A null connection means the account connection is used.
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

// The value is read from column 0, so the first selected column supplies the list. The SQL must
// have exactly one parameter, the ID.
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

QHash<int, QString> CNoteTypeInfo::TypeNames() {
    QHash<int, QString> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT ID, TypeName FROM CN_NoteType"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        QString name;
        rs.GetValue("ID", id);
        rs.GetValue("TypeName", name);
        out.insert(id, name);
    }
    return out;
}

// The IDs are inserted in list order, duplicates included. A failure midway returns false and
// relies on the caller's transaction to undo the rows already changed.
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
    // Sorting on IsCancel puts any active row first, which then blocks the name. Otherwise the
    // lowest-ID cancelled row is revived: with cancelled rows 7 and 3, row 3 is revived.
    if (!rs.Open("SELECT * FROM CN_NoteType WHERE TypeName=? ORDER BY IsCancel, ID", {name}))
        return kFailed;
    int id = 0;
    // Starting at 1 means an empty result falls through to a new insert, with id still 0.
    int cancelled = 1;
    if (!rs.IsEOF()) {
        rs.GetValue("IsCancel", cancelled);
        if (cancelled == 0)
            return 1;
        rs.GetValue("ID", id);
    }
    // The record set is closed before the transaction opens.
    rs.Close();
    // The type and its relations stand or fall together.
    if (m_conn->BeginTrans() == 0)
        return kFailed;
    bool ok = true;
    if (id > 0)
        ok = m_conn->Execute("UPDATE CN_NoteType SET IsCancel=0 WHERE ID=?", {id});
    else
        id = m_conn->QueryLong("INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES (?, 0) RETURNING ID",
                               {name});
    ok = ok && id > 0 && ReplaceSettles(id, settleIds) && ReplaceRules(id, ruleIds);
    if (!ok) {
        m_conn->RollbackTrans();
        return kFailed;
    }
    if (!m_conn->CommitTrans())
        return kFailed;
    // The new ID is reported only after the commit succeeds.
    if (newId)
        *newId = id;
    return 0;
}

int CNoteTypeInfo::ModifyNoteType(int id, const QString& name, const QList<int>* settleIds,
                                  const QList<int>* ruleIds) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT TypeName, IsCancel FROM CN_NoteType WHERE ID=?", {id}))
        return kFailed;
    // A missing type fails the name check first, as an unknown ID always has.
    if (rs.IsEOF())
        return 1;
    QString stored;
    int cancelled = 0;
    rs.GetValue("TypeName", stored);
    rs.GetValue("IsCancel", cancelled);
    rs.Close();
    // The name must match the stored one exactly, and a cancelled type is refused too. The UPDATE
    // below therefore rewrites the same name.
    if (stored != name || cancelled != 0)
        return 1;
    if (m_conn->BeginTrans() == 0)
        return kFailed;
    // Each relation list is replaced only when its pointer is non-null.
    const bool ok = m_conn->Execute("UPDATE CN_NoteType SET TypeName=? WHERE ID=?", {name, id}) &&
                    (!settleIds || ReplaceSettles(id, *settleIds)) &&
                    (!ruleIds || ReplaceRules(id, *ruleIds));
    if (!ok) {
        m_conn->RollbackTrans();
        return kFailed;
    }
    return m_conn->CommitTrans() ? 0 : kFailed;
}

// The relation rows stay; they are replaced once the type is revived through AddNoteType.
bool CNoteTypeInfo::DeleteNoteType(int id) {
    return m_conn->Execute("UPDATE CN_NoteType SET IsCancel=1 WHERE ID=?", {id});
}
