/*
 * Before a batch print, checks each chosen print job against the printed-records store for content
 * already printed. Each note's form is loaded once, and its blank document is restored before
 * every job. The job's part values are then filled in, the repeat conditions are derived from the
 * form, and the records store is asked for a match. A load or read failure ends the check, and any
 * matches are put to the user in one yes/no question.
 */
#include "print/BatchDuplicateCheck.h"

#include "billform/Formex.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"
#include "print/NotePrintLoader.h"
#include "print/PrintJobInfo.h"

namespace {
// Beyond this many the question names the count only: a message box taller than the screen helps nobody.
constexpr int kListed = 15;
} // namespace

CBatchDuplicateCheck::CBatchDuplicateCheck(NotePrintEnvStruct env) : m_env(std::move(env)) {}

// FOUND is cleared first and holds only jobs whose match is positive. A failure returns false at
// once; the job-read and match failures show an error message here.
bool CBatchDuplicateCheck::Find(const QList<BatchPrintNoteStruct>& notes,
                                QList<BatchDuplicateStruct>& found) {
    found.clear();
    CPrintJobInfo store(&m_env.Conn());
    CNoteRepeatCheck records(PrintStoreKind::Records, m_env.Conn());
    for (const BatchPrintNoteStruct& n : notes) {
        NotePrintContextStruct ctx;
        CFormex formex;
        if (!NotePrintLoader::Load(n.noteId, NoteScratch::kPartList, m_env, ctx, formex))
            return false;
        // The unfilled document is kept so each job starts from a blank form, and values from an
        // earlier job cannot carry into the next job's conditions.
        const CBillDocument blank = formex.Document();
        bool ok = false;
        const QList<CPrintJobInfo::StuPrintJobList> jobs = store.ReadMany(n.jobIds, &ok);
        if (!ok) {
            Prompt().Message("读取打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
        for (int id : n.jobIds) {
            const auto job =
                std::find_if(jobs.cbegin(), jobs.cend(),
                             [id](const CPrintJobInfo::StuPrintJobList& j) { return j.id == id; });
            // A job missing from the read result, or one that belongs to another note, is skipped
            // here.
            if (job == jobs.cend() || job->noteId != n.noteId)
                continue; // the run itself says why it skips these
            formex.SetDocument(blank);
            QList<QPair<int, QString>> values;
            // A part row whose name the form does not know (index 0 or below) is left out.
            for (const PrintPartStruct& p : job->rows)
                if (const int part = formex.FindPartByName(p.partName); part > 0)
                    values.append({part, p.dataValue});
            formex.SetPartTexts(values);
            const QList<RepeatConditionStruct> conditions = CNoteRepeatCheck::Conditions(formex);
            // A negative result means the check itself failed, 0 means no earlier print, and a
            // positive value is recorded as the match.
            const int match = records.FindMatch(n.noteId, conditions);
            if (match < 0) {
                Prompt().Message("重复性检查失败：" + records.ErrorText(), IPrompt::DefaultCaption(),
                                 PromptIcon::Error);
                return false;
            }
            if (match > 0)
                found << BatchDuplicateStruct{id, ctx.noteName, match, conditions};
        }
    }
    return true;
}

QString CBatchDuplicateCheck::QuestionText(const QList<BatchDuplicateStruct>& found) {
    QStringList lines;
    // Each listed line shows the note name, the job ID and its conditions as name：value pairs.
    // With 20 matches, 15 lines are listed and then "……共 20 张".
    for (int i = 0; i < found.size() && i < kListed; ++i) {
        QStringList parts;
        for (const RepeatConditionStruct& c : found[i].conditions)
            parts << QStringLiteral("%1：%2").arg(c.partName, c.value);
        lines << QStringLiteral("【%1】任务 %2　%3")
                     .arg(found[i].noteName)
                     .arg(found[i].jobId)
                     .arg(parts.join("　"));
    }
    if (found.size() > kListed)
        lines << QStringLiteral("……共 %1 张").arg(found.size());
    return QStringLiteral("重复性检查\n下列打印任务中与数据库比较的部件内容已经打印过了：\n%1\n"
                          "选择“是”：全部打印；选择“否”：停止批量打印。")
        .arg(lines.join('\n'));
}

// True when no job matches. False when the check fails or the user answers No.
bool CBatchDuplicateCheck::Confirm(const QList<BatchPrintNoteStruct>& notes) {
    QList<BatchDuplicateStruct> found;
    if (!Find(notes, found))
        return false;
    if (found.isEmpty())
        return true;
    return Prompt().Question(QuestionText(found), PromptButtons::YesNo, IPrompt::DefaultCaption(),
                             PromptIcon::Warning) == PromptAnswer::Yes;
}
