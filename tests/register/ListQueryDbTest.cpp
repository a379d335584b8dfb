/*
 * Checks how CNoteManageQuery::Build turns a filter and a column list into SQL with bound
 * parameters, by running the statement on the test database and comparing the note numbers it
 * returns. One test seeds payees, dates, amounts and states and walks a table of filters; the
 * other covers sort order, the total query and inputs Build refuses. Each test sets m_acct before
 * calling Numbers.
 */
#include "RegisterFixture.h"

#include "db/AdoRecordSet.h"
#include "register/NoteManageQuery.h"

#include <functional>

namespace {

class ListQueryTest : public RegisterFixture {
protected:
    // Builds the row query for m_acct and reads NoteNumber from each row in order, so any columns
    // passed should include it. A failed build or open is reported, and the list returned is then
    // just shorter or empty.
    QStringList Numbers(const NoteManageFilterStruct& filter,
                        const QList<NoteManageColumnStruct>& columns = {}) {
        QString sql, error;
        QVariantList params;
        const QList<NoteManageColumnStruct> cols =
            columns.isEmpty() ? QList<NoteManageColumnStruct>{{"NoteNumber"}, {"Payee"}, {"Money"}} : columns;
        // false asks for the rows; OrderTotalsAndRefusals passes true to get the total instead.
        EXPECT_TRUE(CNoteManageQuery::Build(m_acct, cols, filter, false, sql, params, error))
            << error.toStdString();
        QStringList out;
        CAdoRecordSet rs(&Conn());
        EXPECT_TRUE(rs.Open(sql, params)) << Conn().ErrorText().toStdString();
        for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
            QString n;
            rs.GetValue("NoteNumber", n);
            out << n;
        }
        return out;
    }
    int m_acct = 0;
};

TEST_F(ListQueryTest, FilterValuesAreDataOnBothEngines) {
    m_acct = Acct("工行", 6);
    const char* set = "UPDATE CN_NoteManageList SET Payee=?,UseDate=?,Money=?,StateID=? WHERE NoteNumber=?";
    // Entries 0001 to 0005 each get a payee with a quote, percent, underscore or letter case to
    // test; 0006 keeps its blank values.
    ASSERT_TRUE(Conn().Execute(set, {"O'Brien", "2026-03-02 09:00:00", 10.0, 2, "0001"}));
    ASSERT_TRUE(Conn().Execute(set, {"打九折100%", "2026-03-02 23:59:59", 20.0, 2, "0002"}));
    ASSERT_TRUE(Conn().Execute(set, {"a_b", "2026-03-03 00:00:00", 30.0, 3, "0003"}));
    ASSERT_TRUE(Conn().Execute(set, {"axb", "2026-03-01 23:59:59", 40.0, 3, "0004"}));
    ASSERT_TRUE(Conn().Execute(set, {"AXB", QVariant(), 50.0, 4, "0005"}));
    using F = NoteManageFilterStruct;
    const auto text = [](F::TextOp op, const QString& from, const QString& to = {}) {
        F f;
        f.texts << F::Text{"Payee", op, from, to};
        return f;
    };
    const auto dates = [](const QDate& from, const QDate& to) {
        F f;
        f.dates << F::Dates{"UseDate", from, to};
        return f;
    };
    const auto other = [](std::function<void(F&)> set) {
        F f;
        set(f);
        return f;
    };
    // Traced: Contains "%" and Contains "_" each find one entry, so neither acts as a wildcard.
    // The one-day range keeps 09:00:00 and 23:59:59 on 2026-03-02 but not the seconds either side.
    // An open end keeps only 0003 because 0005 has no date. Amounts 20 to 40 keep both ends.
    // Between with only "a" keeps 0002 to 0004 and leaves out O'Brien, AXB and the blank 0006.
    struct Case {
        F filter;
        QStringList expected;
    } cases[] = {
        {text(F::Contains, "'"), {"0001"}},
        {text(F::Equal, "O'Brien"), {"0001"}},
        {text(F::Contains, "%"), {"0002"}},
        {text(F::Contains, "_"), {"0003"}},
        {text(F::Contains, "xb"), {"0004", "0005"}}, // letter case ignored on both
        {text(F::Between, "a"), {"0002", "0003", "0004"}},
        {dates(QDate(2026, 3, 2), QDate(2026, 3, 2)), {"0001", "0002"}},
        {dates(QDate(2026, 3, 3), QDate()), {"0003"}},
        {other([](F& f) {
             f.amounts << F::Amount{"Money", 20.0, 40.0};
         }),
         {"0002", "0003", "0004"}},
        {other([](F& f) { f.states = {4}; }), {"0005"}},
        {other([](F& f) {
             // 0006 is the one entry not updated above, so it alone is uncanceled in state 0 or 1.
             f.flags << F::Flag{"IsCancel", 0};
             f.states = {0, 1};
         }),
         {"0006"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(c.filter), c.expected);
}

TEST_F(ListQueryTest, OrderTotalsAndRefusals) {
    m_acct = Acct("工行", 3);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET Money=1.5, UseDate='2026-01-01 00:00:00' WHERE "
                               "NoteNumber='0002'"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET Money=2.25 WHERE NoteNumber='0003'"));
    // Money 2.25, 1.5, then 0001, whose Money was never set: these settings sort from highest to
    // lowest.
    EXPECT_EQ(Numbers({}, {{"NoteNumber"}, {"Money", 2, 0}}), (QStringList{"0003", "0002", "0001"}));
    // A missing date sorts first ascending on both engines.
    EXPECT_EQ(Numbers({}, {{"NoteNumber"}, {"UseDate", 1, 0}}), (QStringList{"0001", "0003", "0002"}));

    QString sql, error;
    QVariantList params;
    // With the total flag the statement yields one number, 1.5 + 2.25 = 3.75, so the entry without
    // a set Money adds nothing.
    ASSERT_TRUE(CNoteManageQuery::Build(m_acct, {{"NoteNumber"}, {"Money"}}, {}, true, sql, params, error));
    EXPECT_DOUBLE_EQ(Conn().QueryDouble(sql, params), 3.75);

    NoteManageFilterStruct none;
    none.states.clear();
    // The message is the same one the filter dialog shows for an empty state selection.
    EXPECT_FALSE(CNoteManageQuery::Build(m_acct, {{"NoteNumber"}}, none, false, sql, params, error));
    EXPECT_EQ(error, "请至少选择一个票据状态。");
    // A column key that is not a plain column name is refused, and so is a text filter whose
    // column is an expression.
    EXPECT_FALSE(
        CNoteManageQuery::Build(m_acct, {{"NoteNumber; DROP TABLE x"}}, {}, false, sql, params, error));
    NoteManageFilterStruct bad;
    bad.texts << NoteManageFilterStruct::Text{"1=1 OR Payee", NoteManageFilterStruct::Equal, "x", ""};
    EXPECT_FALSE(CNoteManageQuery::Build(m_acct, {{"NoteNumber"}}, bad, false, sql, params, error));
}

} // namespace
