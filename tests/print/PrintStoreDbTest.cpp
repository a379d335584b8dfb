/*
 * Database tests for the print-record store, run once per store kind (records and jobs). They add,
 * read back, rewrite, void, look up and delete records with their part rows, and check that a bad
 * row anywhere in the list leaves both tables unchanged. Schema tests start from an empty database
 * or an earlier CN_NotePrintInfo. They check that the upgrade adds the missing column and indexes
 * and can run twice, that last-print lookups create no table, and that carry-forward empties the
 * successor's print tables. A last test checks that the template store keeps one copy per distinct
 * content, keyed by a 64-character hash.
 */
#include "PrintFixture.h"

#include "account/YearClose.h"
#include "db/AdoRecordSet.h"
#include "note/PrintParamInfo.h"
#include "print/PrintInstall.h"
#include "print/PrintTemplateStore.h"

namespace {
// One note ID shared by every test in both namespaces, so records made here all belong to the same
// note unless a test picks another.
const QString kNote = "{11111111-2222-3333-4444-555555555555}";

// Runs each TEST_P once per PrintStoreKind. Tables() gives the info and list table names for the
// current kind, so the raw COUNT queries read the same tables the store writes.
class PrintStoreTest : public PrintFixture, public ::testing::WithParamInterface<PrintStoreKind> {
protected:
    PrintTablesStruct Tables() const { return PrintTablesStruct::Of(GetParam()); }
    // Covers a plain text part, a typed amount (type 4), an empty value and a part with extra
    // arguments. The empty one is the single NULL row the add test counts.
    QList<PrintPartStruct> Parts() {
        return {Part("收款人", "某某公司"), Part("金额", "1200.50", 4), Part("备注", ""),
                Part("明细1", "甲", 0, "明细", "品名", 1)};
    }
};

// Round trip of one record's header and parts, plus the ID and statement reuse of a second add.
TEST_P(PrintStoreTest, AddReadsBackHeaderAndParts) {
    CBaseOrderQuery store = Store(GetParam());
    PrintRecordStruct r = Record(kNote, "2024-02-29 14:05:09");
    r.sourceType = 1;
    r.parts = Parts();
    const int id = store.AddRecord(r);
    ASSERT_GT(id, 0) << store.ErrorText().toStdString();

    PrintRecordStruct back;
    ASSERT_TRUE(store.ReadRecord(id, back));
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.noteId, kNote);
    EXPECT_EQ(back.printTime, r.printTime);
    EXPECT_EQ(back.isCancel, 0);
    EXPECT_EQ(back.parts, r.parts);
    // Only the Jobs kind keeps sourceType: the Records kind reads back 0 although 1 was set.
    EXPECT_EQ(back.sourceType, GetParam() == PrintStoreKind::Jobs ? 1 : 0);
    // PrintDate keeps only the date of printTime, so 2024-02-29 14:05:09 reads back as 2024-02-29
    // 00:00.
    EXPECT_EQ(Db().QueryDate(QString("SELECT PrintDate FROM %1 WHERE ID = ?").arg(Tables().info), {id}),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Empty values are stored one way: NULL.
    EXPECT_EQ(
        Count(QString("SELECT COUNT(*) FROM %1 WHERE InfoID = ? AND DataValue IS NULL").arg(Tables().list),
              {id}),
        1);
    // A second record answers its own ID; on PostgreSQL the header-and-rows statement is prepared once.
    const int next = store.AddRecord(r);
    EXPECT_GT(next, id);
    EXPECT_EQ(store.ReadParts(next), r.parts);
    // The pattern matches the combined insert into this kind's info table. Exactly one prepared
    // row after two adds shows the statement is reused, not prepared per call.
    if (Db().Engine() == DbEngine::Postgres) {
        EXPECT_EQ(Count("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                        {QString("%WITH h AS (INSERT INTO %1 %").arg(Tables().info)}),
                  1);
    }
}

// Rewriting replaces only the parts, and the header's ID and print time stay. An ID 100 past the
// one just added has no record, so the rewrite must fail.
TEST_P(PrintStoreTest, RewriteKeepsHeaderAndMissingRecordWritesNothing) {
    CBaseOrderQuery store = Store(GetParam());
    PrintRecordStruct r = Record(kNote, "2024-03-01 09:00:00");
    r.parts = Parts();
    const int id = store.AddRecord(r);
    ASSERT_GT(id, 0);
    const QList<PrintPartStruct> next = {Part("收款人", "另一家"), Part("金额", "99", 4)};
    ASSERT_TRUE(store.RewriteParts(id, next));
    PrintRecordStruct back;
    ASSERT_TRUE(store.ReadRecord(id, back));
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.printTime, r.printTime);
    EXPECT_EQ(back.parts, next);

    // Counted first so the failed rewrite can be shown to add no list rows.
    const int before = Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().list));
    EXPECT_FALSE(store.RewriteParts(id + 100, next));
    EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().list)), before);
}

// A row that cannot be stored (no part name) far into the list: the record stays as it was. A short list
// goes in one statement on PostgreSQL, a long one in several.
TEST_P(PrintStoreTest, FailureHalfwayLeavesRecordAsItWas) {
    CBaseOrderQuery store = Store(GetParam());
    for (const int size : {10, 250}) {
        SCOPED_TRACE(size);
        QList<PrintPartStruct> many;
        for (int i = 0; i < size; ++i)
            many << Part(QString("部件%1").arg(i), QString::number(i));
        QList<PrintPartStruct> broken = many;
        // Integer size*3/4 puts the nameless row at index 7 of 10 and at index 187 of 250, after
        // many good rows.
        broken[size * 3 / 4].partName = QString();

        PrintRecordStruct bad = Record(kNote, "2024-03-01 09:00:00");
        bad.parts = broken;
        // AddRecord answers 0 on failure, and neither table may keep a header or any earlier row.
        EXPECT_EQ(store.AddRecord(bad), 0);
        EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().info)), 0);
        EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().list)), 0);

        PrintRecordStruct good = bad;
        good.parts = many;
        const int id = store.AddRecord(good);
        ASSERT_GT(id, 0) << store.ErrorText().toStdString();
        // A failed rewrite must leave the old parts in place, not an emptied or half-written list.
        EXPECT_FALSE(store.RewriteParts(id, broken));
        EXPECT_EQ(store.ReadParts(id), many);
        // Empties both tables so the next size starts again from the zero-count checks.
        ASSERT_TRUE(store.DeleteAll());
    }
}

TEST_P(PrintStoreTest, VoidDeleteAndLookups) {
    CBaseOrderQuery store = Store(GetParam());
    const QString other = "{99999999-2222-3333-4444-555555555555}";
    // Each record gets a payee and an empty remark, so LastValue can tell an empty value from a
    // missing part.
    auto add = [&](const QString& note, const QString& host, const QString& payee) {
        PrintRecordStruct r = Record(note, "2024-03-01 09:00:00", host);
        r.parts = {Part("收款人", payee), Part("备注", "")};
        return store.AddRecord(r);
    };
    const int a = add(kNote, "ws1", "甲");
    const int b = add(kNote, "ws2", "乙");
    const int c = add(other, "ws1", "丙");
    ASSERT_TRUE(a > 0 && b > 0 && c > 0);

    // With a host, the newest record of that note on that host wins. Without one, b (added after
    // a) wins. An unknown host gives 0.
    EXPECT_EQ(store.LastRecord(kNote, "ws1"), a);
    EXPECT_EQ(store.LastRecord(kNote), b);
    EXPECT_EQ(store.LastRecord(kNote, "ws9"), 0);
    bool found = false;
    // found tells an empty value (found, "") from a part name the record lacks (not found).
    EXPECT_EQ(store.LastValue(b, "收款人", &found), "乙");
    EXPECT_TRUE(found);
    EXPECT_EQ(store.LastValue(b, "备注", &found), "");
    EXPECT_TRUE(found);
    store.LastValue(b, "无此部件", &found);
    EXPECT_FALSE(found);
    // Hosts gives the distinct hosts of the note, here ws1 then ws2. Users and Notes give one user
    // and two notes.
    EXPECT_EQ(store.Hosts({kNote}), QStringList({"ws1", "ws2"}));
    EXPECT_EQ(store.Users({kNote, other}).size(), 1);
    EXPECT_EQ(store.Notes().size(), 2);

    // IsVoided has three answers: 0 for a live record, 1 for a voided one, -1 when the ID does not
    // exist.
    EXPECT_EQ(store.IsVoided(a), 0);
    ASSERT_TRUE(store.Void(a));
    EXPECT_EQ(store.IsVoided(a), 1);
    ASSERT_TRUE(store.Unvoid(a));
    EXPECT_EQ(store.IsVoided(a), 0);
    EXPECT_EQ(store.IsVoided(9999), -1);

    // Deleting a takes its parts with it, while b keeps its two. DeleteNoteRecords removes only
    // kNote's records, so c of the other note stays live.
    ASSERT_TRUE(store.DeleteRecord(a));
    EXPECT_EQ(store.IsVoided(a), -1);
    EXPECT_TRUE(store.ReadParts(a).isEmpty());
    EXPECT_EQ(store.ReadParts(b).size(), 2);
    ASSERT_TRUE(store.DeleteNoteRecords(kNote));
    EXPECT_EQ(store.IsVoided(b), -1);
    EXPECT_EQ(store.IsVoided(c), 0);
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().list)), 0);
    EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM %1").arg(Tables().info)), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintStoreTest,
                         ::testing::Values(PrintStoreKind::Records, PrintStoreKind::Jobs));

using PrintJobStoreTest = PrintFixture;

// Jobs-only calls: SetValue changes an existing part and fails for an unknown name, and
// SetSourceType feeds DeleteBySourceType, which clears both job tables here.
TEST_F(PrintJobStoreTest, SourceTypeAndOneValue) {
    CBaseOrderQuery jobs = Store(PrintStoreKind::Jobs);
    PrintRecordStruct r = Record(kNote, "2024-03-01 09:00:00");
    r.sourceType = 2;
    r.parts = {Part("金额", "10", 4)};
    const int id = jobs.AddRecord(r);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(jobs.SetValue(id, "金额", "20"));
    EXPECT_FALSE(jobs.SetValue(id, "无此部件", "1"));
    EXPECT_EQ(jobs.LastValue(id, "金额"), "20");
    ASSERT_TRUE(jobs.SetSourceType(id, 3));
    PrintRecordStruct back;
    ASSERT_TRUE(jobs.ReadRecord(id, back));
    EXPECT_EQ(back.sourceType, 3);
    ASSERT_TRUE(jobs.DeleteBySourceType(3));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobList"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 0);
}

// An account set whose CN_NotePrintInfo the printer parameters made on their own, before the print-record
// schema: start-up adds the other tables, the upgrade step the missing column and indexes.
class PrintSchemaTest : public ::testing::Test {
protected:
    // Each test gets its own CTestDatabase. CN_NotePrintInfo does not exist until a test creates
    // it or applies the schema.
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        m_db = std::make_unique<CTestDatabase>();
    }
    CAdoConnection& Db() { return m_db->Connection(); }
    // Matches names case-insensitively, because PostgreSQL folds unquoted names to lower case. It
    // reads sqlite_master on SQLite and pg_indexes otherwise.
    bool IndexExists(const QString& name) {
        const QString sql =
            Db().Engine() == DbEngine::Sqlite
                ? "SELECT name FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"
                : "SELECT indexname FROM pg_indexes WHERE lower(indexname) = lower(?)";
        return Db().HasRows(sql, {name});
    }
    std::unique_ptr<CTestDatabase> m_db;
};

// Builds CN_NotePrintInfo without TemplateHash or its indexes, as the printer parameters made it
// before the record schema.
TEST_F(PrintSchemaTest, UpgradeCompletesAnEarlierTable) {
    const CSqlDialect& d = Db().Dialect();
    ASSERT_TRUE(
        Db().Execute("CREATE TABLE CN_NotePrintInfo (ID " + d.IdentityColumn() +
                     ", UserID INTEGER, NoteID VARCHAR(200), NoteName VARCHAR(255), PrintDate " +
                     d.DateTimeType() + ", PrintTime " + d.DateTimeType() +
                     ", HostName VARCHAR(255), UserName VARCHAR(255), DriverName VARCHAR(255), "
                     "PrintDevice VARCHAR(255), PrintOrient INTEGER, PrintX " +
                     d.DoubleType() + ", PrintY " + d.DoubleType() +
                     ", PaperMode INTEGER, PaperSize INTEGER, PaperAlign INTEGER, PaperName VARCHAR(255), "
                     "PrintType INTEGER, IsCancel INTEGER DEFAULT 0)"));
    // ApplyMissing adds the tables that are absent but leaves this existing one as it is, hence no
    // host index yet.
    ASSERT_TRUE(CSchema::ApplyMissing(CSchema::Account, Db()));
    EXPECT_FALSE(IndexExists("IX_NotePrintInfo_Host"));
    // Part rows stored before the repeat check's value indexes existed.
    const QStringList valueIndexes = {"IX_NotePrintList_Text", "IX_NotePrintList_Number",
                                      "IX_PrintJobList_Text", "IX_PrintJobList_Number"};
    for (const QString& index : valueIndexes)
        ASSERT_TRUE(Db().Execute("DROP INDEX " + index)) << index.toStdString();
    QString message;
    // The upgrade must restore the dropped value indexes, add the note and host indexes and the
    // TemplateHash column.
    ASSERT_TRUE(UpgradePrintRecordTables(Db(), message)) << message.toStdString();
    EXPECT_TRUE(IndexExists("IX_NotePrintInfo_Note"));
    EXPECT_TRUE(IndexExists("IX_NotePrintInfo_Host"));
    for (const QString& index : valueIndexes)
        EXPECT_TRUE(IndexExists(index)) << index.toStdString();
    EXPECT_TRUE(Db().ColumnExists("CN_NotePrintInfo", "TemplateHash"));
    // A second run on the finished schema must also succeed.
    ASSERT_TRUE(UpgradePrintRecordTables(Db(), message)) << "a second run changes nothing";

    PrintRecordStruct r;
    r.noteId = kNote;
    r.printTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    r.hostName = "ws1";
    r.printType = 2;
    r.parts = {PrintFixture::Part("收款人", "甲")};
    ASSERT_GT(CBaseOrderQuery(PrintStoreKind::Records, &Db()).AddRecord(r), 0);
    // The printType written through the store is what the printer-parameter lookup answers for
    // that note and host.
    EXPECT_EQ(CPrintParamInfo(&Db()).GetLastPrintType(kNote, "ws1"), 2);
}

TEST_F(PrintSchemaTest, LastPrintLookupsCreateNothingAndEnsureUsesTheSchema) {
    CPrintParamInfo params(&Db());
    // Without the table, lookups answer -1 or false. The next check shows they did not create the
    // table.
    EXPECT_EQ(params.GetLastPrintType(kNote, "ws1"), -1);
    QString device, driver;
    int orient = 0;
    EXPECT_FALSE(params.GetLastPrintDevice(kNote, "ws1", 0, device, driver, orient));
    EXPECT_FALSE(Db().TableExists("CN_NotePrintInfo"));
    // EnsurePrintRecordTable builds the full schema, column and host index included, not just a
    // bare table.
    ASSERT_TRUE(params.EnsurePrintRecordTable());
    EXPECT_TRUE(Db().ColumnExists("CN_NotePrintInfo", "TemplateHash"));
    EXPECT_TRUE(IndexExists("IX_NotePrintInfo_Host"));
}

TEST_F(PrintSchemaTest, YearEndEmptiesTheSuccessorsRecords) {
    ASSERT_TRUE(CSchema::Apply(CSchema::Account, Db()));
    PrintRecordStruct r;
    r.noteId = kNote;
    r.printTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    r.parts = {PrintFixture::Part("收款人", "甲")};
    ASSERT_GT(CBaseOrderQuery(PrintStoreKind::Records, &Db()).AddRecord(r), 0);
    InstallPrintSubsystem();
    YearCloseContextStruct context;
    context.successor = &Db();
    // Every carry-forward step runs with this database as successor. Any step's error text is
    // shown on failure.
    for (const CYearClose::Step& step : CYearClose::CarryForwardSteps()) {
        QString error;
        ASSERT_TRUE(step(context, error)) << error.toStdString();
    }
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
    EXPECT_EQ(Db().QueryLong("SELECT COUNT(*) FROM CN_NotePrintList"), 0);
}
} // namespace

namespace {
using PrintTemplateStoreTest = PrintFixture;

TEST_F(PrintTemplateStoreTest, OneCopyPerContent) {
    CPrintTemplateStore templates(&Db());
    // The embedded NUL and 0xff byte make the content binary, so Load must give back the exact
    // bytes.
    const QByteArray then = QByteArray("{\"bill\":1}") + QByteArray(1, '\0') + "\xff";
    const QString hash = templates.Keep(kNote, then);
    ASSERT_EQ(hash.size(), 64);
    // The same bytes answer the same hash without a new row, so three Keep calls leave two rows.
    EXPECT_EQ(templates.Keep(kNote, then), hash);
    EXPECT_NE(templates.Keep(kNote, "{\"bill\":2}"), hash);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintTemplate"), 2);
    QByteArray back;
    ASSERT_TRUE(templates.Load(hash, back));
    EXPECT_EQ(back, then);
    // An unknown hash loads nothing.
    EXPECT_FALSE(templates.Load("0000", back));

    PrintRecordStruct r = Record(kNote, "2024-03-01 09:00:00");
    // The hash is stored on the record header and read back unchanged.
    r.templateHash = hash;
    const int id = Store().AddRecord(r);
    PrintRecordStruct read;
    ASSERT_TRUE(Store().ReadRecord(id, read));
    EXPECT_EQ(read.templateHash, hash);
}
} // namespace
