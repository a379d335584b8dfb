/*
 * Reads and writes the named print options of one report, account and user as text rows of
 * CN_ReportPrintParam, keyed by report type, account, user and option name. Each call runs its own
 * query on the given connection, or on the account connection when none was given. SetParam
 * updates an existing row and otherwise inserts one, and GetParamInt parses the text that GetParam
 * returns.
 */
#include "note/ReportPrintParam.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

namespace {
// The four placeholders of this shared key condition are bound in the order report type, account,
// user, option name.
const char* const kWhere = " WHERE ReportType=? AND AcctID=? AND UserID=? AND PrintType=?";
// The value column takes no NULL; a null text would be bound as one.
QString NotNull(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}
} // namespace

QStringList CReportPrintParam::Regions() {
    return {"主标题",
            "副标题",
            "表头左边第一行",
            "表头左边第二行",
            "表头右边第一行",
            "表头右边第二行",
            "表尾左边第一行",
            "表尾左边第二行",
            "表尾右边第一行",
            "表尾右边第二行",
            "正文"};
}

CReportPrintParam::CReportPrintParam(long reportType, int acctId, int userId, CAdoConnection* connection)
    : m_reportType(reportType), m_acctId(acctId), m_userId(userId), m_connection(connection) {}

CAdoConnection& CReportPrintParam::Db() const {
    return m_connection ? *m_connection : AccountConnection();
}

QString CReportPrintParam::GetParam(const QString& name, const QString& defaultValue) {
    CAdoRecordSet rs(&Db());
    // A failed query or no matching row gives the default; when several rows share one key, the
    // one with the lowest ID wins.
    if (!rs.Open(QString("SELECT ParaValue FROM CN_ReportPrintParam") + kWhere + " ORDER BY ID",
                 {qlonglong(m_reportType), m_acctId, m_userId, name}) ||
        rs.IsEOF())
        return defaultValue;
    QString value;
    rs.GetValue("ParaValue", value);
    return value;
}

int CReportPrintParam::GetParamInt(const QString& name, int defaultValue) {
    const QString value = GetParam(name, QString::number(defaultValue)).trimmed();
    // The decimal value of the text, as atoi reads it: a leading number, else 0.
    int end = (value.startsWith('-') || value.startsWith('+')) ? 1 : 0;
    while (end < value.size() && value[end].isDigit())
        ++end;
    // For example "12mm" gives 12 and "-7" gives -7, while "abc" or a lone "-" gives 0 because
    // toInt fails on an empty or sign-only text; a missing option gives the default, since it
    // comes back as its own text.
    return value.left(end).toInt();
}

bool CReportPrintParam::SetParam(const QString& name, const QString& value) {
    const QVariantList key = {qlonglong(m_reportType), m_acctId, m_userId, name};
    // Updates when a row for the key exists and inserts otherwise; the value is bound first for
    // UPDATE and last for INSERT to match each statement's placeholder order.
    if (Db().HasRows(QString("SELECT ID FROM CN_ReportPrintParam") + kWhere, key))
        return Db().Execute(QString("UPDATE CN_ReportPrintParam SET ParaValue=?") + kWhere,
                            QVariantList{NotNull(value)} + key);
    return Db().Execute("INSERT INTO CN_ReportPrintParam (ReportType,AcctID,UserID,PrintType,ParaValue) "
                        "VALUES (?,?,?,?,?)",
                        key + QVariantList{NotNull(value)});
}
