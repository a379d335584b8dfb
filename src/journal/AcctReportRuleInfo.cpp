/*
 * Stores each user's column layouts of the journal-style reports, keyed by report type and
 * account, and serves them as the list widget's column store. Read picks whose rows to show,
 * ReadOf fetches them, and Load merges them over the window's default columns. Save and Write
 * replace only the current user's rows. Reset deletes them, so Read then falls back to another
 * user's layout.
 */
#include "journal/AcctReportRuleInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"

#include <QHash>
#include <algorithm>

CAcctReportRuleInfo::CAcctReportRuleInfo(CAdoConnection* connection, int reportType, int acctId, int userId)
    : m_conn(connection ? connection : &AccountConnection()), m_reportType(reportType), m_acctId(acctId),
      m_userId(userId) {}

QList<AcctReportRuleStruct> CAcctReportRuleInfo::ReadOf(int userId, bool visibleOnly) {
    return ReadRows(
        m_conn,
        QStringLiteral("SELECT ColName, ColWidth, ColVisible, KeyName, ColOrder FROM CN_AcctReportDisRule "
                       "WHERE ReportType=? AND AcctID=? AND UserID=?%1 ORDER BY ColOrder ASC, ID ASC")
            .arg(visibleOnly ? QStringLiteral(" AND ColVisible=1") : QString()),
        {m_reportType, m_acctId, userId}, [](const CAdoRecordSet& rs) {
            AcctReportRuleStruct r;
            r.colName = rs.Value(0).toString();
            r.colWidth = rs.Value(1).toInt();
            r.colVisible = rs.Value(2).toInt();
            r.keyName = rs.Value(3).toString();
            r.colOrder = rs.Value(4).toInt();
            return r;
        });
}

QList<AcctReportRuleStruct> CAcctReportRuleInfo::Read(bool visibleOnly) {
    // The user's own rows win even when visibleOnly later filters them all out. Only a user with
    // no rows at all falls back to another user.
    if (m_conn->HasRows("SELECT ID FROM CN_AcctReportDisRule WHERE ReportType=? AND AcctID=? AND UserID=?",
                        {m_reportType, m_acctId, m_userId}))
        return ReadOf(m_userId, visibleOnly);
    const QVariantList key{m_reportType, m_acctId};
    if (!m_conn->HasRows("SELECT ID FROM CN_AcctReportDisRule WHERE ReportType=? AND AcctID=?", key))
        return {};
    return ReadOf(m_conn->QueryLong(
                      "SELECT MIN(UserID) FROM CN_AcctReportDisRule WHERE ReportType=? AND AcctID=?", key),
                  visibleOnly);
}

bool CAcctReportRuleInfo::Write(const QList<AcctReportRuleStruct>& rules) {
    QList<SqlStatement> batch;
    // Deleting first and then inserting every rule makes the stored set equal RULES exactly. An
    // empty list leaves the user with no rows, so Read falls back.
    batch << SqlStatement("DELETE FROM CN_AcctReportDisRule WHERE ReportType=? AND AcctID=? AND UserID=?",
                          {m_reportType, m_acctId, m_userId});
    for (const AcctReportRuleStruct& r : rules)
        batch << SqlStatement(
            "INSERT INTO CN_AcctReportDisRule (ReportType,AcctID,UserID,ColName,ColWidth,ColVisible,"
            "KeyName,ColOrder) VALUES (?,?,?,?,?,?,?,?)",
            {m_reportType, m_acctId, m_userId, r.colName, r.colWidth, r.colVisible, r.keyName, r.colOrder});
    return m_conn->ExecuteBatch(batch);
}

ListColumns CAcctReportRuleInfo::Load(const ListColumns& defaults) {
    const QList<AcctReportRuleStruct> rules = Read();
    if (rules.isEmpty())
        return defaults;
    QHash<QString, AcctReportRuleStruct> byKey;
    // When a keyName is duplicated, the rule read last wins, which is the one with the higher
    // ColOrder.
    for (const AcctReportRuleStruct& r : rules)
        byKey.insert(r.keyName, r);
    // Stored rules whose key is not among the defaults are dropped, so the result has exactly the
    // default columns.
    ListColumns out = defaults;
    for (ListColumnStruct& c : out) {
        const auto it = byKey.constFind(c.key);
        if (it == byKey.constEnd()) {
            c.order += 1000; // columns the user never saw come after the stored ones
            continue;
        }
        if (!it->colName.isEmpty())
            c.caption = it->colName;
        // A stored width of 0 or less keeps the default width.
        c.width = it->colWidth > 0 ? it->colWidth : c.width;
        c.visible = it->colVisible != 0;
        c.order = it->colOrder;
    }
    return out;
}

bool CAcctReportRuleInfo::Save(const ListColumns& columns) {
    QList<AcctReportRuleStruct> rules;
    for (const ListColumnStruct& c : columns)
        rules << AcctReportRuleStruct{c.caption, c.width, c.visible ? 1 : 0, c.key, c.order};
    return Write(rules);
}

bool CAcctReportRuleInfo::Reset() {
    // Removes only this user's rows; other users' layouts, and so the fallback, stay.
    return m_conn->Execute("DELETE FROM CN_AcctReportDisRule WHERE ReportType=? AND AcctID=? AND UserID=?",
                           {m_reportType, m_acctId, m_userId});
}
