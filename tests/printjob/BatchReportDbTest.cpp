/*
 * Checks two steps around a batch print run against the fixture database: the duplicate check on
 * the chosen jobs, and the run report. The duplicate test stores print records and batch jobs that
 * match or differ only in the payer account part. It expects Find to pick the jobs matching a
 * non-voided record of the same note, and Confirm to show a prompt only when there is such a
 * match. The report tests call Prepare before the run and Finish with its result, then read the
 * rows, totals, counts, table and text. A job deleted between Prepare and the run still appears,
 * with its reason.
 */
#include "BatchFixture.h"

#include "print/BatchDuplicateCheck.h"
#include "print/BatchRunReport.h"

namespace {
// The checks around a batch run: the chosen jobs that were printed before, and the report of the run.
class BatchReportTest : public BatchFixture {
protected:
    // A print record of NOTE for payer account ACCT (the samples' compared part), voided when asked.
    int Printed(const QString& note, const QString& acct, bool voided = false) {
        // Assigning parts replaces whatever Record put there, so the record carries only the
        // account and a payee that no job uses.
        PrintRecordStruct r = Record(note, "2026-12-01 08:00:00");
        r.parts = {Part("出票人账号", acct), Part("收款人", "旧收款人")};
        const int id = Store().AddRecord(r);
        EXPECT_GT(id, 0);
        // Voiding is done in the table after the add, so the record exists and keeps its ID but
        // has IsCancel set.
        if (voided) {
            EXPECT_TRUE(Db().Execute("UPDATE CN_NotePrintInfo SET IsCancel = 1 WHERE ID = ?", {id}));
        }
        return id;
    }
    // Sets the account part on top of AddJob's values, so the job can be compared against the
    // records Printed stores.
    int JobFor(const QString& note, const QString& number, const QString& acct) {
        const int id = AddJob(note, number);
        EXPECT_TRUE(CPrintJobInfo(&Db()).SetValue(id, "出票人账号", acct));
        return id;
    }
};

TEST_F(BatchReportTest, DuplicatesAreTheJobsMatchingAValidRecordOfTheirNote) {
    const int valid = Printed(m_notes[0], "1111222233334444");
    Printed(m_notes[0], "2222333344445555", true);
    Printed(m_notes[1], "3333444455556666"); // another note's record
    const int matching = JobFor(m_notes[0], "10000001", "1111222233334444");
    const int voidedOnly = JobFor(m_notes[0], "10000002", "2222333344445555");
    const int otherNote = JobFor(m_notes[0], "10000003", "3333444455556666");
    const int fresh = JobFor(m_notes[0], "10000004", "4444555566667777");

    QList<BatchDuplicateStruct> found;
    // The matching job is passed last among four, so the result shows it is picked by content and
    // not by position; on failure the prompt messages are printed.
    ASSERT_TRUE(
        CBatchDuplicateCheck(Env()).Find({{m_notes[0], {fresh, otherNote, voidedOnly, matching}}}, found))
        << m_prompt.Messages().join('|').toStdString();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].jobId, matching);
    EXPECT_EQ(found[0].recordId, valid);
    // The match is reported through one condition, the account part; the payee the record holds
    // plays no part.
    ASSERT_EQ(found[0].conditions.size(), 1);
    EXPECT_EQ(found[0].conditions[0].partName, "出票人账号");

    // jobs go to Confirm, answers are queued for its prompt, goesOn is its expected return, and
    // asked says whether a prompt must appear.
    struct Case {
        QList<int> jobs;
        QList<PromptAnswer> answers;
        bool goesOn;
        bool asked;
    };
    // A duplicate among the jobs gives one prompt, where Yes goes on and No stops; jobs with no
    // valid match give no prompt and go on with nothing queued.
    const QList<Case> cases = {
        {{fresh, matching}, {PromptAnswer::Yes}, true, true},
        {{fresh, matching}, {PromptAnswer::No}, false, true},
        {{fresh, voidedOnly, otherNote}, {}, true, false},
    };
    for (const Case& c : cases) {
        // Cleared each round so Messages holds only this case's prompt.
        m_prompt.Clear();
        for (PromptAnswer a : c.answers)
            m_prompt.QueueAnswer(a);
        EXPECT_EQ(CBatchDuplicateCheck(Env()).Confirm({{m_notes[0], c.jobs}}), c.goesOn);
        const QStringList messages = m_prompt.Messages();
        ASSERT_EQ(messages.size(), c.asked ? 1 : 0);
        if (c.asked) {
            // The prompt carries the check's heading and names the duplicated job, not the fresh
            // one beside it.
            EXPECT_TRUE(messages[0].startsWith("重复性检查\n")) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QString("任务 %1").arg(matching))) << messages[0].toStdString();
            EXPECT_FALSE(messages[0].contains(QString("任务 %1").arg(fresh))) << messages[0].toStdString();
        }
    }
}

TEST_F(BatchReportTest, ReportListsThePrintedJobsWithTheirTotalAndWhyTheOthersWereNot) {
    // Links the note's amount, payee and number parts to the Money, Payee and NoteNumber names the
    // report reads.
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(
        m_notes[0], {{"金额", "Money"}, {"收款人", "Payee"}, {"票据号码", "NoteNumber"}}));
    const int a = AddJob(m_notes[0], "10000001", "1234.56");
    const int b = AddJob(m_notes[0], "10000002", "250.50");
    // gone is deleted after Prepare and has no amount; foreign belongs to the other note but is
    // chosen under the first.
    const int gone = AddJob(m_notes[0], "10000003");
    const int foreign = AddJob(m_notes[1], "20000001");
    const QList<BatchPrintNoteStruct> chosen = {{m_notes[0], {b, gone, a, foreign}}};
    CBatchRunReport report(Env());
    // Prepare reads the jobs while all still exist, so gone's number and payee still reach its row
    // after the delete below.
    ASSERT_TRUE(report.Prepare(chosen));
    ASSERT_TRUE(CPrintJobInfo(&Db()).Delete(gone));
    BatchPrintOptionsStruct options;
    options.pdfTarget = m_dir.filePath("run.pdf");
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // One Ok answer is queued first for the prompt this run shows.
    const BatchPrintResultStruct result = CBatchPrintFlow(Env()).Run(chosen, options);
    // Only b and a print, in the order they were chosen.
    ASSERT_EQ(result.printedJobIds, (QList<int>{b, a}));
    report.Finish(result);

    QStringList rows;
    for (const BatchReportRowStruct& r : report.Rows())
        rows << QString("%1|%2|%3|%4|%5").arg(r.jobId).arg(r.number, r.payee, r.amount.toString(), r.reason);
    // Printed rows come first in chosen order, then skipped ones with an empty amount and a
    // reason; the stored 250.50 shows as 250.5 through toString.
    EXPECT_EQ(rows, (QStringList{QString("%1|10000002|P10000002|250.5|").arg(b),
                                 QString("%1|10000001|P10000001|1234.56|").arg(a),
                                 QString("%1|10000003|P10000003||打印任务不存在").arg(gone),
                                 QString("%1|20000001|P20000001||不是该票据的打印任务").arg(foreign)}))
        << rows.join('\n').toStdString();
    // 250.50 + 1234.56 = 1485.06; skipped jobs add nothing.
    EXPECT_DOUBLE_EQ(report.Total(), 1485.06);
    EXPECT_EQ(report.PrintedCount(), 2);
    EXPECT_EQ(report.SkippedCount(), 2);
    const ListTableStruct table = report.Table("制表人：出纳");
    ASSERT_TRUE(table.hasTotal);
    // Column 4 is the amount; the table formats the total with a thousands separator and two
    // decimals.
    EXPECT_EQ(table.Text(table.total[4], 4), "1,485.06");
    EXPECT_TRUE(report.Title().contains("已打印 2 张，未打印 2 张")) << report.Title().toStdString();
    const QStringList lines = report.Text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], "任务号\t票据\t票据号码\t收款人\t金额\t结果\t未打印原因");
    EXPECT_EQ(lines[6], "合计\t\t\t\t1,485.06\t\t");
}

// Jobs the run never named: refused over the limit, or left when the run stopped or never started.
TEST_F(BatchReportTest, JobsTheRunDidNotReachSayWhy) {
    // Two jobs of 100 and 200, so each case's total shows which jobs count as printed.
    const int a = AddJob(m_notes[0], "10000001", "100.00");
    const int b = AddJob(m_notes[0], "10000002", "200.00");
    struct Case {
        BatchPrintResultStruct::Outcome outcome;
        QList<int> printed;
        int refused;
        QStringList reasons; // of a and b, in that order; empty for a printed one
        double total;
    };
    // Refused at b: a never started and b is over the limit, total 0. Stopped after a: b gets the
    // stop reason, total 100. Done with both: no reasons, total 300.
    const QList<Case> cases = {
        {BatchPrintResultStruct::Refused, {}, b, {"批量打印未开始", "超过开票限额"}, 0},
        {BatchPrintResultStruct::Stopped, {a}, 0, {"", "批量打印已停止"}, 100},
        {BatchPrintResultStruct::Done, {b, a}, 0, {"", ""}, 300},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh report; Finish takes a hand-built result, with no real run.
        CBatchRunReport report(Env());
        ASSERT_TRUE(report.Prepare({{m_notes[0], {a, b}}}));
        BatchPrintResultStruct result;
        result.outcome = c.outcome;
        result.printedJobIds = c.printed;
        result.refusedJobId = c.refused;
        report.Finish(result);
        // Two empty slots, filled by job, so the list order of Rows does not matter.
        QStringList reasons(2);
        for (const BatchReportRowStruct& r : report.Rows())
            reasons[r.jobId == a ? 0 : 1] = r.printed ? QString() : r.reason;
        EXPECT_EQ(reasons, c.reasons) << int(c.outcome);
        EXPECT_DOUBLE_EQ(report.Total(), c.total) << int(c.outcome);
    }
}
} // namespace
