#pragma once

#include "db/AdoTypes.h"
#include "print/PrintQueryTypes.h"
#include "print/PrintRecordStruct.h"
#include "print/PrintStoreKind.h"

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// The store of print records (or, with the same code, print jobs): one header row and one row per part.
// Writing a record, rewriting its parts and the deletes each stand or fall as a whole.
class CBaseOrderQuery {
public:
    explicit CBaseOrderQuery(PrintStoreKind kind = PrintStoreKind::Records,
                             CAdoConnection* connection = nullptr);

    PrintStoreKind Kind() const { return m_kind; }
    CAdoConnection& Connection() const { return *m_conn; }

    // Writes the header (PrintDate = the date of printTime, IsCancel 0) and its parts; the new ID, 0 when
    // nothing was written.
    int AddRecord(const PrintRecordStruct& record);
    // Replaces the part rows of record ID, header unchanged; false (nothing written) when the record does not
    // exist or a write fails.
    bool RewriteParts(int id, const QList<PrintPartStruct>& parts);
    // One part's value (jobs: "set one value"); false when the record has no such part.
    bool SetValue(int id, const QString& partName, const QString& value);
    bool SetSourceType(int id, int sourceType);

    bool ReadRecord(int id, PrintRecordStruct& record);
    // The part rows of record ID in the order they were written. OK tells a failed read from no rows.
    QList<PrintPartStruct> ReadParts(int id, bool* ok = nullptr);

    bool Void(int id);
    bool Unvoid(int id);
    // 1 voided, 0 valid, -1 no such record or the read failed.
    int IsVoided(int id);

    bool DeleteRecord(int id);
    bool DeleteNoteRecords(const QString& noteId);
    bool DeleteAll();
    bool DeleteBySourceType(int sourceType);

    // The newest record of the note, written on HOSTNAME or, with an empty host, anywhere; 0 when none.
    int LastRecord(const QString& noteId, const QString& hostName = QString());
    // The value of PARTNAME in record ID; FOUND (when given) tells an empty value from no such part.
    QString LastValue(int id, const QString& partName, bool* found = nullptr);

    // Filter lists: notes that have records (NoteID, NoteName), users (UserID, UserName) and workstations of
    // the given notes.
    QList<PrintListItemStruct> Notes();
    QList<PrintListItemStruct> Users(const QStringList& noteIds);
    QStringList Hosts(const QStringList& noteIds);

    // Query type 1 (records of one note) or 5 and 6 (jobs of one note): the USERID's columns of the note, the
    // records FILTER chooses. Another type is refused with a message.
    PrintQueryResultStruct Query(int queryType, const QString& noteId, const PrintQueryFilterStruct& filter,
                                 int userId);
    // Query type 2: the records of several notes in one list, the columns of union scheme SCHEMEID or, with
    // 0, one per part name of the notes.
    PrintQueryResultStruct QueryUnion(const QStringList& noteIds, int schemeId,
                                      const PrintQueryFilterStruct& filter, const QStringList& summed = {});

    QString ErrorText() const;

private:
    bool InsertParts(int id, const QList<PrintPartStruct>& parts);
    SqlStatement HeaderInsert(const PrintRecordStruct& record) const;
    int AddRecordAtOnce(const SqlStatement& header, const QList<PrintPartStruct>& parts);
    bool RunInTransaction(const QList<SqlStatement>& statements);

    PrintStoreKind m_kind;
    PrintTablesStruct m_tables;
    CAdoConnection* m_conn;
};
