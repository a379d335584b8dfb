/*
 * Writes and reads the log of voided, restored, deleted and cleared records in CN_NotePrintLog.
 * Add stamps each entry with the current user, the host name and the dialect's current time. List
 * reads entries back for one store kind, highest ID first.
 */
#include "print/PrintLogInfo.h"

#include "account/UserInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "db/SqlDialect.h"
#include "platform/HostName.h"

QString PrintLogStruct::ActionText(int action) {
    switch (action) {
    case Void:
        return QStringLiteral("作废");
    case Unvoid:
        return QStringLiteral("取消作废");
    case Delete:
        return QStringLiteral("删除记录");
    case Clear:
        return QStringLiteral("清空数据");
    // Unknown action codes give an empty text.
    default:
        return QString();
    }
}

// Without a connection, the account connection is used.
CPrintLogInfo::CPrintLogInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CPrintLogInfo::Add(PrintStoreKind kind, int action, int infoId, const QString& noteId,
                        const QString& noteName) {
    const int user = CurrentUserID();
    // User 0 is taken as the administrator and named without a lookup.
    const QString userName = user == 0 ? CUserInfo::AdminName() : CUserInfo(m_conn).UserName(user);
    return m_conn->Execute("INSERT INTO CN_NotePrintLog (IsJob, InfoID, NoteID, NoteName, Action, UserID, "
                           "UserName, HostName, ActTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {kind == PrintStoreKind::Jobs ? 1 : 0, infoId, noteId, noteName, action, user,
                            userName, PavlinHostName(), CSqlDialect::Now()});
}

QList<PrintLogStruct> CPrintLogInfo::List(PrintStoreKind kind, const QString& noteId) {
    QString sql = QStringLiteral("SELECT * FROM CN_NotePrintLog WHERE IsJob = ?");
    // IsJob is 1 for the job store and 0 otherwise, the same mapping Add writes.
    QVariantList params{kind == PrintStoreKind::Jobs ? 1 : 0};
    // An empty note ID skips the note filter and lists every note's entries of this kind.
    if (!noteId.isEmpty()) {
        sql += QStringLiteral(" AND NoteID = ?");
        params << noteId;
    }
    return ReadRows(m_conn, sql + QStringLiteral(" ORDER BY ID DESC"), params, [](const CAdoRecordSet& rs) {
        PrintLogStruct e;
        rs.GetValue("ID", e.id);
        rs.GetValue("IsJob", e.isJob);
        rs.GetValue("InfoID", e.infoId);
        rs.GetValue("NoteID", e.noteId);
        rs.GetValue("NoteName", e.noteName);
        rs.GetValue("Action", e.action);
        rs.GetValue("UserID", e.userId);
        rs.GetValue("UserName", e.userName);
        rs.GetValue("HostName", e.hostName);
        rs.GetValue("ActTime", e.actTime);
        return e;
    });
}
