/*
 * Reads and writes print jobs. Each job is a header row in CN_PrintJobInfo with part rows in
 * CN_PrintJobList, tied by InfoID. Most single-job calls convert between StuPrintJobList and
 * PrintRecordStruct and hand the work to a CBaseOrderQuery for the Jobs store on the same
 * connection. The bulk paths (ReadMany, DeletePrinted, DeleteNoteOfTypes) build their own
 * parameterised IN lists. ID lists are cut into chunks of kIdsPerQuery, and each chunk takes its
 * SQL placeholders from marks and its bound values from params, so both must get the same count.
 * Deletions that touch several tables go through a single ExecuteBatch call.
 */
#include "print/PrintJobInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"
#include "print/BaseOrderQuery.h"

#include <QHash>

namespace {
// IDs per IN list: well below both engines' limits on bound values.
constexpr int kIdsPerQuery = 500;

// Builds the placeholder list for N values: marks(3) gives "(?,?,?)". With n = 0 it gives "()", so
// each caller returns or skips its loop before reaching it with an empty list.
QString marks(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("?");
    return QStringLiteral("(") + out.join(',') + QStringLiteral(")");
}

// Collects ids[from] through ids[from + count - 1] as bound values. The chunk loops keep from +
// count within ids.size() by taking qMin.
QVariantList params(const QList<int>& ids, int from, int count) {
    QVariantList out;
    for (int i = from; i < from + count; ++i)
        out << ids[i];
    return out;
}

// Fills every header field of JOB from the current row by column name and leaves rows untouched,
// so callers pass a fresh struct.
void readHeader(const CAdoRecordSet& rs, CPrintJobInfo::StuPrintJobList& job) {
    rs.GetValue("ID", job.id);
    rs.GetValue("UserID", job.userId);
    rs.GetValue("UserName", job.userName);
    rs.GetValue("NoteID", job.noteId);
    rs.GetValue("NoteName", job.noteName);
    rs.GetValue("PrintTime", job.printTime);
    rs.GetValue("HostName", job.hostName);
    rs.GetValue("SourceType", job.sourceType);
    rs.GetValue("IsCancel", job.isCancel);
}

// InfoID is not read here: the caller reads it only to route the row to its job.
void readRow(const CAdoRecordSet& rs, PrintPartStruct& p) {
    rs.GetValue("PartName", p.partName);
    rs.GetValue("DataType", p.dataType);
    rs.GetValue("DataValue", p.dataValue);
    rs.GetValue("SubTableColName", p.subTableColName);
    rs.GetValue("SubTableRowNum", p.subTableRowNum);
    rs.GetValue("SubTableName", p.subTableName);
}
} // namespace

// Linear search over the rows; when part names repeat, the first matching row wins.
QString CPrintJobInfo::StuPrintJobList::Value(const QString& name) const {
    for (const PrintPartStruct& p : rows)
        if (p.partName == name)
            return p.dataValue;
    return QString();
}

// A null connection falls back to AccountConnection(), so m_conn is never null for the other
// methods.
CPrintJobInfo::CPrintJobInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CPrintJobInfo::ErrorText() const {
    return m_conn->ErrorText();
}

CPrintJobInfo::StuPrintJobList CPrintJobInfo::FromRecord(const PrintRecordStruct& r) {
    StuPrintJobList job;
    job.id = r.id;
    job.userId = r.userId;
    job.userName = r.userName;
    job.noteId = r.noteId;
    job.noteName = r.noteName;
    job.printTime = r.printTime;
    job.hostName = r.hostName;
    job.sourceType = r.sourceType;
    job.isCancel = r.isCancel;
    job.rows = r.parts;
    return job;
}

// Field-for-field mirror of FromRecord, with rows and parts carrying the same PrintPartStruct
// list. A round trip through both keeps every field.
PrintRecordStruct CPrintJobInfo::ToRecord(const StuPrintJobList& job) {
    PrintRecordStruct r;
    r.id = job.id;
    r.userId = job.userId;
    r.userName = job.userName;
    r.noteId = job.noteId;
    r.noteName = job.noteName;
    r.printTime = job.printTime;
    r.hostName = job.hostName;
    r.sourceType = job.sourceType;
    r.isCancel = job.isCancel;
    r.parts = job.rows;
    return r;
}

int CPrintJobInfo::Add(const StuPrintJobList& job) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).AddRecord(ToRecord(job));
}

// A failed Open and a missing row both return false and leave JOB as it was. Only on success is
// JOB reset before filling, which is why its rows end up empty.
bool CPrintJobInfo::ReadHeader(int id, StuPrintJobList& job) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(QStringLiteral("SELECT * FROM CN_PrintJobInfo WHERE ID = ?"), {id}) || rs.IsEOF())
        return false;
    job = StuPrintJobList();
    readHeader(rs, job);
    return true;
}

QList<PrintPartStruct> CPrintJobInfo::ReadRows(int id, bool* ok) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).ReadParts(id, ok);
}

// If the header reads but the rows fail, the result is false while JOB already holds the header
// and whatever ReadRows returned.
bool CPrintJobInfo::Read(int id, StuPrintJobList& job) {
    if (!ReadHeader(id, job))
        return false;
    bool ok = false;
    job.rows = ReadRows(id, &ok);
    return ok;
}

// OK starts true and only a failed Open clears it. Jobs that are missing only leave gaps in the
// result.
QList<CPrintJobInfo::StuPrintJobList> CPrintJobInfo::ReadMany(const QList<int>& ids, bool* ok) {
    if (ok)
        *ok = true;
    QHash<int, StuPrintJobList> byId;
    // Each chunk runs two queries, headers then rows. For example, 1200 IDs give chunks of 500,
    // 500 and 200.
    for (int from = 0; from < ids.size(); from += kIdsPerQuery) {
        const int count = qMin(kIdsPerQuery, int(ids.size()) - from);
        const QVariantList chunk = params(ids, from, count);
        CAdoRecordSet heads(m_conn);
        if (!heads.Open("SELECT * FROM CN_PrintJobInfo WHERE ID IN " + marks(count), chunk)) {
            if (ok)
                *ok = false;
            return {};
        }
        for (; !heads.IsEOF(); heads.MoveNext()) {
            StuPrintJobList job;
            readHeader(heads, job);
            // A job met again in a later chunk (an ID repeated in IDS) is replaced here with empty
            // rows before that chunk's rows are attached, so its rows are never doubled.
            byId.insert(job.id, job);
        }
        CAdoRecordSet rows(m_conn);
        // Ordering by InfoID, ID keeps each job's parts in part-row ID order as they are appended.
        if (!rows.Open(
                "SELECT InfoID,PartName,DataType,DataValue,SubTableColName,SubTableRowNum,SubTableName "
                "FROM CN_PrintJobList WHERE InfoID IN " +
                    marks(count) + " ORDER BY InfoID, ID",
                chunk)) {
            if (ok)
                *ok = false;
            return {};
        }
        for (; !rows.IsEOF(); rows.MoveNext()) {
            int infoId = 0;
            rows.GetValue("InfoID", infoId);
            auto it = byId.find(infoId);
            // Skips rows whose job header was not returned by the header query.
            if (it == byId.end())
                continue;
            PrintPartStruct p;
            readRow(rows, p);
            it->rows << p;
        }
    }
    // The output follows IDS, not database order. An ID listed twice appears twice.
    QList<StuPrintJobList> out;
    for (int id : ids) {
        auto it = byId.constFind(id);
        if (it != byId.constEnd())
            out << *it;
    }
    return out;
}

bool CPrintJobInfo::RewriteRows(int id, const QList<PrintPartStruct>& rows) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).RewriteParts(id, rows);
}

bool CPrintJobInfo::SetValue(int id, const QString& partName, const QString& value) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).SetValue(id, partName, value);
}

bool CPrintJobInfo::SetSourceType(int id, int sourceType) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).SetSourceType(id, sourceType);
}

bool CPrintJobInfo::Delete(int id) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).DeleteRecord(id);
}

bool CPrintJobInfo::DeleteNote(const QString& noteId) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).DeleteNoteRecords(noteId);
}

// An empty type list deletes nothing and succeeds, which also keeps marks from producing "()". P
// holds NoteID first and then the types, matching the placeholder order of both statements. Rows
// are deleted before headers because the row statement finds its jobs through CN_PrintJobInfo.
bool CPrintJobInfo::DeleteNoteOfTypes(const QString& noteId, const QList<int>& sourceTypes) {
    if (sourceTypes.isEmpty())
        return true;
    QVariantList p{noteId};
    for (int t : sourceTypes)
        p << t;
    const QString in = marks(sourceTypes.size());
    return m_conn->ExecuteBatch(QList<SqlStatement>{
        {"DELETE FROM CN_PrintJobList WHERE InfoID IN (SELECT ID FROM CN_PrintJobInfo WHERE NoteID = ? AND "
         "SourceType IN " +
             in + ")",
         p},
        {"DELETE FROM CN_PrintJobInfo WHERE NoteID = ? AND SourceType IN " + in, p}});
}

bool CPrintJobInfo::DeleteBySourceType(int sourceType) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).DeleteBySourceType(sourceType);
}

// Each chunk adds three statements: clear CN_NoteLinkage references, delete the rows, then delete
// the headers. All chunks run in one batch, so 600 IDs give six statements. An empty list succeeds
// without touching the database.
bool CPrintJobInfo::DeletePrinted(const QList<int>& ids) {
    QList<SqlStatement> statements;
    for (int from = 0; from < ids.size(); from += kIdsPerQuery) {
        const int count = qMin(kIdsPerQuery, int(ids.size()) - from);
        const QVariantList chunk = params(ids, from, count);
        const QString in = marks(count);
        statements << SqlStatement{"UPDATE CN_NoteLinkage SET PrintJobInfoID = 0 WHERE PrintJobInfoID IN " +
                                       in,
                                   chunk}
                   << SqlStatement{"DELETE FROM CN_PrintJobList WHERE InfoID IN " + in, chunk}
                   << SqlStatement{"DELETE FROM CN_PrintJobInfo WHERE ID IN " + in, chunk};
    }
    return statements.isEmpty() || m_conn->ExecuteBatch(statements);
}

int CPrintJobInfo::LastJob(const QString& noteId, const QString& hostName) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).LastRecord(noteId, hostName);
}

QString CPrintJobInfo::LastValue(int id, const QString& partName, bool* found) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).LastValue(id, partName, found);
}

QStringList CPrintJobInfo::Hosts(const QString& noteId) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).Hosts({noteId});
}

QList<PrintListItemStruct> CPrintJobInfo::Users(const QString& noteId) {
    return CBaseOrderQuery(PrintStoreKind::Jobs, m_conn).Users({noteId});
}
