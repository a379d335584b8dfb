/*
 * Reads and writes register accounts with their template links, entry states, per-user parameters
 * and cleanup rows, on the given connection or the account connection. Accounts live in
 * CN_NoteManageAcct and their template IDs in CN_NoteManageAcctSub; LoadAcct reads both, ListAccts
 * only the first. Several lookups return one integer column through Ints. Multi-table changes go
 * through ExecuteBatch, while AddAcct uses a CDbTransaction so the account row and its template
 * rows are committed together.
 */
#include "register/NoteManageInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/SqlDialect.h"

CNoteManageInfo::CNoteManageInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CNoteManageInfo::ErrorText() const {
    return m_conn->ErrorText();
}

// Ints reads column 0 of each row; a failed open gives an empty list, the same as no rows.
QList<int> CNoteManageInfo::Ints(const QString& sql, const QVariantList& params) {
    QList<int> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(sql, params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int v = 0;
        rs.GetValue(0, v);
        out << v;
    }
    return out;
}

// ---- register accounts

namespace {
// readAcct reads these columns by position, so the SELECT list and readAcct must change together.
const char* kAcctSelect =
    "SELECT A.ID,A.ManageAcctName,A.NoteTypeID,A.AcctID,T.TypeName FROM CN_NoteManageAcct A "
    "LEFT JOIN CN_NoteType T ON T.ID=A.NoteTypeID";

void readAcct(const CAdoRecordSet& rs, ManageAcctInfoStruct& a) {
    rs.GetValue(0, a.id);
    rs.GetValue(1, a.manageAcctName);
    rs.GetValue(2, a.noteTypeId);
    rs.GetValue(3, a.acctId);
    rs.GetValue(4, a.typeName);
}
} // namespace

bool CNoteManageInfo::LoadAcct(int id, ManageAcctInfoStruct& acct) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(QString::fromUtf8(kAcctSelect) + " WHERE A.ID=?", {id}) || rs.IsEOF())
        return false;
    // acct is reset first because noteIds is appended to below and would otherwise keep earlier
    // values.
    acct = ManageAcctInfoStruct();
    readAcct(rs, acct);
    CAdoRecordSet subs(m_conn);
    // If the template read fails, false is returned although acct already holds the account
    // fields.
    if (!subs.Open("SELECT NoteID FROM CN_NoteManageAcctSub WHERE ManageAcctID=? ORDER BY ID", {id}))
        return false;
    for (; !subs.IsEOF(); subs.MoveNext()) {
        QString noteId;
        subs.GetValue(0, noteId);
        acct.noteIds << noteId;
    }
    return true;
}

QList<ManageAcctInfoStruct> CNoteManageInfo::ListAccts(bool* ok) {
    QList<ManageAcctInfoStruct> out;
    CAdoRecordSet rs(m_conn);
    // ListAccts leaves noteIds empty; only LoadAcct fills it.
    const bool opened = rs.Open(QString::fromUtf8(kAcctSelect) + " ORDER BY A.ID");
    if (ok)
        *ok = opened;
    for (; opened && !rs.IsEOF(); rs.MoveNext()) {
        ManageAcctInfoStruct a;
        readAcct(rs, a);
        out << a;
    }
    return out;
}

int CNoteManageInfo::AddAcct(ManageAcctInfoStruct& acct) {
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return 0;
    const int id = m_conn->QueryLong("INSERT INTO CN_NoteManageAcct (ManageAcctName,NoteTypeID,AcctID) "
                                     "VALUES (?,?,?) RETURNING ID",
                                     {acct.manageAcctName, acct.noteTypeId, acct.acctId});
    // Any return before Commit leaves the transaction uncommitted, and acct.id is set only after
    // success.
    if (id <= 0)
        return 0;
    for (const QString& noteId : acct.noteIds) {
        if (!m_conn->Execute("INSERT INTO CN_NoteManageAcctSub (ManageAcctID,NoteID) VALUES (?,?)",
                             {id, noteId}))
            return 0;
    }
    if (!tx.Commit())
        return 0;
    acct.id = id;
    return id;
}

bool CNoteManageInfo::UpdateAcct(const ManageAcctInfoStruct& acct) {
    QList<SqlStatement> batch;
    batch << SqlStatement("UPDATE CN_NoteManageAcct SET ManageAcctName=?,NoteTypeID=?,AcctID=? WHERE ID=?",
                          {acct.manageAcctName, acct.noteTypeId, acct.acctId, acct.id});
    // The template list is replaced whole: all sub rows of the account are deleted, then the
    // current noteIds are inserted.
    batch << SqlStatement("DELETE FROM CN_NoteManageAcctSub WHERE ManageAcctID=?", {acct.id});
    for (const QString& noteId : acct.noteIds)
        batch << SqlStatement("INSERT INTO CN_NoteManageAcctSub (ManageAcctID,NoteID) VALUES (?,?)",
                              {acct.id, noteId});
    return m_conn->ExecuteBatch(batch);
}

bool CNoteManageInfo::DeleteAcct(int id) {
    // Entries, template rows and parameters of the account are deleted before the account row
    // itself.
    return m_conn->ExecuteBatch({
        SqlStatement("DELETE FROM CN_NoteManageList WHERE ManageAcctID=?", {id}),
        SqlStatement("DELETE FROM CN_NoteManageAcctSub WHERE ManageAcctID=?", {id}),
        SqlStatement("DELETE FROM CN_NoteManageParam WHERE NoteAcctID=?", {id}),
        SqlStatement("DELETE FROM CN_NoteManageAcct WHERE ID=?", {id}),
    });
}

bool CNoteManageInfo::AcctHasEntries(int id) {
    // The dialect's Limit(1) lets the check stop at the first row on either engine.
    return m_conn->HasRows(
        "SELECT ID FROM CN_NoteManageList WHERE ManageAcctID=?" + m_conn->Dialect().Limit(1), {id});
}

QList<int> CNoteManageInfo::AcctsOfBankAcct(int acctId) {
    return Ints("SELECT ID FROM CN_NoteManageAcct WHERE AcctID=? ORDER BY ID", {acctId});
}

QList<int> CNoteManageInfo::AcctsOfNote(const QString& noteId) {
    return Ints("SELECT DISTINCT ManageAcctID FROM CN_NoteManageAcctSub WHERE NoteID=? ORDER BY ManageAcctID",
                {noteId});
}

QList<QPair<QString, QString>> CNoteManageInfo::TemplatesOf(int acctId) {
    QList<QPair<QString, QString>> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT S.NoteID,MAX(B.NoteName) FROM CN_NoteManageAcctSub S LEFT JOIN CN_NoteBase B ON "
                 "B.NoteID=S.NoteID WHERE S.ManageAcctID=? GROUP BY S.NoteID ORDER BY MIN(S.ID)",
                 {acctId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString id, name;
        rs.GetValue(0, id);
        rs.GetValue(1, name);
        // A template with no name in CN_NoteBase is shown by its ID; GROUP BY collapses repeated
        // template IDs, kept in order of first appearance.
        out << qMakePair(id, name.isEmpty() ? id : name);
    }
    return out;
}

QList<int> CNoteManageInfo::AcctsHoldingNumber(const QList<int>& accts, const QString& number) {
    // An empty list returns at once, since "IN ()" would not be valid SQL.
    if (accts.isEmpty())
        return {};
    QStringList marks;
    QVariantList params;
    for (int a : accts) {
        marks << QStringLiteral("?");
        params << a;
    }
    params << number;
    return Ints(
        QStringLiteral("SELECT DISTINCT ManageAcctID FROM CN_NoteManageList WHERE ManageAcctID IN (%1) "
                       "AND NoteNumber=? ORDER BY ManageAcctID")
            .arg(marks.join(',')),
        params);
}

// ---- states

QList<StateInfoStruct> CNoteManageInfo::States() {
    // The state with ID 5 is inserted when missing, unchecked, before reading; Limit(6) then caps
    // the list at six rows in ID order.
    if (!m_conn->HasRows("SELECT ID FROM CN_NoteManageState WHERE ID = 5"))
        m_conn->Execute(
            "INSERT INTO CN_NoteManageState (ID,Description,Color) VALUES (5,'预开支票',16776960)");
    QList<StateInfoStruct> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT ID,Description,Color FROM CN_NoteManageState ORDER BY ID" +
                 m_conn->Dialect().Limit(6)))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        StateInfoStruct s;
        rs.GetValue(0, s.id);
        rs.GetValue(1, s.description);
        rs.GetValue(2, s.color);
        out << s;
    }
    return out;
}

bool CNoteManageInfo::SetStateColor(int id, int color) {
    return m_conn->Execute("UPDATE CN_NoteManageState SET Color=? WHERE ID=?", {color, id});
}

// ---- parameters

QString CNoteManageInfo::Param(const QString& name, int acctId, int userId) {
    // When several rows match, ORDER BY ID decides which row QueryString reads.
    return m_conn->QueryString("SELECT ParaValue FROM CN_NoteManageParam WHERE ParaName=? AND UserID=? AND "
                               "NoteAcctID=? ORDER BY ID",
                               {name, userId, acctId});
}

bool CNoteManageInfo::SetParam(const QString& name, int acctId, const QString& value, int userId) {
    const QVariantList key = {name, userId, acctId};
    // An existing row for this name, user and account is updated, otherwise a new one is inserted;
    // the check and the write are separate statements.
    if (m_conn->HasRows("SELECT ID FROM CN_NoteManageParam WHERE ParaName=? AND UserID=? AND NoteAcctID=?",
                        key))
        return m_conn->Execute(
            "UPDATE CN_NoteManageParam SET ParaValue=? WHERE ParaName=? AND UserID=? AND NoteAcctID=?",
            {value, name, userId, acctId});
    return m_conn->Execute(
        "INSERT INTO CN_NoteManageParam (ParaName,ParaValue,UserID,NoteAcctID) VALUES (?,?,?,?)",
        {name, value, userId, acctId});
}

// ---- reset and year-end

bool CNoteManageInfo::ResetNoteSettings(const QString& noteId) {
    // The union schemes are found before their list rows go, so the right schemes are deleted.
    return m_conn->ExecuteBatch({
        SqlStatement("DELETE FROM CN_NotePartProperty WHERE NoteID=?", {noteId}),
        SqlStatement("DELETE FROM CN_NoteUnionScheme WHERE ID IN "
                     "(SELECT SchemeID FROM CN_NoteUnionSchemeList WHERE NoteID=?)",
                     {noteId}),
        SqlStatement("DELETE FROM CN_NoteUnionSchemeList WHERE NoteID=?", {noteId}),
        SqlStatement("DELETE FROM CN_NoteStatisticsSchemeList WHERE SchemeID IN "
                     "(SELECT ID FROM CN_NoteStatisticsScheme WHERE NoteID=?)",
                     {noteId}),
        SqlStatement("DELETE FROM CN_NoteStatisticsScheme WHERE NoteID=?", {noteId}),
    });
}

bool CNoteManageInfo::DeleteVerified() {
    // Removes entries in state 4 across every account, cancelled or not.
    return m_conn->Execute("DELETE FROM CN_NoteManageList WHERE StateID=4");
}

bool CNoteManageInfo::DeleteDeadLinks() {
    // A link is dead when nothing it names is left; kinds whose table this account set lacks count as gone.
    QStringList alive = {"(ManageID > 0 AND ManageID IN (SELECT ID FROM CN_NoteManageList))"};
    const struct {
        const char* column;
        const char* table;
    } others[] = {{"PrintInfoID", "CN_NotePrintInfo"},
                  {"AcctBookID", "CN_AcctBook"},
                  {"PrintJobInfoID", "CN_PrintJobInfo"}};
    for (const auto& o : others) {
        // A missing table adds no clause, so its IDs can never keep a row alive.
        if (m_conn->TableExists(o.table))
            alive << QStringLiteral("(%1 > 0 AND %1 IN (SELECT ID FROM %2))").arg(o.column, o.table);
    }
    return m_conn->Execute("DELETE FROM CN_NoteLinkage WHERE NOT (" + alive.join(" OR ") + ")");
}
