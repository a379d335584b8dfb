/*
 * Tests the register's storage layer directly on the fixture connection. Link rows are queried by
 * example and by which link kinds are present. The register scheme and the journal scheme map part
 * names to keys separately for each note. The tests also cover key lists and labels, seed rows and
 * per-account number uniqueness, adding the Remark column to an older list, resetting one
 * template's settings, and the year-end carry-forward step. LinkSchemeTest adds nothing to
 * RegisterFixture.
 */
#include "RegisterFixture.h"

#include "account/YearClose.h"
#include "db/AdoRecordSet.h"
#include "note/NoteImportFlow.h"
#include "register/NoteAcctAssistant.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageAssistant.h"
#include "register/NoteManageInfo.h"

namespace {

class LinkSchemeTest : public RegisterFixture {};

TEST_F(LinkSchemeTest, LinkRowsAreQueriedByExampleAndByPresentKinds) {
    CNoteLinkage links(&Conn());
    // Four rows with different fields set. The last has no manageId, which lets the Manage kind be
    // told apart from the other kinds.
    const StuLinkInfo rows[] = {{0, 7, 11, 0, 0}, {0, 7, 12, 30, 0}, {0, 8, 13, 31, 40}, {0, 0, 14, 0, 41}};
    QList<int> ids;
    for (StuLinkInfo r : rows) {
        const int id = links.Insert(r);
        ASSERT_GT(id, 0) << Conn().ErrorText().toStdString();
        ids << id;
    }
    const auto idsOf = [](const QList<StuLinkInfo>& list) {
        QList<int> out;
        for (const StuLinkInfo& l : list)
            out << l.id;
        return out;
    };
    // A zero field in the example matches anything, and kinds 0 adds no presence filter. A kind
    // mask keeps a row only when every kind in it has a nonzero value.
    struct Case {
        StuLinkInfo example;
        int kinds;
        QList<int> expected;
    } cases[] = {
        {{0, 7, 0, 0, 0}, 0, {ids[0], ids[1]}},
        {{0, 7, 12, 0, 0}, 0, {ids[1]}},
        {{0, 0, 0, 0, 41}, 0, {ids[3]}},
        {{}, 0, ids},
        {{}, CNoteLinkage::AcctBook, {ids[1], ids[2]}},
        {{0, 7, 0, 0, 0}, CNoteLinkage::AcctBook, {ids[1]}},
        {{}, CNoteLinkage::AcctBook | CNoteLinkage::PrintJob, {ids[2]}},
        {{}, CNoteLinkage::Manage, {ids[0], ids[1], ids[2]}},
        {{0, 99, 0, 0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(idsOf(links.QueryPresent(c.example, c.kinds, &ok)), c.expected)
            << c.example.manageId << "/" << c.kinds;
        EXPECT_TRUE(ok);
    }
    const QList<StuLinkInfo> one = links.Query({0, 8, 0, 0, 0});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], (StuLinkInfo{ids[2], 8, 13, 31, 40}));

    // Updated whole: a link may go back to 0.
    ASSERT_TRUE(links.Update({ids[2], 8, 13, 0, 40}));
    EXPECT_EQ(links.Query({0, 8, 0, 0, 0})[0], (StuLinkInfo{ids[2], 8, 13, 0, 40}));
    ASSERT_TRUE(links.Delete(ids[0]));
    EXPECT_EQ(idsOf(links.Query({0, 7, 0, 0, 0})), QList<int>{ids[1]});
}

TEST_F(LinkSchemeTest, SchemesOfTheTwoTypesAreKeptApart) {
    CNoteManageAssistant manage(&Conn());
    CNoteAcctAssistant acct(&Conn());
    const QString note = "{11111111-1111-1111-1111-111111111111}";
    const QString other = "{22222222-2222-2222-2222-222222222222}";
    // The Payee pair has an empty part name and is not stored, so List holds two pairs and
    // PartForKey returns an empty string.
    ASSERT_TRUE(manage.Save(note, {{"号码", "NoteNumber"}, {"金额大写", "Money"}, {"", "Payee"}}));
    ASSERT_TRUE(acct.Save(note, {{"金额大写", "Money"}, {"日期", "Date"}}));
    ASSERT_TRUE(manage.Save(other, {{"号码", "NoteNumber"}}));

    EXPECT_EQ(manage.List(note), (QList<NoteRelateStruct>{{"号码", "NoteNumber"}, {"金额大写", "Money"}}));
    EXPECT_EQ(manage.PartForKey(note, "Money"), "金额大写");
    EXPECT_EQ(manage.PartForKey(note, "Payee"), ""); // a key without a part
    EXPECT_EQ(acct.PartForKey(note, "Date"), "日期");
    EXPECT_EQ(manage.PartForKey(note, "Date"), "");

    // A renamed part follows in the register scheme only; the journal scheme is renamed by its own call.
    ASSERT_TRUE(manage.RenamePart(note, "金额大写", "金额"));
    EXPECT_EQ(manage.PartForKey(note, "Money"), "金额");
    EXPECT_EQ(acct.PartForKey(note, "Money"), "金额大写");
    ASSERT_TRUE(acct.DeletePart(note, "金额大写"));
    EXPECT_EQ(acct.List(note), (QList<NoteRelateStruct>{{"日期", "Date"}}));

    // Saving replaces the whole scheme of that note and type, and a quote in a part name is only data.
    ASSERT_TRUE(manage.Save(note, {{"收款'人", "Payee"}}));
    EXPECT_EQ(manage.List(note), (QList<NoteRelateStruct>{{"收款'人", "Payee"}}));
    EXPECT_TRUE(acct.HasScheme(note));
    EXPECT_EQ(manage.List(other).size(), 1);
    // An empty save removes the scheme entirely, so HasScheme turns false.
    ASSERT_TRUE(manage.Save(note, {}));
    EXPECT_FALSE(manage.HasScheme(note));
}

TEST_F(LinkSchemeTest, KeysKeepTheirOrder) {
    // The key lists have fixed sizes and order. The journal list has no NoteNumber key, so its
    // label is empty.
    ASSERT_EQ(CNoteManageAssistant::Keys().size(), 14);
    EXPECT_EQ(CNoteManageAssistant::Keys().first().key, "NoteNumber");
    EXPECT_EQ(CNoteManageAssistant::Keys().last().key, "Remark");
    EXPECT_EQ(CNoteManageAssistant::Label("PayeeBank"), "收款人开户行");
    ASSERT_EQ(CNoteAcctAssistant::Keys().size(), 17);
    EXPECT_EQ(CNoteAcctAssistant::Keys()[9].key, "Money");
    EXPECT_EQ(CNoteAcctAssistant::Label("Custom3"), "自定义3");
    EXPECT_EQ(CNoteAcctAssistant::Label("NoteNumber"), "");
}

TEST_F(LinkSchemeTest, RegisterTablesAndTheirSeedRows) {
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteManageState"), 6);
    // Checks the six seed states and the exact Color stored for ID 5.
    EXPECT_EQ(Conn().QueryLong("SELECT Color FROM CN_NoteManageState WHERE ID=5"), 16776960);
    // One number once per register account.
    const char* insert = "INSERT INTO CN_NoteManageList (ManageAcctID,NoteNumber) VALUES (?,?)";
    // The same number may appear in two accounts but only once within one account.
    ASSERT_TRUE(Conn().Execute(insert, {1, "0001"}));
    EXPECT_TRUE(Conn().Execute(insert, {2, "0001"}));
    EXPECT_FALSE(Conn().Execute(insert, {1, "0001"}));
}

TEST_F(LinkSchemeTest, UpgradeAddsTheRemarkColumnToAnOlderList) {
    ASSERT_TRUE(Conn().Execute("DROP TABLE CN_NoteManageList"));
    ASSERT_TRUE(Conn().Execute("CREATE TABLE CN_NoteManageList (ID INTEGER, ManageAcctID INTEGER, "
                               "NoteNumber VARCHAR(100))"));
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_NoteManageList (ID,ManageAcctID,NoteNumber) VALUES (1,1,'A1')"));
    QString message;
    // Upgrading a list without Remark adds the column. A second run also succeeds, and the new
    // column accepts a value.
    ASSERT_TRUE(UpgradeNoteManageList(Conn(), message)) << message.toStdString();
    EXPECT_TRUE(Conn().ColumnExists("CN_NoteManageList", "Remark"));
    EXPECT_TRUE(UpgradeNoteManageList(Conn(), message)); // a second run finds nothing to do
    EXPECT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET Remark=? WHERE ID=1", {"备注"}));
}

TEST_F(LinkSchemeTest, TemplateResetClearsOnlyThatTemplatesSchemes) {
    const QString note = "{N1}", other = "{N2}";
    // Each of the two notes gets one row in each of five tables. The union scheme is named after
    // its note, so the remaining row can be identified.
    for (const QString& n : {note, other}) {
        ASSERT_TRUE(
            Conn().Execute("INSERT INTO CN_NotePartProperty (NoteID,UserID,UseRegion,PartName) VALUES "
                           "(?,1,1,'金额')",
                           {n}));
        const int union_ =
            Conn().QueryLong("INSERT INTO CN_NoteUnionScheme (SchemeName) VALUES (?) RETURNING ID", {n});
        ASSERT_TRUE(
            Conn().Execute("INSERT INTO CN_NoteUnionSchemeList (SchemeID,NoteID) VALUES (?,?)", {union_, n}));
        const int stats = Conn().QueryLong(
            "INSERT INTO CN_NoteStatisticsScheme (SchemeName,NoteID) VALUES (?,?) RETURNING ID", {n, n});
        ASSERT_TRUE(Conn().Execute(
            "INSERT INTO CN_NoteStatisticsSchemeList (SchemeID,PartName) VALUES (?,'金额')", {stats}));
    }
    // Resetting one note leaves exactly one row per table, and the rows left belong to the other
    // note.
    ASSERT_TRUE(CNoteManageInfo(&Conn()).ResetNoteSettings(note));
    for (const char* table : {"CN_NotePartProperty", "CN_NoteUnionScheme", "CN_NoteUnionSchemeList",
                              "CN_NoteStatisticsScheme", "CN_NoteStatisticsSchemeList"})
        EXPECT_EQ(Conn().QueryLong(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1) << table;
    EXPECT_EQ(Conn().QueryString("SELECT SchemeName FROM CN_NoteUnionScheme"), other);
}

TEST_F(LinkSchemeTest, YearEndDeletesVerifiedEntriesOnlyWhenAskedAndDeadLinks) {
    CNoteManageInfo info(&Conn());
    ManageAcctInfoStruct a;
    a.manageAcctName = "工行";
    ASSERT_GT(info.AddAcct(a), 0);
    ASSERT_TRUE(info.InsertNumbers(a.id, {{"1", ""}, {"2", ""}}, QDateTime::currentDateTime()));
    const int verified = info.EntryID(a.id, "1"), kept = info.EntryID(a.id, "2");
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=4 WHERE ID=?", {verified}));
    CNoteLinkage links(&Conn());
    // Three links: one to the verified entry, one to the kept entry, and one to entry 999, which
    // does not exist.
    const int deadLater = links.Insert({0, verified, 0, 0, 0});
    const int alive = links.Insert({0, kept, 0, 0, 0});
    const int dead = links.Insert({0, 999, 0, 0, 0});
    const YearCloseContextStruct ctx{1, 2, &Conn(), nullptr};
    QString error;
    m_prompt.QueueAnswer(PromptAnswer::No);
    // The step asks whether to delete verified entries. With No, the verified entry stays, but the
    // link to the missing entry is removed anyway.
    ASSERT_TRUE(RegisterYearEndStep(ctx, error)) << error.toStdString();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"结转时删除已核销票据"});
    EXPECT_EQ(info.StateOf(verified), 4);
    auto ids = [&] {
        QList<int> out;
        for (const StuLinkInfo& l : links.Query({}))
            out << l.id;
        return out;
    };
    EXPECT_EQ(ids(), (QList<int>{deadLater, alive})); // the link to entry 999 is gone
    EXPECT_FALSE(ids().contains(dead));
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // With Yes, the verified entry is deleted along with its link, which leaves only the kept
    // entry's link.
    ASSERT_TRUE(RegisterYearEndStep(ctx, error));
    ManageNoteInfoStruct gone;
    EXPECT_FALSE(info.LoadEntry(verified, gone));
    EXPECT_TRUE(info.LoadEntry(kept, gone));
    EXPECT_EQ(ids(), QList<int>{alive});
    // The carry-forward step is registered once, and installing the subsystem again does not add a
    // second one.
    EXPECT_EQ(CYearClose::CarryForwardSteps().size(), 1); // installed once however often the install runs
    InstallRegisterSubsystem();
    EXPECT_EQ(CYearClose::CarryForwardSteps().size(), 1);
}

} // namespace
