/*
 * Stores print records or print jobs, each as one header row plus one row per part. The tables
 * come from PrintTablesStruct for the chosen kind, and the jobs-only columns go to fixed job
 * tables. Every statement goes through one CAdoConnection, and changes that need several
 * statements run in a CDbTransaction that is committed only after each statement succeeds. On
 * PostgreSQL a record of at most one batch of parts is written in a single statement. The note
 * queries hand off to CPrintQuery and CPrintUnionQuery.
 */
#include "print/BaseOrderQuery.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "db/SqlDialect.h"
#include "platform/Prompt.h"
#include "print/PrintQuery.h"
#include "print/PrintQueryParts.h"
#include "print/PrintUnionQuery.h"

namespace {
// Rows per INSERT: well below both engines' limits on bound values.
constexpr int kRowsPerInsert = 100;

// Empty text is stored as NULL, whatever column it goes to.
QVariant text(const QString& value) {
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// For n = 3 the result is "?,?,?", and for 0 it is empty. Users and Hosts return early on empty
// lists, so inList never yields "()".
QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(',');
}

QString inList(int n) {
    return QStringLiteral("(") + placeholders(n) + QStringLiteral(")");
}
} // namespace

// Only the pointer is kept, so the given connection, or AccountConnection() when none is given,
// must outlive this object.
CBaseOrderQuery::CBaseOrderQuery(PrintStoreKind kind, CAdoConnection* connection)
    : m_kind(kind), m_tables(PrintTablesStruct::Of(kind)),
      m_conn(connection ? connection : &AccountConnection()) {}

QString CBaseOrderQuery::ErrorText() const {
    return m_conn->ErrorText();
}

// Writes the parts in batches of kRowsPerInsert rows with seven parameters each, so 250 parts take
// three statements of 100, 100 and 50 rows. An empty list writes nothing and returns true. It
// stops at the first failing batch, and both callers here run it inside a transaction.
bool CBaseOrderQuery::InsertParts(int id, const QList<PrintPartStruct>& parts) {
    const QString head = QStringLiteral("INSERT INTO %1 (InfoID,PartName,DataType,DataValue,SubTableColName,"
                                        "SubTableRowNum,SubTableName) VALUES ")
                             .arg(m_tables.list);
    for (int from = 0; from < parts.size(); from += kRowsPerInsert) {
        const int count = qMin(kRowsPerInsert, int(parts.size()) - from);
        QStringList rows;
        QVariantList params;
        for (int i = from; i < from + count; ++i) {
            const PrintPartStruct& p = parts[i];
            rows << QStringLiteral("(?,?,?,?,?,?,?)");
            params << id << p.partName << p.dataType << text(p.dataValue) << text(p.subTableColName)
                   << p.subTableRowNum << text(p.subTableName);
        }
        if (!m_conn->Execute(head + rows.join(','), params))
            return false;
    }
    return true;
}

// Runs the statements in order and returns false at the first failure without calling Commit. The
// order matters to the callers below.
bool CBaseOrderQuery::RunInTransaction(const QList<SqlStatement>& statements) {
    CDbTransaction trans(*m_conn);
    if (!trans.IsActive())
        return false;
    for (const SqlStatement& s : statements) {
        if (!m_conn->Execute(s.sql, s.params))
            return false;
    }
    return trans.Commit();
}

// PrintDate is the date of printTime at midnight, and PrintTime is the full stamp, so 14:35 on a
// day stores that day's 00:00 and 14:35. IsCancel is the literal 0, and RETURNING ID gives the new
// key that QueryLong reads. Records take 18 parameters, including the printer and paper settings;
// jobs take 8.
SqlStatement CBaseOrderQuery::HeaderInsert(const PrintRecordStruct& r) const {
    const QString time = CSqlDialect::DateTimeText(r.printTime);
    const QString date = CSqlDialect::DateTimeText(QDateTime(r.printTime.date(), QTime(0, 0)));
    if (m_kind == PrintStoreKind::Records)
        return SqlStatement(
            "INSERT INTO CN_NotePrintInfo (UserID,NoteID,NoteName,PrintDate,PrintTime,HostName,UserName,"
            "DriverName,PrintDevice,PrintOrient,PrintX,PrintY,PaperMode,PaperSize,PaperAlign,PaperName,"
            "PrintType,IsCancel,TemplateHash) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?) RETURNING ID",
            {r.userId, r.noteId, r.noteName, date, time, r.hostName, r.userName, text(r.driverName),
             text(r.printDevice), r.printOrient, r.printX, r.printY, r.paperMode, r.paperSize, r.paperAlign,
             text(r.paperName), r.printType, text(r.templateHash)});
    return SqlStatement("INSERT INTO CN_PrintJobInfo (UserID,NoteID,NoteName,PrintDate,PrintTime,HostName,"
                        "UserName,SourceType,IsCancel) VALUES (?,?,?,?,?,?,?,?,0) RETURNING ID",
                        {r.userId, r.noteId, r.noteName, date, time, r.hostName, r.userName, r.sourceType});
}

int CBaseOrderQuery::AddRecord(const PrintRecordStruct& r) {
    const SqlStatement header = HeaderInsert(r);
    // On PostgreSQL the header and its rows go in one statement (the rows take the ID from a data-modifying
    // WITH): atomic on its own, and one round trip to the server instead of four.
    if (m_conn->Engine() == DbEngine::Postgres && !r.parts.isEmpty() && r.parts.size() <= kRowsPerInsert)
        return AddRecordAtOnce(header, r.parts);
    // On this path the header and all its batches share one transaction. An ID that is not
    // positive counts as a failed insert, and 0 is returned.
    CDbTransaction trans(*m_conn);
    if (!trans.IsActive())
        return 0;
    const int id = m_conn->QueryLong(header.sql, header.params);
    if (id <= 0 || !InsertParts(id, r.parts) || !trans.Commit())
        return 0;
    return id;
}

// The header SQL is written inside WITH h AS (...), ahead of the VALUES rows, so its parameters
// must come first in PARAMS and each row's six values follow. With 3 parts that means the header's
// values, then 18 more. InfoID comes from h.ID for every row, so each returned row carries the
// header's new ID.
int CBaseOrderQuery::AddRecordAtOnce(const SqlStatement& header, const QList<PrintPartStruct>& parts) {
    QStringList rows;
    QVariantList params = header.params;
    for (const PrintPartStruct& p : parts) {
        // Typed where the column is an integer: a parameter in VALUES is text unless told otherwise.
        rows << QStringLiteral("(?,CAST(? AS INTEGER),?,?,CAST(? AS INTEGER),?)");
        params << p.partName << p.dataType << text(p.dataValue) << text(p.subTableColName) << p.subTableRowNum
               << text(p.subTableName);
    }
    const QString sql =
        QStringLiteral("WITH h AS (%1) INSERT INTO %2 (InfoID,PartName,DataType,DataValue,SubTableColName,"
                       "SubTableRowNum,SubTableName) SELECT h.ID,v.n,v.t,v.d,v.c,v.r,v.s FROM h CROSS JOIN "
                       "(VALUES %3) AS v(n,t,d,c,r,s) RETURNING InfoID")
            .arg(header.sql, m_tables.list, rows.join(','));
    return m_conn->QueryLong(sql, params);
}

// The existence check runs inside the transaction before the delete, so a missing ID returns false
// with nothing removed. An empty PARTS list leaves the record with no part rows.
bool CBaseOrderQuery::RewriteParts(int id, const QList<PrintPartStruct>& parts) {
    CDbTransaction trans(*m_conn);
    if (!trans.IsActive())
        return false;
    if (!m_conn->HasRows(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(m_tables.info), {id}))
        return false;
    if (!m_conn->Execute(QStringLiteral("DELETE FROM %1 WHERE InfoID = ?").arg(m_tables.list), {id}) ||
        !InsertParts(id, parts))
        return false;
    return trans.Commit();
}

// Checking first makes a missing part return false. The check and the update are not in one
// transaction, and every row of the record with that part name is updated.
bool CBaseOrderQuery::SetValue(int id, const QString& partName, const QString& value) {
    if (!m_conn->HasRows(
            QStringLiteral("SELECT ID FROM %1 WHERE InfoID = ? AND PartName = ?").arg(m_tables.list),
            {id, partName}))
        return false;
    return m_conn->Execute(
        QStringLiteral("UPDATE %1 SET DataValue = ? WHERE InfoID = ? AND PartName = ?").arg(m_tables.list),
        {text(value), id, partName});
}

// Only the jobs store has a SourceType column, so a records store returns false without touching
// the database.
bool CBaseOrderQuery::SetSourceType(int id, int sourceType) {
    if (m_kind != PrintStoreKind::Jobs)
        return false;
    return m_conn->Execute("UPDATE CN_PrintJobInfo SET SourceType = ? WHERE ID = ?", {sourceType, id});
}

// R is reset before it is filled, so the fields the other kind does not read, and PrintDate, keep
// their defaults. A missing header returns false. After that the result depends only on whether
// the part read could run, so a record with no parts is true with an empty list.
bool CBaseOrderQuery::ReadRecord(int id, PrintRecordStruct& r) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(m_tables.info), {id}) || rs.IsEOF())
        return false;
    r = PrintRecordStruct();
    rs.GetValue("ID", r.id);
    rs.GetValue("UserID", r.userId);
    rs.GetValue("UserName", r.userName);
    rs.GetValue("NoteID", r.noteId);
    rs.GetValue("NoteName", r.noteName);
    rs.GetValue("PrintTime", r.printTime);
    rs.GetValue("HostName", r.hostName);
    rs.GetValue("IsCancel", r.isCancel);
    if (m_kind == PrintStoreKind::Jobs) {
        rs.GetValue("SourceType", r.sourceType);
    } else {
        rs.GetValue("DriverName", r.driverName);
        rs.GetValue("PrintDevice", r.printDevice);
        rs.GetValue("PrintOrient", r.printOrient);
        rs.GetValue("PrintX", r.printX);
        rs.GetValue("PrintY", r.printY);
        rs.GetValue("PaperMode", r.paperMode);
        rs.GetValue("PaperSize", r.paperSize);
        rs.GetValue("PaperAlign", r.paperAlign);
        rs.GetValue("PaperName", r.paperName);
        rs.GetValue("PrintType", r.printType);
        rs.GetValue("TemplateHash", r.templateHash);
    }
    bool ok = false;
    r.parts = ReadParts(id, &ok);
    return ok;
}

// ORDER BY ID returns the parts in the order they were inserted. OK is false only when the query
// could not be opened.
QList<PrintPartStruct> CBaseOrderQuery::ReadParts(int id, bool* ok) {
    CAdoRecordSet rs(m_conn);
    QList<PrintPartStruct> out;
    const bool opened =
        rs.Open(QStringLiteral("SELECT PartName,DataType,DataValue,SubTableColName,SubTableRowNum,"
                               "SubTableName FROM %1 WHERE InfoID = ? ORDER BY ID")
                    .arg(m_tables.list),
                {id});
    if (ok)
        *ok = opened;
    for (; opened && !rs.IsEOF(); rs.MoveNext()) {
        PrintPartStruct p;
        rs.GetValue("PartName", p.partName);
        rs.GetValue("DataType", p.dataType);
        rs.GetValue("DataValue", p.dataValue);
        rs.GetValue("SubTableColName", p.subTableColName);
        rs.GetValue("SubTableRowNum", p.subTableRowNum);
        rs.GetValue("SubTableName", p.subTableName);
        out << p;
    }
    return out;
}

bool CBaseOrderQuery::Void(int id) {
    return m_conn->Execute(QStringLiteral("UPDATE %1 SET IsCancel = 1 WHERE ID = ?").arg(m_tables.info),
                           {id});
}

bool CBaseOrderQuery::Unvoid(int id) {
    return m_conn->Execute(QStringLiteral("UPDATE %1 SET IsCancel = 0 WHERE ID = ?").arg(m_tables.info),
                           {id});
}

// Any nonzero IsCancel counts as voided.
int CBaseOrderQuery::IsVoided(int id) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(QStringLiteral("SELECT IsCancel FROM %1 WHERE ID = ?").arg(m_tables.info), {id}) ||
        rs.IsEOF())
        return -1;
    int value = 0;
    rs.GetValue("IsCancel", value);
    return value != 0 ? 1 : 0;
}

// Both deletes run in one transaction, parts first.
bool CBaseOrderQuery::DeleteRecord(int id) {
    return RunInTransaction({{QStringLiteral("DELETE FROM %1 WHERE InfoID = ?").arg(m_tables.list), {id}},
                             {QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(m_tables.info), {id}}});
}

// The part delete finds its rows through the headers' NoteID, so it has to run before the header
// delete. In the other order the subquery would match nothing and the parts would stay.
bool CBaseOrderQuery::DeleteNoteRecords(const QString& noteId) {
    return RunInTransaction(
        {{QStringLiteral("DELETE FROM %1 WHERE InfoID IN (SELECT ID FROM %2 WHERE NoteID = ?)")
              .arg(m_tables.list, m_tables.info),
          {noteId}},
         {QStringLiteral("DELETE FROM %1 WHERE NoteID = ?").arg(m_tables.info), {noteId}}});
}

// Empties both tables of this kind, not only one note's rows.
bool CBaseOrderQuery::DeleteAll() {
    return RunInTransaction({{QStringLiteral("DELETE FROM %1").arg(m_tables.list)},
                             {QStringLiteral("DELETE FROM %1").arg(m_tables.info)}});
}

// As in DeleteNoteRecords, the part delete needs the headers still present to select its rows.
bool CBaseOrderQuery::DeleteBySourceType(int sourceType) {
    if (m_kind != PrintStoreKind::Jobs)
        return false;
    return RunInTransaction(
        {{"DELETE FROM CN_PrintJobList WHERE InfoID IN (SELECT ID FROM CN_PrintJobInfo WHERE SourceType = ?)",
          {sourceType}},
         {"DELETE FROM CN_PrintJobInfo WHERE SourceType = ?", {sourceType}}});
}

// The highest ID counts as the newest record. The row limit comes from the dialect because the
// engines spell it differently.
int CBaseOrderQuery::LastRecord(const QString& noteId, const QString& hostName) {
    const CSqlDialect& d = m_conn->Dialect();
    if (hostName.isEmpty())
        return m_conn->QueryLong(
            QStringLiteral("SELECT ID FROM %1 WHERE NoteID = ? ORDER BY ID DESC").arg(m_tables.info) +
                d.Limit(1),
            {noteId});
    return m_conn->QueryLong(
        QStringLiteral("SELECT ID FROM %1 WHERE NoteID = ? AND HostName = ? ORDER BY ID DESC")
                .arg(m_tables.info) +
            d.Limit(1),
        {noteId, hostName});
}

// When the part name occurs more than once in the record, ORDER BY ID makes the earliest-written
// row's value the one returned.
QString CBaseOrderQuery::LastValue(int id, const QString& partName, bool* found) {
    CAdoRecordSet rs(m_conn);
    const bool hit =
        rs.Open(QStringLiteral("SELECT DataValue FROM %1 WHERE InfoID = ? AND PartName = ? ORDER BY ID")
                    .arg(m_tables.list),
                {id, partName}) &&
        !rs.IsEOF();
    if (found)
        *found = hit;
    QString value;
    if (hit)
        rs.GetValue("DataValue", value);
    return value;
}

QList<PrintListItemStruct> CBaseOrderQuery::Notes() {
    // One name per note: the newest record's, so a renamed note is listed once.
    return ReadRows(
        m_conn,
        QStringLiteral("SELECT I.NoteID, I.NoteName FROM %1 I WHERE I.ID IN (SELECT MAX(ID) FROM %1 "
                       "GROUP BY NoteID) ORDER BY I.NoteName, I.NoteID")
            .arg(m_tables.info),
        {}, [](const CAdoRecordSet& rs) {
            PrintListItemStruct item;
            rs.GetValue("NoteID", item.key);
            rs.GetValue("NoteName", item.name);
            return item;
        });
}

// One bound parameter per note ID. DISTINCT applies to the ID and name pair, so a user whose name
// changed appears once for each name.
QList<PrintListItemStruct> CBaseOrderQuery::Users(const QStringList& noteIds) {
    if (noteIds.isEmpty())
        return {};
    QVariantList params;
    for (const QString& n : noteIds)
        params << n;
    return ReadRows(m_conn,
                    QStringLiteral("SELECT DISTINCT UserID, UserName FROM %1 WHERE NoteID IN %2 "
                                   "ORDER BY UserName, UserID")
                        .arg(m_tables.info, inList(noteIds.size())),
                    params, [](const CAdoRecordSet& rs) {
                        PrintListItemStruct item;
                        int id = 0;
                        rs.GetValue("UserID", id);
                        item.key = QString::number(id);
                        rs.GetValue("UserName", item.name);
                        return item;
                    });
}

// Same parameter scheme as Users; each distinct host appears once, in name order.
QStringList CBaseOrderQuery::Hosts(const QStringList& noteIds) {
    if (noteIds.isEmpty())
        return {};
    QVariantList params;
    for (const QString& n : noteIds)
        params << n;
    const QList<QString> hosts =
        ReadRows(m_conn,
                 QStringLiteral("SELECT DISTINCT HostName FROM %1 WHERE NoteID IN %2 ORDER BY HostName")
                     .arg(m_tables.info, inList(noteIds.size())),
                 params, [](const CAdoRecordSet& rs) {
                     QString h;
                     rs.GetValue("HostName", h);
                     return h;
                 });
    return QStringList(hosts);
}

// Type 1 is accepted only by a records store, and types 5 and 6 only by a jobs store. Any other
// pairing shows the message and returns it as the result's error. A failed load of the user's
// query parts returns the connection's error text without a message.
PrintQueryResultStruct CBaseOrderQuery::Query(int queryType, const QString& noteId,
                                              const PrintQueryFilterStruct& filter, int userId) {
    const bool records = queryType == 1 && m_kind == PrintStoreKind::Records;
    const bool jobs = (queryType == 5 || queryType == 6) && m_kind == PrintStoreKind::Jobs;
    if (!records && !jobs) {
        PrintQueryResultStruct refused;
        refused.error = QStringLiteral("此函数只能处理单票或批量打印。调用错误.");
        Prompt().Message(refused.error);
        return refused;
    }
    bool ok = false;
    const QList<PrintQueryPartStruct> parts = CPrintQueryParts(*m_conn).Load(noteId, queryType, userId, &ok);
    if (!ok) {
        PrintQueryResultStruct failed;
        failed.error = m_conn->ErrorText();
        return failed;
    }
    return CPrintQuery(*m_conn, m_kind).Run(noteId, parts, filter);
}

PrintQueryResultStruct CBaseOrderQuery::QueryUnion(const QStringList& noteIds, int schemeId,
                                                   const PrintQueryFilterStruct& filter,
                                                   const QStringList& summed) {
    CPrintUnionQuery query(*m_conn, m_kind);
    return query.Run(noteIds, schemeId, filter, summed);
}
