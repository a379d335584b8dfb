/*
 * Reads and writes accounting rules in CN_NoteAcctRule and their note-type links in CN_NARelate
 * over one connection, or the application's account connection when none is given. Every read goes
 * through readRules, which maps columns by position.
 */
#include "register/NoteAcctRuleInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

namespace {
// Returns an empty list when the query fails to open, so a failure looks the same as no rows.
QList<NoteAcctRuleStruct> readRules(CAdoConnection* conn, const QString& sql, const QVariantList& params) {
    QList<NoteAcctRuleStruct> out;
    CAdoRecordSet rs(conn);
    if (!rs.Open(sql, params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteAcctRuleStruct r;
        // Positions 0 to 3 follow the column order every SELECT here uses: ID, RuleName, Cash,
        // Deposit.
        rs.GetValue(0, r.id);
        rs.GetValue(1, r.ruleName);
        rs.GetValue(2, r.cash);
        rs.GetValue(3, r.deposit);
        out << r;
    }
    return out;
}
} // namespace

CNoteAcctRuleInfo::CNoteAcctRuleInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<NoteAcctRuleStruct> CNoteAcctRuleInfo::List() {
    return readRules(m_conn, "SELECT ID,RuleName,Cash,Deposit FROM CN_NoteAcctRule ORDER BY ID", {});
}

bool CNoteAcctRuleInfo::Load(int id, NoteAcctRuleStruct& rule) {
    const QList<NoteAcctRuleStruct> rows =
        readRules(m_conn, "SELECT ID,RuleName,Cash,Deposit FROM CN_NoteAcctRule WHERE ID=?", {id});
    if (rows.isEmpty())
        return false;
    rule = rows.first();
    return true;
}

int CNoteAcctRuleInfo::Add(NoteAcctRuleStruct& rule) {
    // The generated ID comes back through RETURNING and is both stored in RULE and returned.
    rule.id =
        m_conn->QueryLong("INSERT INTO CN_NoteAcctRule (RuleName,Cash,Deposit) VALUES (?,?,?) RETURNING ID",
                          {rule.ruleName, rule.cash, rule.deposit});
    return rule.id;
}

bool CNoteAcctRuleInfo::Update(const NoteAcctRuleStruct& rule) {
    return m_conn->Execute("UPDATE CN_NoteAcctRule SET RuleName = ?, Cash = ?, Deposit = ? WHERE ID = ?",
                           {rule.ruleName, rule.cash, rule.deposit, rule.id});
}

bool CNoteAcctRuleInfo::Delete(int id) {
    // The type links are deleted before the rule itself, in one batch.
    return m_conn->ExecuteBatch({SqlStatement("DELETE FROM CN_NARelate WHERE NoteAcctRuleID = ?", {id}),
                                 SqlStatement("DELETE FROM CN_NoteAcctRule WHERE ID = ?", {id})});
}

bool CNoteAcctRuleInfo::NameUsed(const QString& name, int exceptId) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteAcctRule WHERE RuleName=? AND ID<>?", {name, exceptId});
}

QString CNoteAcctRuleInfo::NewName() {
    // Counts up from 1 and returns the first free name: with 规则-1 and 规则-2 taken it returns 规则-3.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("规则-%1").arg(n);
        if (!NameUsed(name, 0))
            return name;
    }
}

QList<NoteAcctRuleStruct> CNoteAcctRuleInfo::RulesOfType(int noteTypeId) {
    // Ordered by link row ID, so rules come in the order they were linked to the type.
    return readRules(m_conn,
                     "SELECT R.ID,R.RuleName,R.Cash,R.Deposit FROM CN_NoteAcctRule R JOIN CN_NARelate N ON "
                     "N.NoteAcctRuleID=R.ID WHERE N.NoteTypeID=? ORDER BY N.ID",
                     {noteTypeId});
}

QString CNoteAcctRuleInfo::ErrorText() const {
    return m_conn->ErrorText();
}
