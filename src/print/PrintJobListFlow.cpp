/*
 * Backs the job list's actions other than printing, all on the connection from the stored
 * environment. Notes and NotesWithJobs fill the note pickers. BatchJobIds runs the user's saved
 * filter through CPrintQuery in batch scope and reduces the result to IDs with JobIds. Delete
 * passes one job to CPrintRecordFlow with a right check, and Clear removes a note's batch jobs
 * after an administrator check and a confirmation. Export reads jobs through
 * CPrintJobInfo::ReadMany and writes them as CSV, while the user-facing failures go through
 * Prompt.
 */
#include "print/PrintJobListFlow.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NotePartProInfo.h"
#include "platform/Prompt.h"
#include "print/PrintFilterInfo.h"
#include "print/PrintJobInfo.h"
#include "print/PrintQuery.h"
#include "print/PrintQueryParts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace {
// Quotes a field only when it must. A value containing a quote, comma, CR or LF is wrapped in
// quotes with inner quotes doubled, so a"b becomes "a""b".
QString csvField(const QString& value) {
    if (!value.contains(QRegularExpression(QStringLiteral("[\",\\r\\n]"))))
        return value;
    QString quoted = value;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}
} // namespace

CPrintJobListFlow::CPrintJobListFlow(NotePrintEnvStruct env) : m_env(std::move(env)) {}

QList<QPair<QString, QString>> CPrintJobListFlow::Notes() {
    QList<QPair<QString, QString>> notes;
    CAdoRecordSet rs(&m_env.Conn());
    // A failed Open returns an empty list without a message.
    if (!rs.Open(
            QStringLiteral("SELECT DISTINCT NoteID, NoteName FROM CN_NoteBase ORDER BY NoteName, NoteID")))
        return notes;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString id;
        QString name;
        rs.GetValue("NoteID", id);
        rs.GetValue("NoteName", name);
        // A row is dropped only when its NoteID equals that of the last kept pair.
        if (notes.isEmpty() || notes.last().first != id)
            notes << qMakePair(id, name);
    }
    return notes;
}

// Grouping by NoteID with MAX(NoteName) lists each note once, even when its jobs carry different
// names.
QList<QPair<QString, QString>> CPrintJobListFlow::NotesWithJobs(const QList<int>& sourceTypes, int userId) {
    QList<QPair<QString, QString>> notes;
    QStringList marks;
    QVariantList params;
    for (int type : sourceTypes) {
        marks << QStringLiteral("?");
        params << type;
    }
    QString sql = QStringLiteral("SELECT NoteID, MAX(NoteName) AS NoteName FROM CN_PrintJobInfo WHERE "
                                 "SourceType IN (%1)")
                      .arg(marks.join(','));
    // The default -1 means any user; 0 is a real filter like any other ID.
    if (userId >= 0) {
        sql += QStringLiteral(" AND UserID = ?");
        params << userId;
    }
    sql += QStringLiteral(" GROUP BY NoteID ORDER BY MAX(NoteName), NoteID");
    CAdoRecordSet rs(&m_env.Conn());
    // An empty SOURCETYPES returns an empty list without opening the query, which would otherwise
    // hold an empty IN list.
    if (sourceTypes.isEmpty() || !rs.Open(sql, params))
        return notes;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString id;
        QString name;
        rs.GetValue("NoteID", id);
        rs.GetValue("NoteName", name);
        notes << qMakePair(id, name);
    }
    return notes;
}

// A result without an ID column yields nothing. IDs of 0 or below and repeats are skipped, so a
// job spanning several rows appears once, at its first row.
QList<int> CPrintJobListFlow::JobIds(const PrintQueryResultStruct& result) {
    QList<int> ids;
    QSet<int> seen;
    const int column = result.Column(QStringLiteral("ID"));
    if (column < 0)
        return ids;
    for (const QVariantList& row : result.rows) {
        const int id = row.value(column).toInt();
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    return ids;
}

// The user's saved filter is loaded and then forced to batch scope, whatever scope was saved. A
// failed query is reported to the user, and the IDs the result holds are still returned.
QList<int> CPrintJobListFlow::BatchJobIds(const QString& noteId, bool* ok) {
    CAdoConnection& db = m_env.Conn();
    PrintQueryFilterStruct filter;
    CPrintFilterInfo(&db).Load(noteId, m_env.userId, CNotePartProInfo::Jobs, filter);
    filter.jobScope = PrintJobScope::Batch;
    const QList<PrintQueryPartStruct> parts =
        CPrintQueryParts(db).Load(noteId, CNotePartProInfo::Jobs, m_env.userId);
    const PrintQueryResultStruct result = CPrintQuery(db, PrintStoreKind::Jobs).Run(noteId, parts, filter);
    if (ok)
        *ok = result.ok;
    if (!result.ok)
        Prompt().Message("读取打印任务失败：" + result.error, IPrompt::DefaultCaption(), PromptIcon::Error);
    return JobIds(result);
}

// The right check, asked under "NOTE", is installed only when the environment provides hasRight;
// otherwise the flow runs with none set.
PrintFlowResult CPrintJobListFlow::Delete(int jobId) {
    CPrintRecordFlow flow(PrintStoreKind::Jobs, &m_env.Conn());
    if (m_env.hasRight)
        flow.SetRightCheck([this](const QString& function, const QString& noteId) {
            return m_env.hasRight(QStringLiteral("NOTE"), function, noteId);
        });
    return flow.Delete(jobId);
}

PrintFlowResult CPrintJobListFlow::Clear(const QString& noteId) {
    // Only user 0 may clear; anyone else is refused with a message before the confirmation is
    // asked.
    if (m_env.userId != 0) {
        Prompt().Message(QStringLiteral("您没有清空数据的权限,请以管理员用户身份登录后再试。"));
        return PrintFlowResult::Refused;
    }
    if (Prompt().Question(QStringLiteral("清空数据将导致该票据所有的批量打印记录被删除。请确定是否继续。"),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return PrintFlowResult::Refused;
    CAdoConnection& db = m_env.Conn();
    QList<int> ids;
    CAdoRecordSet rs(&db);
    // SourceType < 2 selects PreIssued and Imported jobs, so Submitted and ApprovedPrinted jobs
    // survive the clear.
    const bool read = rs.Open(
        QStringLiteral("SELECT ID FROM CN_PrintJobInfo WHERE NoteID = ? AND SourceType < 2 ORDER BY ID"),
        {noteId});
    // When the read fails the loop never runs, and the failure message below is shown.
    for (; read && !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        ids << id;
    }
    // One batch: the jobs, their rows and their register links go together or not at all.
    if (read && CPrintJobInfo(&db).DeletePrinted(ids))
        return PrintFlowResult::Done;
    // The text comes from the connection's last error, whether the read or the delete batch
    // failed.
    Prompt().Message("删除打印任务失败：" + db.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return PrintFlowResult::Failed;
}

// A failed read returns before any file is opened.
bool CPrintJobListFlow::Export(const QList<int>& jobIds, const QString& path, QString* error) {
    bool ok = false;
    const QList<CPrintJobInfo::StuPrintJobList> jobs = CPrintJobInfo(&m_env.Conn()).ReadMany(jobIds, &ok);
    if (!ok) {
        if (error)
            *error = m_env.Conn().ErrorText();
        return false;
    }
    // Headings are part names in first-seen order across all jobs. A job lacking a part gets an
    // empty cell through Value.
    QStringList headings;
    for (const CPrintJobInfo::StuPrintJobList& job : jobs)
        for (const PrintPartStruct& p : job.rows)
            if (!headings.contains(p.partName))
                headings << p.partName;
    QStringList lines;
    QStringList cells;
    for (const QString& h : headings)
        cells << csvField(h);
    lines << cells.join(',');
    for (const CPrintJobInfo::StuPrintJobList& job : jobs) {
        cells.clear();
        for (const QString& h : headings)
            cells << csvField(job.Value(h));
        lines << cells.join(',');
    }
    // QSaveFile writes to a temporary file and replaces PATH only on commit, so a failed write
    // leaves an existing file untouched. Every line, the last included, ends in CRLF.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join("\r\n") + "\r\n").toUtf8()) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
