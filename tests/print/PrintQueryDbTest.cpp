/*
 * Tests CPrintQuery and CPrintUnionQuery. CPrintQuery turns a print filter into rows of one note's
 * records, one result row per sub-table row index, plus a totals row. CPrintUnionQuery lists
 * several notes together. SetUp stores five records, R1 to R5, whose part values hit edge cases:
 * empty and non-numeric amounts, a code with leading zeros, a month-13 date, a voided record, a
 * percent sign in text, long part names sharing a prefix and a name with quotes. Rows maps record
 * ids back to R-numbers, so expected results read R<record>.<row>. Later tests cover the text
 * output, refusals of bad input, cleanup after a failed step, a concurrent print and the text
 * conversions.
 */
#include "PrintFixture.h"

#include "db/SqlDialect.h"
#include "print/PrintQuery.h"
#include "print/PrintQuerySql.h"
#include "print/PrintResultText.h"
#include "print/PrintUnionQuery.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {
const QString kNote = "{11111111-2222-3333-4444-555555555555}";
// Two part names of 30 Chinese characters whose first 21 (63 bytes) are the same.
const QString kCommon = "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌";
// Shares kCommon with kLongB and differs only in its last nine characters.
const QString kLongA = kCommon + "一二三四五六七八九";
const QString kLongB = kCommon + "九八七六五四三二一";
// A part name holding both a single and a double quote, queried in the quotes case.
const QString kQuoted = "单'引\"号";

// The parts handed to every query: name, sub-table, data type and a flag. The flag is set only on
// 金额, 数量 and 费用金额, the three columns summed in the text test. The conversion and text tests read
// types 1, 2, 3 and 4 as integer, date, number and two-decimal amount.
QList<PrintQueryPartStruct> noteParts() {
    return {{"收款人", "", 0, false},     {"金额", "", 4, true},      {"编号", "", 1, false},
            {"日期", "", 2, false},       {kLongA, "", 0, false},     {kLongB, "", 0, false},
            {kQuoted, "", 0, false},      {"品名", "明细", 0, false}, {"数量", "明细", 3, true},
            {"费用金额", "费用", 4, true}};
}

struct RecordSeed {
    QString time;
    QString host;
    int user;
    QString payee;
    QString amount;
    QString code;
    QString date;
    QStringList items;   // 明细 rows: 品名
    QList<int> feeCount; // 费用 rows: one element, the number of rows
    bool voided = false;
};

class PrintQueryTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped())
            return;
        // R1..R5, IDs in this order.
        const QList<RecordSeed> seeds = {
            {"2024-02-29 10:00:00",
             "ws1",
             1,
             "甲公司 50%折扣",
             "100.5",
             "0099",
             "2024-02-29",
             {"螺丝", "螺母", "垫片"},
             {5}},
            {"2024-03-01 08:00:00", "ws2", 2, "乙公司", "", "abc", "", {"钢板", "角铁"}, {2}},
            {"2024-02-28 09:00:00", "ws1", 1, "丙", "7", "1", "2024-02-28", {"螺丝"}, {1}, true},
            {"2023-12-31 23:00:00", "ws1", 1, "Abc Ltd", "abc", "12", "2023-12-31", {}, {0}},
            {"2024-03-31 23:59:59", "ws1", 1, "丁 50 元", "20", "100", "2024-13-01", {"铁钉"}, {0}},
        };
        // R1 spans five result rows (three 明细 items, five 费用 rows) and R2 spans two. R3, R4 and R5
        // span one each, R4 with no sub-table rows at all. R3 is voided, so a default query
        // returns 5+2+1+1 = 9 rows.
        CBaseOrderQuery store = Store();
        for (const RecordSeed& s : seeds) {
            // User 1 is 张三; any other user is 李四.
            PrintRecordStruct r = Record(kNote, s.time, s.host, s.user, s.user == 1 ? "张三" : "李四");
            r.parts = {Part("收款人", s.payee), Part("金额", s.amount, 4), Part("编号", s.code, 1),
                       Part("日期", s.date, 2), Part(kLongA, "a1"),        Part(kLongB, "b1"),
                       Part(kQuoted, "x")};
            // Each item adds a 品名 and a 数量 part on the same row, with 数量 equal to the row number.
            // Quantities total 1+2+3 for R1, 1+2 for R2 and 1 each for R3 and R5: 11 in all.
            for (int i = 0; i < s.items.size(); ++i) {
                r.parts << Part(QString("明细品名%1").arg(i + 1), s.items[i], 0, "明细", "品名", i + 1)
                        << Part(QString("明细数量%1").arg(i + 1), QString::number(i + 1), 3, "明细", "数量",
                                i + 1);
            }
            // Every fee is 1.25, and 5+2+1 fees give the 10.00 total.
            for (int i = 0; i < s.feeCount.first(); ++i)
                r.parts << Part(QString("费用%1").arg(i + 1), "1.25", 4, "费用", "费用金额", i + 1);
            const int id = store.AddRecord(r);
            ASSERT_GT(id, 0) << store.ErrorText().toStdString();
            // Voided right after it is stored, so only includeVoided shows R3.
            if (s.voided) {
                ASSERT_TRUE(store.Void(id));
            }
            // m_ids[i] is the id of R(i+1), the order Rows relies on.
            m_ids << id;
        }
    }
    PrintQueryResultStruct Run(const PrintQueryFilterStruct& filter) {
        return CPrintQuery(Db(), PrintStoreKind::Records).Run(kNote, noteParts(), filter, "ws1");
    }
    // "R<n>.<row>" for every result row.
    QString Rows(const PrintQueryResultStruct& r) {
        // An id not in m_ids would show as R0, since indexOf gives -1.
        QStringList out;
        for (const QVariantList& row : r.rows)
            out << QString("R%1.%2")
                       .arg(m_ids.indexOf(row[0].toInt()) + 1)
                       .arg(row[r.Column("RowIndex")].toInt());
        return out.join(' ');
    }
    QList<int> m_ids;
};

// The sub-table comes last here, unlike in the struct.
PrintConditionStruct cond(const QString& part, PrintConditionOp op, const QString& a, const QString& b = {},
                          const QString& sub = {}) {
    return {part, sub, op, a, b};
}

struct QueryCase {
    const char* name;
    std::function<void(PrintQueryFilterStruct&)> set;
    const char* rows;
};

// Month covers the whole month of from. On conditions: 50% matches only R1, since R5's 50 元 has no
// percent sign. 金额 From 50 keeps only R1, because R2's empty and R4's abc amounts are no number.
// 编号 90 to 100 reads 0099 as 99 and includes 100. 2024-13-01 is no date, so From 2024-03-01
// matches nothing. A sub-table match on any row keeps all five rows of R1, and NotContains keeps
// R4, which has no rows.
TEST_F(PrintQueryTest, TableOfFilters) {
    using Op = PrintConditionOp;
    // Ascending, the NULL amounts of R2 and R4 come first in record order, before 20 and 100.5.
    // Text sorts by code point: Abc Ltd, then 丁 (U+4E01), 乙 (U+4E59), 甲 (U+7532). On 明细/品名 the
    // rows without an item (R1.4, R1.5, R4.1) lead, followed by 垫片, 螺丝, 螺母, 角铁, 钢板, 铁钉 by the code
    // points of their characters.
    const QList<QueryCase> cases = {
        {"everything valid", [](auto&) {}, "R1.1 R1.2 R1.3 R1.4 R1.5 R2.1 R2.2 R4.1 R5.1"},
        {"voided too", [](auto& f) { f.includeVoided = true; },
         "R1.1 R1.2 R1.3 R1.4 R1.5 R2.1 R2.2 R3.1 R4.1 R5.1"},
        {"leap February",
         [](auto& f) {
             // February 2024 has 29 days, so R1 at 10:00 on the 29th is in; R3 on the 28th is
             // voided.
             f.scope = PrintTimeScope::Month;
             f.from = QDate(2024, 2, 1);
         },
         "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"March to its last day",
         [](auto& f) {
             f.scope = PrintTimeScope::Month;
             f.from = QDate(2024, 3, 1);
         },
         "R2.1 R2.2 R5.1"},
        {"a year",
         [](auto& f) {
             // Year takes the calendar year of from: a June 2023 start yields only the December
             // 2023 record and none of the 2024 ones that fall within twelve months.
             f.scope = PrintTimeScope::Year;
             f.from = QDate(2023, 6, 1);
         },
         "R4.1"},
        {"a range",
         [](auto& f) {
             // Both ends are whole days, so R2 at 08:00 on March 1 is inside.
             f.scope = PrintTimeScope::Range;
             f.from = QDate(2024, 2, 29);
             f.to = QDate(2024, 3, 1);
         },
         "R1.1 R1.2 R1.3 R1.4 R1.5 R2.1 R2.2"},
        {"a user", [](auto& f) { f.userIds = {2}; }, "R2.1 R2.2"},
        {"a host", [](auto& f) { f.hosts = {"ws2"}; }, "R2.1 R2.2"},
        {"50% taken literally", [](auto& f) { f.conditions = {cond("收款人", Op::Contains, "50%")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"contains ignores ASCII case", [](auto& f) { f.conditions = {cond("收款人", Op::Contains, "aBC")}; },
         "R4.1"},
        {"not containing", [](auto& f) { f.conditions = {cond("收款人", Op::NotContains, "公司")}; },
         "R4.1 R5.1"},
        {"equal", [](auto& f) { f.conditions = {cond("收款人", Op::Equal, "乙公司")}; }, "R2.1 R2.2"},
        {"not equal", [](auto& f) { f.conditions = {cond("收款人", Op::NotEqual, "乙公司")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5 R4.1 R5.1"},
        {"amount from: empty and abc are no number",
         [](auto& f) { f.conditions = {cond("金额", Op::From, "50")}; }, "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"amount to", [](auto& f) { f.conditions = {cond("金额", Op::To, "50")}; }, "R5.1"},
        {"number code with leading zeros",
         [](auto& f) { f.conditions = {cond("编号", Op::Between, "90", "100")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5 R5.1"},
        {"date of a leap day",
         [](auto& f) { f.conditions = {cond("日期", Op::Between, "2024-02-29", "2024-02-29")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"a month 13 is no date", [](auto& f) { f.conditions = {cond("日期", Op::From, "2024-03-01")}; }, ""},
        {"any sub-table row matches",
         [](auto& f) { f.conditions = {cond("品名", Op::Contains, "螺", {}, "明细")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"no sub-table row matches",
         [](auto& f) { f.conditions = {cond("品名", Op::NotContains, "螺", {}, "明细")}; },
         "R2.1 R2.2 R4.1 R5.1"},
        {"sub-table number", [](auto& f) { f.conditions = {cond("数量", Op::From, "3", {}, "明细")}; },
         "R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"long names kept apart", [](auto& f) { f.conditions = {cond(kLongA, Op::Equal, "b1")}; }, ""},
        {"quotes in a name",
         [](auto& f) {
             // Code To 12 keeps only R4: 99 and 100 are larger, and abc is no number.
             f.conditions = {cond(kQuoted, Op::Equal, "x"), cond("编号", Op::To, "12")};
         },
         "R4.1"},
        {"amount ascending, NULLs first", [](auto& f) { f.sortKey = "金额"; },
         "R2.1 R2.2 R4.1 R5.1 R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"amount descending, NULLs last",
         [](auto& f) {
             // Descending puts 100.5 before 20 and moves the NULL amounts of R2 and R4 after them.
             f.sortKey = "金额";
             f.sortDescending = true;
         },
         "R1.1 R1.2 R1.3 R1.4 R1.5 R5.1 R2.1 R2.2 R4.1"},
        {"text in code-point order", [](auto& f) { f.sortKey = "收款人"; },
         "R4.1 R5.1 R2.1 R2.2 R1.1 R1.2 R1.3 R1.4 R1.5"},
        {"sub-table column, NULL first", [](auto& f) { f.sortKey = "明细/品名"; },
         "R1.4 R1.5 R4.1 R1.3 R1.1 R1.2 R2.2 R2.1 R5.1"},
        {"built-in caption",
         [](auto& f) {
             // 站点名称 sorts by host: ws2 first, then the ws1 records in id order.
             f.sortKey = "站点名称";
             f.sortDescending = true;
         },
         "R2.1 R2.2 R1.1 R1.2 R1.3 R1.4 R1.5 R4.1 R5.1"},
    };
    for (const QueryCase& c : cases) {
        PrintQueryFilterStruct filter;
        c.set(filter);
        const PrintQueryResultStruct r = Run(filter);
        // Stops at the first failing query and names its case.
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(Rows(r), QString::fromUtf8(c.rows)) << c.name;
    }
}

TEST_F(PrintQueryTest, RowsSumsAndTextEqualOnBothEngines) {
    PrintQueryFilterStruct filter;
    filter.includeVoided = true;
    const PrintQueryResultStruct r = Run(filter);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QList<int> columns;
    QStringList captions;
    // Built-in columns come by field name, then one column per part, found by part name and
    // sub-table.
    for (const char* f : {"ID", "UserName", "HostName", "PrintTime", "IsCancel", "RowIndex"}) {
        columns << r.Column(f);
        captions << f;
    }
    for (const PrintQueryPartStruct& p : noteParts()) {
        columns << r.Column(p.partName, p.subTableName);
        captions << p.partName;
    }
    QString tsv = PrintResultText::Tsv(r, columns, captions);
    // Anchored to a line start and a tab so that only the leading ID field is replaced, not a
    // matching number elsewhere.
    for (int i = 0; i < m_ids.size(); ++i)
        tsv.replace(QRegularExpression(QString("(^|\\n)%1\\t").arg(m_ids[i])),
                    QString("\\1R%1\t").arg(i + 1));
    // Amounts show two decimals, 0099 shows 99, and empty or malformed values (R2's amount, R4's
    // abc, R5's 2024-13-01) show blank. R1's rows 4 and 5 repeat its head values with empty 明细
    // columns. The 合计 row counts each head amount once per record although R1 spans five rows:
    // 100.50+7.00+20.00 = 127.50. Quantities and fees are summed per row, giving 11 and 10.00.
    const QString expected =
        "ID\tUserName\tHostName\tPrintTime\tIsCancel\tRowIndex\t收款人\t金额\t编号\t日期\t" + kLongA + "\t" +
        kLongB + "\t" + kQuoted +
        "\t品名\t数量\t费用金额\n"
        "R1\t张三\tws1\t2024-02-29 10:00:00\t0\t1\t甲公司 "
        "50%折扣\t100.50\t99\t2024-02-29\ta1\tb1\tx\t螺丝\t1\t1.25\n"
        "R1\t张三\tws1\t2024-02-29 10:00:00\t0\t2\t甲公司 "
        "50%折扣\t100.50\t99\t2024-02-29\ta1\tb1\tx\t螺母\t2\t1.25\n"
        "R1\t张三\tws1\t2024-02-29 10:00:00\t0\t3\t甲公司 "
        "50%折扣\t100.50\t99\t2024-02-29\ta1\tb1\tx\t垫片\t3\t1.25\n"
        "R1\t张三\tws1\t2024-02-29 10:00:00\t0\t4\t甲公司 "
        "50%折扣\t100.50\t99\t2024-02-29\ta1\tb1\tx\t\t\t1.25\n"
        "R1\t张三\tws1\t2024-02-29 10:00:00\t0\t5\t甲公司 "
        "50%折扣\t100.50\t99\t2024-02-29\ta1\tb1\tx\t\t\t1.25\n"
        "R2\t李四\tws2\t2024-03-01 08:00:00\t0\t1\t乙公司\t\t\t\ta1\tb1\tx\t钢板\t1\t1.25\n"
        "R2\t李四\tws2\t2024-03-01 08:00:00\t0\t2\t乙公司\t\t\t\ta1\tb1\tx\t角铁\t2\t1.25\n"
        "R3\t张三\tws1\t2024-02-28 09:00:00\t1\t1\t丙\t7.00\t1\t2024-02-28\ta1\tb1\tx\t螺丝\t1\t1.25\n"
        "R4\t张三\tws1\t2023-12-31 23:00:00\t0\t1\tAbc Ltd\t\t12\t2023-12-31\ta1\tb1\tx\t\t\t\n"
        "R5\t张三\tws1\t2024-03-31 23:59:59\t0\t1\t丁 50 元\t20.00\t100\t\ta1\tb1\tx\t铁钉\t1\t\n"
        "合计\t\t\t\t\t\t\t127.50\t\t\t\t\t\t\t11\t10.00\n";
    EXPECT_EQ(tsv, expected);
}

TEST_F(PrintQueryTest, NothingMatchedGivesNoRowsAndNoSums) {
    PrintQueryFilterStruct filter;
    filter.conditions = {cond("收款人", PrintConditionOp::Equal, "无此人")};
    const PrintQueryResultStruct r = Run(filter);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.rows.isEmpty());
    // Sums exist even with no rows, and every one of them is null or invalid.
    ASSERT_TRUE(r.hasSums);
    for (const QVariant& v : r.sums)
        EXPECT_FALSE(v.isValid() && !v.isNull());
}

TEST_F(PrintQueryTest, BadInputIsRefusedAndNoWorkTableSurvives) {
    using Op = PrintConditionOp;
    // Refused: a non-number bound for an amount, a part the note lacks, Contains on an amount part
    // and 30 February.
    for (const PrintConditionStruct& c :
         {cond("金额", Op::From, "abc"), cond("无此部件", Op::Equal, "1"), cond("金额", Op::Contains, "1"),
          cond("日期", Op::To, "2024-02-30")}) {
        PrintQueryFilterStruct filter;
        filter.conditions = {c};
        const PrintQueryResultStruct r = Run(filter);
        EXPECT_FALSE(r.ok) << c.partName.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    // A step failing in the middle of the run: nothing of the run is left, the records are untouched.
    CPrintQuery query(Db(), PrintStoreKind::Records);
    // Drops the records table on the same connection at the create step, so the run fails partway.
    query.SetStepHook([&](const QString& step) {
        if (step == "create")
            Db().Execute("DROP TABLE CN_NotePrintList");
    });
    const PrintQueryResultStruct r = query.Run(kNote, noteParts(), {}, "ws1");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.rows.isEmpty());
    // The drop was undone with the failed run: the table is back with all 57 rows, one per stored
    // part (18 for R1, 13 for R2, 10 for R3, 7 for R4, 9 for R5).
    EXPECT_TRUE(Db().TableExists("CN_NotePrintList"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintList"), 57);
    // Counts temporary tables: sqlite_temp_master on SQLite, the pg_temp schemas on PostgreSQL.
    const QString temp = Db().Engine() == DbEngine::Sqlite
                             ? "SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"
                             : "SELECT COUNT(*) FROM pg_tables WHERE schemaname LIKE 'pg_temp%'";
    EXPECT_EQ(Count(temp), 0);
    // A second run on the same connection works and also leaves no temporary table.
    EXPECT_TRUE(Run({}).ok) << "the connection works on";
    EXPECT_EQ(Count(temp), 0);
}

// Another connection prints while a query is between its steps.
TEST_F(PrintQueryTest, RunningQueryDoesNotBlockAPrint) {
    std::unique_ptr<CAdoConnection> other = m_db->Connect();
    other->Execute("PRAGMA busy_timeout = 200"); // fail fast instead of waiting on a held lock (SQLite only)
    int printed = 0;
    CPrintQuery query(Db(), PrintStoreKind::Records);
    query.SetStepHook([&](const QString& step) {
        if (step == "sub1") {
            PrintRecordStruct r = Record(kNote, "2024-05-01 00:00:00");
            r.parts = {Part("收款人", "并发")};
            // Stored through the other connection while the query sits between its steps; printed
            // > 0 shows that the insert was not blocked.
            printed = CBaseOrderQuery(PrintStoreKind::Records, other.get()).AddRecord(r);
        }
    });
    const PrintQueryResultStruct r = query.Run(kNote, noteParts(), {}, "ws1");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_GT(printed, 0);
    // Nine is the row count of R1 to R5 without the May record: 5+2+1+1.
    EXPECT_EQ(r.rows.size(), 9) << "the query reads the records as they were when it began";
}

// Several notes in one list: columns by part name (typed only where the notes agree) or by a union scheme.
TEST_F(PrintQueryTest, UnionOfNotes) {
    const QString other = "{99999999-2222-3333-4444-555555555555}";
    CBaseOrderQuery store = Store();
    PrintRecordStruct r = Record(other, "2024-03-05 09:00:00", "ws3", 3, "王五");
    r.noteName = "进账单";
    // This note's 金额 has type 0 while kNote's has type 4, so the shared 金额 column falls back to
    // type 0; 合计金额 is type 4.
    r.parts = {Part("付款单位", "戊公司"), Part("收款人", "己公司"), Part("金额", "75", 0),
               Part("合计金额", "75", 4)};
    const int r6 = store.AddRecord(r);
    ASSERT_GT(r6, 0);
    const QStringList notes{kNote, other};

    PrintQueryFilterStruct filter;
    filter.conditions = {cond("收款人", PrintConditionOp::Contains, "公司")};
    // The notes are listed directly, with scheme 0 and no extra sum columns.
    PrintQueryResultStruct u =
        CPrintUnionQuery(Db(), PrintStoreKind::Records).Run(notes, 0, filter, {}, "ws1");
    ASSERT_TRUE(u.ok) << u.error.toStdString();
    const int payee = u.Column("收款人");
    const int amount = u.Column("金额");
    ASSERT_GE(payee, 0);
    ASSERT_GE(amount, 0);
    EXPECT_EQ(u.columns[amount].dataType, 0) << "the notes disagree on the type";
    EXPECT_GE(u.Column("付款单位"), 0);
    QStringList rows;
    for (const QVariantList& row : u.rows)
        rows << row[u.Column("NoteName")].toString() + ":" + row[payee].toString();
    // 己公司 comes from the other note; R4 and R5 lack 公司, and R3 is voided.
    EXPECT_EQ(rows, QStringList({"转账支票:甲公司 50%折扣", "转账支票:乙公司", "进账单:己公司"}));

    // A scheme maps each note's own part onto a shared column.
    ASSERT_TRUE(Db().Execute("INSERT INTO CN_NoteUnionScheme (ID, SchemeName) VALUES (7, '往来')"));
    // Each row maps a note's part to a shared column, with a type and an order: 收款人 and 付款单位
    // become 单位, and 金额 and 合计金额 become 金额.
    const QList<QVariantList> mapping = {{kNote, "收款人", "单位", 0, 1},
                                         {other, "付款单位", "单位", 0, 1},
                                         {kNote, "金额", "金额", 4, 2},
                                         {other, "合计金额", "金额", 4, 2}};
    for (const QVariantList& m : mapping)
        ASSERT_TRUE(
            Db().Execute("INSERT INTO CN_NoteUnionSchemeList (SchemeID, NoteID, PartName, ColName, DataType, "
                         "ColOrder) VALUES (7, ?, ?, ?, ?, ?)",
                         m));
    filter.conditions = {cond("金额", PrintConditionOp::From, "50")};
    filter.sortKey = "金额";
    // With scheme 7 and no note list, 金额 From 50 keeps R1 (100.5) and R6 (75), sorted ascending,
    // and 金额 is summed to 175.5.
    u = CPrintUnionQuery(Db(), PrintStoreKind::Records).Run({}, 7, filter, {"金额"}, "ws1");
    ASSERT_TRUE(u.ok) << u.error.toStdString();
    // The two scheme columns are added to nine others.
    ASSERT_EQ(u.columns.size(), 9 + 2);
    rows.clear();
    for (const QVariantList& row : u.rows)
        rows << row[u.Column("单位")].toString() + ":" +
                    PrintResultText::Value(row[u.Column("金额")], u.columns[u.Column("金额")]);
    EXPECT_EQ(rows, QStringList({"戊公司:75.00", "甲公司 50%折扣:100.50"}));
    ASSERT_TRUE(u.hasSums);
    EXPECT_DOUBLE_EQ(u.sums[u.Column("金额")].toDouble(), 175.5);
}

// Conversions of stored text, the same on both engines.
TEST_F(PrintQueryTest, ConversionsGiveNullForMalformedText) {
    const CSqlDialect& d = Db().Dialect();
    struct Case {
        const char* text;
        const char* asInt;
        const char* asDouble;
        const char* asDate;
    };
    // Integers allow surrounding spaces and one sign; 13 digits fit, but 19 give none even though
    // the double reads them. Doubles need digits around at most one point and no exponent; 30
    // digits still read, but 31 give NULL. Dates need yyyy-MM-dd with two-digit fields and an
    // optional HH:mm:ss that must be valid. So 2023-02-29, 2024-04-31, 24:00:00 and HH:mm alone
    // all give NULL.
    const Case cases[] = {
        {"", "", "", ""},
        {"abc", "", "", ""},
        {" 0099 ", "99", "99", ""},
        {"-12", "-12", "-12", ""},
        {"+7", "7", "7", ""},
        {"1234567890123", "1234567890123", "1234567890123", ""},
        {"1234567890123456789", "", "1.23456789012346e+18", ""},
        {"12.5", "", "12.5", ""},
        {".5", "", "0.5", ""},
        {"5.", "", "5", ""},
        {"1.2.3", "", "", ""},
        {"1e5", "", "", ""},
        {"--5", "", "", ""},
        {"2024-02-29", "", "", "2024-02-29 00:00:00"},
        {"2023-02-29", "", "", ""},
        {"2024-04-31", "", "", ""},
        {"2024-12-31 23:59:59", "", "", "2024-12-31 23:59:59"},
        {"2024-12-31 24:00:00", "", "", ""},
        {"2024-1-5", "", "", ""},
        {"+.5", "", "0.5", ""},
        {".", "", "", ""},
        {"-", "", "", ""},
        {"5-", "", "", ""},
        {"123456789012345678901234567890", "", "1.23456789012346e+29", ""},
        {"1234567890123456789012345678901", "", "", ""},
        {" 2024-03-01 ", "", "", "2024-03-01 00:00:00"},
        {"2024-03-01 10:00", "", "", ""},
    };
    for (const Case& c : cases) {
        // The value comes from a bound text, as it would from a column.
        auto one = [&](const QString& expr, int type) {
            QSqlQuery q(Db().Database());
            // The text is cast to VARCHAR in a subquery so the dialect expression works on a text
            // column. A failed statement returns "error", which matches no expected value.
            if (!Db().Exec(q, "SELECT " + expr + " FROM (SELECT CAST(? AS VARCHAR(100)) AS v) t",
                           {QString::fromUtf8(c.text)}) ||
                !q.next())
                return QString("error");
            const QVariant v = CPrintQuery::Normalize(q.value(0), type);
            PrintQueryColumnStruct col;
            col.dataType = type;
            // Numbers print with 15 significant digits, so 1234567890123456789 shows as
            // 1.23456789012346e+18; the other types go through PrintResultText.
            return type == 3 ? (v.isValid() ? QString::number(v.toDouble(), 'g', 15) : QString())
                             : PrintResultText::Value(v, col);
        };
        const QString value = "t.v";
        EXPECT_EQ(one(d.TextToBigInt(value), 1), c.asInt) << c.text;
        EXPECT_EQ(one(d.TextToDouble(value), 3), c.asDouble) << c.text;
        EXPECT_EQ(one(d.TextToDateTime(value), 2), c.asDate) << c.text;
    }
}

// Dates come back from SQLite as text and are read field by field; what the general parser refused stays
// refused.
TEST(PrintQueryStamp, ReadsDateAndTimeFieldByField) {
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"2024-02-29 13:05:09", "2024-02-29 13:05:09"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2024-02-29 25:00:00", "2024-02-29 00:00:00"},
        {"2024-02-29 12:60:00", "2024-02-29 00:00:00"},
        {"2024-02-29 13:05:09.250", "2024-02-29 13:05:09"},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"2024-1-05", ""},
        {"-024-01-05", ""},
        {"2024/01/05", ""},
        {"20240105", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // An hour of 25 or a minute of 60 drops the time and keeps midnight of the date, and
        // milliseconds are cut off; a bad date gives an invalid value.
        const QDateTime t = CPrintQuery::ParseStamp(QString::fromUtf8(c.text));
        EXPECT_EQ(t.isValid() ? t.toString("yyyy-MM-dd HH:mm:ss") : QString(), QString::fromUtf8(c.read))
            << c.text;
        if (t.isValid()) {
            // Parsed stamps are in local time.
            EXPECT_EQ(t.timeSpec(), Qt::LocalTime) << c.text;
        }
    }
}
} // namespace
