#pragma once

#include "print/PrintRecordStruct.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// Print jobs (CN_PrintJobInfo, CN_PrintJobList): filled notes kept for later printing. A job and its part
// rows are written, rewritten and deleted as a whole; a job is never left half written.
class CPrintJobInfo {
public:
    // Where a job came from and what became of it.
    enum SourceType { PreIssued = 0, Imported = 1, Submitted = 2, ApprovedPrinted = 3 };

    // One job in memory: the header and its part rows.
    struct StuPrintJobList {
        int id = 0;
        int userId = 0;
        QString userName;
        QString noteId;
        QString noteName;
        QDateTime printTime; // PrintDate is its date part
        QString hostName;
        int sourceType = PreIssued;
        int isCancel = 0;
        QList<PrintPartStruct> rows;

        // The value of part NAME, empty when the job has no such part.
        QString Value(const QString& name) const;
    };

    explicit CPrintJobInfo(CAdoConnection* connection = nullptr);

    // Header and rows in one transaction; the new ID, 0 when nothing was written.
    int Add(const StuPrintJobList& job);
    // The header alone (ROWS left empty); false when there is no such job or the read failed.
    bool ReadHeader(int id, StuPrintJobList& job);
    QList<PrintPartStruct> ReadRows(int id, bool* ok = nullptr);
    bool Read(int id, StuPrintJobList& job);
    // Several jobs with their rows, in the order of IDS; jobs that no longer exist are left out. OK tells a
    // failed read from missing jobs.
    QList<StuPrintJobList> ReadMany(const QList<int>& ids, bool* ok = nullptr);
    // Replaces the rows of job ID in one transaction; false, with nothing written, when the job is gone.
    bool RewriteRows(int id, const QList<PrintPartStruct>& rows);
    bool SetValue(int id, const QString& partName, const QString& value);
    bool SetSourceType(int id, int sourceType);

    bool Delete(int id);
    bool DeleteNote(const QString& noteId);
    // The jobs of NOTEID of the given source types only (the batch list clears its own, never approvals).
    bool DeleteNoteOfTypes(const QString& noteId, const QList<int>& sourceTypes);
    bool DeleteBySourceType(int sourceType);
    // The jobs IDS, their rows, and the job links of the register's link rows, in one transaction.
    bool DeletePrinted(const QList<int>& ids);

    // The newest job of the note written on HOSTNAME (any workstation when empty); 0 when none.
    int LastJob(const QString& noteId, const QString& hostName = QString());
    QString LastValue(int id, const QString& partName, bool* found = nullptr);

    // Filter lists of one note: workstations, and users (key = UserID as text).
    QStringList Hosts(const QString& noteId);
    QList<PrintListItemStruct> Users(const QString& noteId);

    QString ErrorText() const;

    static StuPrintJobList FromRecord(const PrintRecordStruct& record);
    static PrintRecordStruct ToRecord(const StuPrintJobList& job);

private:
    CAdoConnection* m_conn;
};
