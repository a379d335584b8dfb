/*
 * Stores five texts per user and feature key in CN_PrevOpeCfg. The user is fixed when the object
 * is built, and -1 means the current user. The connection is resolved on each call, falling back
 * to the account connection. Load and Save both use the lowest-ID row for the pair, so any further
 * rows for the same user and key are neither read nor updated.
 */
#include "note/PrevOpeCfgInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CPrevOpeCfgInfo::CPrevOpeCfgInfo(CAdoConnection* connection, int userId)
    : m_connection(connection), m_userId(userId < 0 ? CurrentUserID() : userId) {}

CAdoConnection& CPrevOpeCfgInfo::Db() const {
    return m_connection ? *m_connection : AccountConnection();
}

bool CPrevOpeCfgInfo::Load(int keyName, QStringList& params) {
    // PARAMS is reset to five empty texts before the query, so it is left that way on every
    // failure path.
    params = QStringList(QList<QString>(kParamCount));
    CAdoRecordSet rs(&Db());
    if (!rs.Open("SELECT * FROM CN_PrevOpeCfg WHERE UserID=? AND KeyName=? ORDER BY ID",
                 {m_userId, keyName}) ||
        rs.IsEOF())
        return false;
    for (int i = 0; i < kParamCount; ++i)
        rs.GetValue(QString("Param%1").arg(i + 1), params[i]);
    return true;
}

bool CPrevOpeCfgInfo::Save(int keyName, const QStringList& params) {
    QVariantList values;
    // The list is padded or cut to five: two params give [a, b, "", "", ""], and seven keep only
    // the first five.
    for (int i = 0; i < kParamCount; ++i)
        values << (i < params.size() ? params[i] : QString());
    CAdoRecordSet rs(&Db());
    if (!rs.Open("SELECT ID FROM CN_PrevOpeCfg WHERE UserID=? AND KeyName=? ORDER BY ID",
                 {m_userId, keyName}))
        return false;
    if (rs.IsEOF())
        return Db().Execute("INSERT INTO CN_PrevOpeCfg (UserID,KeyName,Param1,Param2,Param3,Param4,Param5) "
                            "VALUES (?,?,?,?,?,?,?)",
                            QVariantList{m_userId, keyName} + values);
    int id = 0;
    rs.GetValue("ID", id);
    return Db().Execute("UPDATE CN_PrevOpeCfg SET Param1=?,Param2=?,Param3=?,Param4=?,Param5=? WHERE ID=?",
                        values + QVariantList{id});
}
