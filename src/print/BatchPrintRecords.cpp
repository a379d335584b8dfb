/*
 * Writes the print records of a batch run in few statements. Insert opens one transaction.
 * InsertHeaders adds up to kHeadersPerInsert header rows per multi-row INSERT and collects the
 * returned IDs. InsertParts then writes every record's part rows against those IDs, in chunks of
 * kPartsPerInsert. The ids list must line up index for index with the records, so all headers go
 * first and parts only after all header batches succeeded. Any failure returns an empty list
 * without reaching Commit.
 */
#include "print/BatchPrintRecords.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/SqlDialect.h"

#include <algorithm>

namespace {
// Rows per INSERT: 19 header or 7 part values a row stay well below both engines' limits on bound values.
constexpr int kHeadersPerInsert = 50;
constexpr int kPartsPerInsert = 120;

// Empty text is bound as a null QVariant rather than an empty string, so optional text columns get
// no value.
QVariant text(const QString& value) {
    return value.isEmpty() ? QVariant() : QVariant(value);
}
} // namespace

CBatchPrintRecords::CBatchPrintRecords(CAdoConnection& connection) : m_conn(connection) {}

QList<int> CBatchPrintRecords::Insert(const QList<PrintRecordStruct>& records) {
    if (records.isEmpty())
        return {};
    CDbTransaction trans(m_conn);
    if (!trans.IsActive())
        return {};
    QList<int> ids;
    // Batches of at most kHeadersPerInsert: for 120 records the calls get (from, count) = (0, 50),
    // (50, 50), (100, 20), and each appends its IDs to ids in record order.
    for (int from = 0; from < records.size(); from += kHeadersPerInsert) {
        if (!InsertHeaders(records, from, qMin(kHeadersPerInsert, int(records.size()) - from), ids))
            return {};
    }
    // Parts need the ID of every header, so they follow all header batches; Commit is tried only
    // when both steps succeeded.
    if (!InsertParts(records, ids) || !trans.Commit())
        return {};
    return ids;
}

bool CBatchPrintRecords::InsertHeaders(const QList<PrintRecordStruct>& records, int from, int count,
                                       QList<int>& ids) {
    QStringList rows;
    QVariantList params;
    for (int i = from; i < from + count; ++i) {
        const PrintRecordStruct& r = records[i];
        // IsCancel is written as the literal 0 rather than bound, so the placeholders match the
        // params appended below one to one.
        rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)");
        // PrintDate is the print time cut to midnight of its day; PrintTime is the full timestamp.
        params << r.userId << r.noteId << r.noteName
               << CSqlDialect::DateTimeText(QDateTime(r.printTime.date(), QTime(0, 0)))
               << CSqlDialect::DateTimeText(r.printTime) << r.hostName << r.userName << text(r.driverName)
               << text(r.printDevice) << r.printOrient << r.printX << r.printY << r.paperMode << r.paperSize
               << r.paperAlign << text(r.paperName) << r.printType << text(r.templateHash);
    }
    CAdoRecordSet rs(&m_conn);
    if (!rs.Open("INSERT INTO CN_NotePrintInfo (UserID,NoteID,NoteName,PrintDate,PrintTime,HostName,UserName,"
                 "DriverName,PrintDevice,PrintOrient,PrintX,PrintY,PaperMode,PaperSize,PaperAlign,PaperName,"
                 "PrintType,IsCancel,TemplateHash) VALUES " +
                     rows.join(',') + " RETURNING ID",
                 params))
        return false;
    QList<int> made;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        made << id;
    }
    rs.Close();
    // A short result leaves IDs that cannot be matched to records, so the whole batch fails.
    if (made.size() != count)
        return false;
    // RETURNING promises no order, but both engines hand out the identities of one statement ascending in
    // the order of its VALUES rows.
    std::sort(made.begin(), made.end());
    ids << made;
    return true;
}

bool CBatchPrintRecords::InsertParts(const QList<PrintRecordStruct>& records, const QList<int>& ids) {
    const QString head = QStringLiteral("INSERT INTO CN_NotePrintList (InfoID,PartName,DataType,DataValue,"
                                        "SubTableColName,SubTableRowNum,SubTableName) VALUES ");
    QStringList rows;
    QVariantList params;
    // flush sends the gathered rows as one INSERT and empties both lists whatever the outcome;
    // with nothing gathered it succeeds without a round trip.
    auto flush = [&]() {
        if (rows.isEmpty())
            return true;
        const bool ok = m_conn.Execute(head + rows.join(','), params);
        rows.clear();
        params.clear();
        return ok;
    };
    // ids[i] belongs to records[i]. Parts of consecutive records share chunks: 3 records of 50
    // parts each go out as 120 rows, then 30.
    for (int i = 0; i < records.size(); ++i) {
        for (const PrintPartStruct& p : records[i].parts) {
            rows << QStringLiteral("(?,?,?,?,?,?,?)");
            params << ids[i] << p.partName << p.dataType << text(p.dataValue) << text(p.subTableColName)
                   << p.subTableRowNum << text(p.subTableName);
            if (rows.size() >= kPartsPerInsert && !flush())
                return false;
        }
    }
    return flush();
}
