/*
 * Tests the print-job store against the fixture database. Job headers live in CN_PrintJobInfo and
 * part rows in CN_PrintJobList, linked by InfoID. Covered: reads and lookups by note, host and
 * user; writes forced to fail with RefuseWrites; deletes that must leave no orphan rows; job links
 * cleared in CN_NoteLinkage; the year-end step; and part renames passed on to jobs.
 */
#include "print/PrintFixture.h"

#include "account/YearClose.h"
#include "db/AdoRecordSet.h"
#include "note/NotePartNameListeners.h"
#include "print/PrintInstall.h"
#include "print/PrintJobInfo.h"
#include "print/PrintJobYearEnd.h"
#include "register/NoteLinkage.h"
#include "support/RefuseWrites.h"

namespace {
// Two notes, so each scoped operation can be seen leaving the other note's jobs alone.
const QString kNote = "{0D0E0F10-0000-4000-8000-000000002201}";
const QString kOther = "{0D0E0F10-0000-4000-8000-000000002202}";

class PrintJobStoreTest : public PrintFixture {
protected:
    CPrintJobInfo Jobs() { return CPrintJobInfo(&Db()); }
    // User 1 gets one name and any other user another; the fixed print time lets reads compare
    // exactly, and the three rows include one with table and column values.
    static CPrintJobInfo::StuPrintJobList Job(const QString& note, int sourceType, const QString& payee,
                                              const QString& host = "ws1", int userId = 1) {
        CPrintJobInfo::StuPrintJobList j;
        j.noteId = note;
        j.noteName = "转账支票";
        j.userId = userId;
        j.userName = userId == 1 ? "张三" : "李四";
        j.hostName = host;
        j.printTime = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15));
        j.sourceType = sourceType;
        j.rows = {Part("收款人", payee), Part("金额", "12.50", 4), Part("明细", "x", 0, "表1", "列1", 2)};
        return j;
    }
    // Rows whose header is gone; every delete test expects none.
    int Orphans() {
        return Count(
            "SELECT COUNT(*) FROM CN_PrintJobList WHERE InfoID NOT IN (SELECT ID FROM CN_PrintJobInfo)");
    }
    // where is pasted into the SQL as is, and the IDs come back in ascending order.
    QList<int> Ids(const QString& where = "1=1") {
        QList<int> out;
        CAdoRecordSet rs(&Db());
        EXPECT_TRUE(rs.Open("SELECT ID FROM CN_PrintJobInfo WHERE " + where + " ORDER BY ID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            int id = 0;
            rs.GetValue("ID", id);
            out << id;
        }
        return out;
    }
};

TEST_F(PrintJobStoreTest, AddReadsBackHeaderAndRowsInOrder) {
    CPrintJobInfo jobs = Jobs();
    const int a = jobs.Add(Job(kNote, 1, "甲"));
    const int b = jobs.Add(Job(kNote, 0, "乙", "ws2", 2));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    CPrintJobInfo::StuPrintJobList back;
    ASSERT_TRUE(jobs.Read(a, back));
    EXPECT_EQ(back.id, a);
    EXPECT_EQ(back.noteId, kNote);
    EXPECT_EQ(back.sourceType, 1);
    EXPECT_EQ(back.hostName, "ws1");
    EXPECT_EQ(back.printTime, QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    // Rows come back equal to what was added, in insert order.
    EXPECT_EQ(back.rows, Job(kNote, 1, "甲").rows);
    EXPECT_EQ(back.Value("收款人"), "甲");
    // PrintDate holds the date part of printTime.
    EXPECT_EQ(Db().QueryDate("SELECT PrintDate FROM CN_PrintJobInfo WHERE ID = ?", {a}).date(),
              QDate(2026, 12, 13));

    bool ok = false;
    // 9999 matches no job, yet ok stays true.
    const QList<CPrintJobInfo::StuPrintJobList> many = jobs.ReadMany({b, 9999, a}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(many.size(), 2); // the missing job is left out, the asked order kept
    EXPECT_EQ(many[0].id, b);
    EXPECT_EQ(many[0].Value("收款人"), "乙");
    EXPECT_EQ(many[1].rows.size(), 3);

    // The latest job of the note, optionally limited to one host; 0 when none match.
    EXPECT_EQ(jobs.LastJob(kNote), b);
    EXPECT_EQ(jobs.LastJob(kNote, "ws1"), a);
    EXPECT_EQ(jobs.LastJob(kNote, "ws9"), 0);
    EXPECT_EQ(jobs.LastValue(b, "收款人"), "乙");
    bool found = true;
    // An unknown part gives an empty string and clears found.
    EXPECT_EQ(jobs.LastValue(b, "无此部件", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(jobs.Hosts(kNote), (QStringList{"ws1", "ws2"}));
    // The user key is the user ID as text.
    const QList<PrintListItemStruct> users = jobs.Users(kNote);
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].name, "张三");
    EXPECT_EQ(users[1].key, "2");
}

TEST_F(PrintJobStoreTest, FailingRowInsertLeavesNoHeader) {
    // Inserts into the row table now fail, so Add returns 0 and the header it wrote must not
    // remain.
    ASSERT_TRUE(RefuseWrites(Db(), "CN_PrintJobList", {"INSERT"}));
    EXPECT_EQ(Jobs().Add(Job(kNote, 0, "甲")), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 0);
}

TEST_F(PrintJobStoreTest, RewriteIsWholeAndNothingForAGoneJob) {
    CPrintJobInfo jobs = Jobs();
    const int id = jobs.Add(Job(kNote, 0, "甲"));
    ASSERT_GT(id, 0);
    const QList<PrintPartStruct> rows = {Part("收款人", "丙"), Part("金额", "99", 4)};
    ASSERT_TRUE(jobs.RewriteRows(id, rows));
    EXPECT_EQ(jobs.ReadRows(id), rows);

    ASSERT_TRUE(jobs.Delete(id));
    // A rewrite of a deleted job fails and adds no rows.
    EXPECT_FALSE(jobs.RewriteRows(id, rows));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobList"), 0);

    // A rewrite whose inserts fail keeps the old rows.
    const int kept = jobs.Add(Job(kNote, 0, "丁"));
    ASSERT_TRUE(RefuseWrites(Db(), "CN_PrintJobList", {"INSERT"}));
    // The rows are replaced as a whole or not at all.
    EXPECT_FALSE(jobs.RewriteRows(kept, rows));
    EXPECT_EQ(jobs.ReadRows(kept), Job(kNote, 0, "丁").rows);
}

TEST_F(PrintJobStoreTest, OneValueAndSourceType) {
    CPrintJobInfo jobs = Jobs();
    const int id = jobs.Add(Job(kNote, 2, "甲"));
    ASSERT_TRUE(jobs.SetValue(id, "收款人", "乙"));
    // SetValue only changes a part that exists; it adds no new one.
    EXPECT_FALSE(jobs.SetValue(id, "无此部件", "1"));
    ASSERT_TRUE(jobs.SetSourceType(id, 3));
    CPrintJobInfo::StuPrintJobList back;
    // ReadHeader fills the header only and leaves rows empty.
    ASSERT_TRUE(jobs.ReadHeader(id, back));
    EXPECT_EQ(back.sourceType, 3);
    EXPECT_TRUE(back.rows.isEmpty());
    EXPECT_EQ(jobs.LastValue(id, "收款人"), "乙");
}

TEST_F(PrintJobStoreTest, DeletesLeaveNoOrphans) {
    CPrintJobInfo jobs = Jobs();
    for (int type : {0, 1, 2, 3})
        ASSERT_GT(jobs.Add(Job(kNote, type, "甲")), 0);
    ASSERT_GT(jobs.Add(Job(kOther, 0, "乙")), 0);

    // Five jobs; dropping source type 3 leaves four.
    ASSERT_TRUE(jobs.DeleteBySourceType(3));
    EXPECT_EQ(Orphans(), 0);
    EXPECT_TRUE(Ids("SourceType = 3").isEmpty());
    EXPECT_EQ(Ids().size(), 4);

    // The batch list clears its own jobs of the note: approvals and other notes stay.
    ASSERT_TRUE(jobs.DeleteNoteOfTypes(kNote, {0, 1}));
    EXPECT_EQ(Orphans(), 0);
    // Only the note's type 2 job remains.
    EXPECT_EQ(Ids("NoteID = '" + kNote + "'").size(), 1);
    EXPECT_EQ(Ids("SourceType = 2").size(), 1);
    EXPECT_EQ(Ids("NoteID = '" + kOther + "'").size(), 1);

    // Removes the rest of the note, leaving the other note's job alone.
    ASSERT_TRUE(jobs.DeleteNote(kNote));
    EXPECT_EQ(Orphans(), 0);
    EXPECT_EQ(Ids().size(), 1);
}

TEST_F(PrintJobStoreTest, DeletePrintedClearsJobLinksOnly) {
    CPrintJobInfo jobs = Jobs();
    const int a = jobs.Add(Job(kNote, 0, "甲"));
    const int b = jobs.Add(Job(kNote, 0, "乙"));
    CNoteLinkage links(&Db());
    // The last field is the print job ID the link row points at.
    const int linkA = links.Insert({0, 7, 0, 0, a});
    const int linkB = links.Insert({0, 8, 0, 0, b});
    ASSERT_GT(linkB, linkA);
    // Removes job a and zeroes the job ID in its link row; b's link row is untouched.
    ASSERT_TRUE(jobs.DeletePrinted({a}));
    EXPECT_EQ(Ids(), QList<int>{b});
    EXPECT_EQ(Orphans(), 0);
    const QList<StuLinkInfo> rows = links.Query({});
    ASSERT_EQ(rows.size(), 2); // the register entry keeps its link row
    EXPECT_EQ(rows[0], (StuLinkInfo{linkA, 7, 0, 0, 0}));
    EXPECT_EQ(rows[1], (StuLinkInfo{linkB, 8, 0, 0, b}));
    // An empty list succeeds and does nothing.
    EXPECT_TRUE(jobs.DeletePrinted({}));
}

TEST_F(PrintJobStoreTest, YearEndDropsPrintedApprovalsAndKeepsPending) {
    CPrintJobInfo jobs = Jobs();
    QMap<int, int> idOfType;
    for (int type : {0, 1, 2, 3})
        idOfType[type] = jobs.Add(Job(kNote, type, "甲"));
    // One link row points at the type 3 job.
    ASSERT_GT(CNoteLinkage(&Db()).Insert({0, 5, 0, 0, idOfType[3]}), 0);
    YearCloseContextStruct context;
    context.successor = &Db();
    QString error;
    // The step runs on the successor database: only the type 3 job goes, and no link row still
    // points at a job.
    ASSERT_TRUE(PrintJobYearEndStep(context, error)) << error.toStdString();
    EXPECT_EQ(Ids(), (QList<int>{idOfType[0], idOfType[1], idOfType[2]}));
    EXPECT_EQ(Orphans(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage WHERE PrintJobInfoID <> 0"), 0);
}

TEST_F(PrintJobStoreTest, RenamedPartKeepsItsValuesInTheNotesJobs) {
    // The rename below is expected to reach the jobs' rows once the subsystem is installed.
    InstallPrintSubsystem();
    CPrintJobInfo jobs = Jobs();
    const int mine = jobs.Add(Job(kNote, 0, "甲"));
    const int other = jobs.Add(Job(kOther, 0, "乙"));
    // Jobs of the renamed note answer under the new name only; the old name is no longer found.
    ASSERT_TRUE(CNotePartNameListeners::PartRenamed(Db(), kNote, "收款人", "收款单位"));
    EXPECT_EQ(jobs.LastValue(mine, "收款单位"), "甲");
    bool found = true;
    jobs.LastValue(mine, "收款人", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(jobs.LastValue(other, "收款人"), "乙"); // another note's jobs keep their names
    // A removed part's values stay as they were typed.
    ASSERT_TRUE(CNotePartNameListeners::PartDeleted(Db(), kNote, "收款单位"));
    EXPECT_EQ(jobs.LastValue(mine, "收款单位"), "甲");
}
} // namespace
