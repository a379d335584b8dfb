#pragma once

#include "print/NotePrintContext.h"
#include "print/PrintQueryTypes.h"
#include "print/PrintRecordFlow.h"

#include <QList>
#include <QString>

// What the job list does besides printing, free of widgets: its rows in list order, "删除记录", "清空数据"
// (the batch list clears only its own jobs, never submissions awaiting approval) and the export in the
// import's format, so that exported jobs can be imported again.
class CPrintJobListFlow {
public:
    explicit CPrintJobListFlow(NotePrintEnvStruct env);

    // The notes a job list can be opened on (ID, name), by name.
    QList<QPair<QString, QString>> Notes();
    // The notes that have jobs of SOURCETYPES (of USERID only when it is 0 or above), by name.
    QList<QPair<QString, QString>> NotesWithJobs(const QList<int>& sourceTypes, int userId = -1);
    // The distinct job IDs of a query result, in the order its rows come.
    static QList<int> JobIds(const PrintQueryResultStruct& result);
    // The jobs of NOTEID that the batch list shows to this user (his kept filter applied), in list order.
    QList<int> BatchJobIds(const QString& noteId, bool* ok = nullptr);

    PrintFlowResult Delete(int jobId);
    PrintFlowResult Clear(const QString& noteId);

    // JOBIDS as a UTF-8 CSV: a heading row of part names (in the order the jobs hold them), a row per job.
    bool Export(const QList<int>& jobIds, const QString& path, QString* error = nullptr);

private:
    NotePrintEnvStruct m_env;
};
