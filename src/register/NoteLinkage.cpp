/*
 * Reads and writes rows of CN_NoteLinkage on the given connection or, when none is given, the
 * account connection. Query and QueryPresent both go through Select, which walks the column table
 * once to build the WHERE clause: an equality for each non-zero field of the example and a "> 0"
 * test for each requested kind. Rows come back in ID order.
 */
#include "register/NoteLinkage.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

namespace {

// The link columns in record order, with the kind each one answers to.
struct LinkColumn {
    const char* name;
    int kind;
    int StuLinkInfo::*field;
};
// The kind values match LinkKind bit for bit, and field is a member pointer read as
// example.*field, so one loop covers all four link columns.
constexpr LinkColumn kColumns[] = {
    {"ManageID", CNoteLinkage::Manage, &StuLinkInfo::manageId},
    {"PrintInfoID", CNoteLinkage::PrintInfo, &StuLinkInfo::printInfoId},
    {"AcctBookID", CNoteLinkage::AcctBook, &StuLinkInfo::acctBookId},
    {"PrintJobInfoID", CNoteLinkage::PrintJob, &StuLinkInfo::printJobInfoId},
};

} // namespace

CNoteLinkage::CNoteLinkage(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

int CNoteLinkage::Insert(const StuLinkInfo& link) {
    // RETURNING ID lets QueryLong hand back the new row's key directly.
    return m_conn->QueryLong("INSERT INTO CN_NoteLinkage (ManageID,PrintInfoID,AcctBookID,PrintJobInfoID) "
                             "VALUES (?,?,?,?) RETURNING ID",
                             {link.manageId, link.printInfoId, link.acctBookId, link.printJobInfoId});
}

bool CNoteLinkage::Update(const StuLinkInfo& link) {
    // A row with id 0 or below is refused without running any statement.
    return link.id > 0 &&
           m_conn->Execute("UPDATE CN_NoteLinkage SET ManageID=?,PrintInfoID=?,AcctBookID=?,PrintJobInfoID=? "
                           "WHERE ID=?",
                           {link.manageId, link.printInfoId, link.acctBookId, link.printJobInfoId, link.id});
}

bool CNoteLinkage::Delete(int id) {
    return m_conn->Execute("DELETE FROM CN_NoteLinkage WHERE ID=?", {id});
}

QList<StuLinkInfo> CNoteLinkage::Query(const StuLinkInfo& example, bool* ok) {
    return Select(example, 0, ok);
}

QList<StuLinkInfo> CNoteLinkage::QueryPresent(const StuLinkInfo& example, int kinds, bool* ok) {
    return Select(example, kinds, ok);
}

QList<StuLinkInfo> CNoteLinkage::Select(const StuLinkInfo& example, int kinds, bool* ok) {
    QStringList conditions;
    QVariantList params;
    for (const LinkColumn& c : kColumns) {
        // Example: example {id 0, manageId 5, acctBookId 9} with kinds AcctBook gives "ManageID=?
        // AND AcctBookID=? AND AcctBookID > 0" with params 5, 9.
        if (example.*c.field != 0) {
            conditions << QStringLiteral("%1=?").arg(QLatin1String(c.name));
            params << example.*c.field;
        }
        if (kinds & c.kind)
            conditions << QStringLiteral("%1 > 0").arg(QLatin1String(c.name));
    }
    QString sql =
        QStringLiteral("SELECT ID,ManageID,PrintInfoID,AcctBookID,PrintJobInfoID FROM CN_NoteLinkage");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID ASC");
    QList<StuLinkInfo> out;
    CAdoRecordSet rs(m_conn);
    const bool opened = rs.Open(sql, params);
    // ok is written before the early return, so a caller can tell a failed open from an empty
    // result.
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        StuLinkInfo link;
        // Indices follow the SELECT list above: ID, ManageID, PrintInfoID, AcctBookID,
        // PrintJobInfoID.
        rs.GetValue(0, link.id);
        rs.GetValue(1, link.manageId);
        rs.GetValue(2, link.printInfoId);
        rs.GetValue(3, link.acctBookId);
        rs.GetValue(4, link.printJobInfoId);
        out << link;
    }
    return out;
}
