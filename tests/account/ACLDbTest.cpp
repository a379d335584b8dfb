/*
 * Tests rights checks and rights storage against a fresh account set: HasRight over
 * specific-resource and all-resource rows of CN_ACL, NoteLimit, saving and deleting a user's
 * rights, inserting a function into the catalogue, and the upgrade that adds newer functions.
 * SetUp adds a user, makes it the current one and looks up the NOTE module with its NOTEOPEN and
 * NOTELIMIT function IDs. Row inserts one CN_ACL row for that user or another, and Clear empties
 * the table, so each check starts from the rows it writes itself.
 */
#include "support/AccountSetFixture.h"

#include "account/ACLInfo.h"
#include "account/ModuleInfo.h"
#include "account/UserInfo.h"
#include "app/DbUpgrade.h"

namespace {

// Rights of one user in a fresh account set opened as the current one.
class ACLDbTest : public AccountSetFixture {
protected:
    void SetUp() override {
        AccountSetFixture::SetUp();
        // Nothing more is set up once the base fixture failed or skipped the test.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_user = CUserInfo().AddUser("cashier", "pw");
        ASSERT_GT(m_user, 0);
        // HasRight and NoteLimit read the current user from the application state; user 0 is later
        // used as the administrator.
        CAppState::Instance().currentUserID = m_user;
        CModuleInfo modules;
        m_note = modules.ModuleID("NOTE");
        m_open = modules.FunctionID(m_note, "NOTEOPEN");
        m_limit = modules.FunctionID(m_note, "NOTELIMIT");
        ASSERT_GT(m_open, 0);
        ASSERT_GT(m_limit, 0);
    }
    // Resource "-1" is the all-resources row, and ctrl is a double so fractions and values beyond
    // int can be stored.
    void Row(int function, const QVariant& resource, double ctrl, int user = 0) {
        ASSERT_TRUE(AccountConnection().Execute(
            "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResTypeID,KernelResID,AccCtrl,Type) "
            "VALUES (?,?,?,0,?,?,0)",
            {user ? user : m_user, m_note, function, resource, ctrl}));
    }
    void Clear() { ASSERT_TRUE(AccountConnection().Execute("DELETE FROM CN_ACL")); }

    int m_user = 0;
    int m_note = 0;
    int m_open = 0;
    int m_limit = 0;
};

struct RightCase {
    const char* name;
    double specific; // NAN: no row
    double all;      // NAN: no row
    bool granted;
};

TEST_F(ACLDbTest, HasRightOverSpecificAndAllResourceRows) {
    // As these cases expect, a right needs at least one row and every row present must allow;
    // AccCtrl truncates toward zero, so 0.9 denies while -1 and 5e9 allow.
    const RightCase cases[] = {
        {"no rows", NAN, NAN, false},
        {"S denies", 0, NAN, false},
        {"S 0.9 truncates to 0", 0.9, NAN, false},
        {"S allows alone", 1, NAN, true},
        {"S allows, G allows", 1, 1, true},
        {"S allows, G denies", 1, 0, false},
        {"S denies, G allows", 0, 1, false},
        {"G allows alone", NAN, 1, true},
        {"G denies alone", NAN, 0, false},
        {"G negative allows", NAN, -1, true},
        {"limit beyond int", 5e9, NAN, true},
    };
    for (const RightCase& c : cases) {
        // Each case starts from an empty table so no earlier row decides it.
        Clear();
        if (!std::isnan(c.specific))
            Row(m_open, "{NOTE-A}", c.specific);
        if (!std::isnan(c.all))
            Row(m_open, "-1", c.all);
        EXPECT_EQ(HasRight("NOTE", "NOTEOPEN", "{NOTE-A}"), c.granted) << c.name;
    }
    // Another user's rows never count.
    Clear();
    Row(m_open, "-1", 1, m_user + 100);
    EXPECT_FALSE(HasRight("NOTE", "NOTEOPEN", "{NOTE-A}"));
    // Unknown keys are denied; the administrator passes without any row.
    Row(m_open, "-1", 1);
    EXPECT_FALSE(HasRight("NOTE", "NOSUCH", "{NOTE-A}"));
    EXPECT_FALSE(HasRight("NOSUCH", "NOTEOPEN", "{NOTE-A}"));
    Clear();
    // With user 0 every right passes, even one in the SETUP module that has no row at all.
    CAppState::Instance().currentUserID = 0;
    EXPECT_TRUE(HasRight("NOTE", "NOTEOPEN", "{NOTE-A}"));
    EXPECT_TRUE(HasRight("SETUP", "SETUPUSERINFO"));
}

TEST_F(ACLDbTest, HasRightWithoutResourceReadsTheEmptyOrNullRow) {
    EXPECT_FALSE(HasRight("NOTE", "NOTEOPEN"));
    // An empty QVariant binds NULL as the resource.
    Row(m_open, QVariant(), 1);
    EXPECT_TRUE(HasRight("NOTE", "NOTEOPEN"));
    Clear();
    Row(m_open, "", 1);
    EXPECT_TRUE(HasRight("NOTE", "NOTEOPEN"));
    Clear();
    Row(m_open, "", 0);
    Row(m_open, "-1", 1); // the all-resources row does not decide a function without resources
    EXPECT_FALSE(HasRight("NOTE", "NOTEOPEN"));
}

TEST_F(ACLDbTest, NoteLimitTakesTheSmallerLimitAndMinusOneForNone) {
    CACLInfo acl;
    // With no row there is no limit, -1. With 5000 for all resources and 8000 for {N}, the smaller
    // 5000 applies, and the all-resources row also covers {OTHER}.
    EXPECT_EQ(acl.NoteLimit("{N}"), -1);
    Row(m_limit, "-1", 5000);
    Row(m_limit, "{N}", 8000);
    EXPECT_EQ(acl.NoteLimit("{N}"), 5000);
    EXPECT_EQ(acl.NoteLimit("{OTHER}"), 5000);
    Clear();
    // -1 on the all-resources row means unlimited, so the 300 of the specific row decides.
    Row(m_limit, "-1", -1);
    Row(m_limit, "{N}", 300);
    EXPECT_EQ(acl.NoteLimit("{N}"), 300);
    Clear();
    Row(m_limit, "-1", -1);
    EXPECT_EQ(acl.NoteLimit("{N}"), -1);
    // For user 0 the limit is -1 even though a row of 10 exists.
    CAppState::Instance().currentUserID = 0;
    Row(m_limit, "{N}", 10);
    EXPECT_EQ(acl.NoteLimit("{N}"), -1);
}

TEST_F(ACLDbTest, SaveLoadDeleteRightsAndUsersAboveLimit) {
    CACLInfo acl;
    const int other = CUserInfo().AddUser("other", "pw");
    const int third = CUserInfo().AddUser("third", "pw");
    ACLStruct a;
    a.subModuleId = m_limit;
    a.resource = "{N}";
    a.accCtrl = 8000;
    ACLStruct b = a;
    b.resource = "-1";
    b.accCtrl = 5000;
    ASSERT_TRUE(acl.SaveRights(m_user, m_note, {a, b}));
    ASSERT_TRUE(acl.SaveRights(m_user, m_note, {a, b})); // saving replaces, never doubles
    // The "-1" row comes back first, and the {N} row with 8000 second.
    const QList<ACLStruct> loaded = acl.LoadRights(m_user, m_note, 0);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].resource, "-1");
    EXPECT_EQ(loaded[1].accCtrl, 8000);
    Row(m_limit, "-1", -1, other);
    Row(m_limit, "{N}", 100, third);

    // For a limit of 6000 on {N}, the expected list is m_user with its 8000, then other as
    // unlimited, while third with 100 is left out; passing m_user as the last argument leaves that
    // user out.
    const QList<UserLimitStruct> above = acl.UsersAboveLimit(m_note, m_limit, "{N}", 6000, 0);
    ASSERT_EQ(above.size(), 2);
    EXPECT_EQ(above[0].userId, m_user);
    EXPECT_EQ(above[0].limit, 8000);
    EXPECT_EQ(above[1].userId, other); // the unlimited ones follow
    EXPECT_EQ(acl.UsersAboveLimit(m_note, m_limit, "{N}", 6000, m_user).size(), 1);

    ASSERT_TRUE(acl.DeleteUserRights(m_user));
    EXPECT_TRUE(acl.LoadRights(m_user, m_note, 0).isEmpty());
    // Only the two rows of other and third remain.
    EXPECT_EQ(AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL"), 2);
}

TEST_F(ACLDbTest, InsertFunctionAfterShiftsTheCatalogueAndTheUsersRows) {
    CModuleInfo modules;
    const int acct = modules.ModuleID("ACCT");
    const int edit = modules.FunctionID(acct, "ACCTBOOKEDIT");
    const int browse = modules.FunctionID(acct, "ACCTBOOKBROWSE");
    // The key already exists, so 0 comes back; an unknown sibling gives -1. Otherwise the new
    // function takes the ID after its sibling and later ones move up by one.
    EXPECT_EQ(modules.InsertFunctionAfter("ACCT", "ACCTBOOKEDIT", "ACCTBOOKDEL", "日记账删除", 1), 0);
    EXPECT_EQ(modules.InsertFunctionAfter("ACCT", "NOSUCH", "NEWKEY", "新", 1), -1);

    const int added = modules.InsertFunctionAfter("ACCT", "ACCTBOOKEDIT", "ACCTNEW", "新功能", 1);
    ASSERT_EQ(added, edit + 1);
    EXPECT_EQ(modules.FunctionID(acct, "ACCTBOOKBROWSE"), browse + 1);
    EXPECT_EQ(modules.FunctionID(acct, "ACCTBOOKEDIT"), edit);

    // A row for the browse function at its old ID, which ShiftUserRights should move up by one.
    ASSERT_TRUE(AccountConnection().Execute(
        "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) VALUES (?,?,?,'-1',1,0)",
        {m_user, acct, browse}));
    ASSERT_TRUE(CModuleInfo::ShiftUserRights(AccountConnection(), acct, added));
    EXPECT_EQ(AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL WHERE SubModuleID=? AND ModuleID=?",
                                            {browse + 1, acct}),
              1);
    CAppState::Instance().currentUserID = m_user;
    // After the shift the user is expected to hold both the new function and the moved one.
    EXPECT_TRUE(HasRight("ACCT", "ACCTNEW", "{ACCOUNT}"));
    EXPECT_TRUE(HasRight("ACCT", "ACCTBOOKBROWSE", "{ACCOUNT}"));
}

} // namespace

namespace {

// A system database of an older release lacks the newer functions: the upgrade puts each after its sibling,
// and an older account set's users get them allowed with their later rows shifted.
TEST_F(ACLDbTest, UpgradeInsertsTheNewerFunctionsAfterTheirSiblings) {
    // Rewinds the system catalogue to an older release by deleting ACCTBOOKDEL and closing the
    // gap, then marks both databases as version 6.2.0 and gives the user a browse row at its old
    // ID.
    CAdoConnection& system = SystemConnection();
    CModuleInfo modules;
    const int acct = modules.ModuleID("ACCT");
    const int del = modules.FunctionID(acct, "ACCTBOOKDEL");
    const int browse = modules.FunctionID(acct, "ACCTBOOKBROWSE");
    ASSERT_TRUE(system.ExecuteBatch(QList<SqlStatement>{
        SqlStatement("DELETE FROM CN_SubModuleCatalog WHERE ModuleID=? AND SubModuleKey='ACCTBOOKDEL'",
                     {acct}),
        SqlStatement(
            "UPDATE CN_SubModuleCatalog SET SubModuleID=SubModuleID-1 WHERE ModuleID=? AND SubModuleID>?",
            {acct, del}),
        SqlStatement("UPDATE CN_Version SET VersionID='6.2.0' WHERE ModuleName='Pavlin_Cash'"),
    }));
    ASSERT_TRUE(AccountConnection().Execute(
        "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) VALUES (?,?,?,'-1',1,0)",
        {m_user, acct, browse - 1}));
    ASSERT_TRUE(AccountConnection().Execute("UPDATE CN_Version SET Version='6.2.0'"));

    QString message;
    // The system upgrade is expected to put ACCTBOOKDEL back at its former ID, move browse back
    // after it, and add NOTEPARTACL exactly once.
    ASSERT_TRUE(CDbUpgrade::UpgradeSystem(system, message)) << message.toStdString();
    EXPECT_EQ(modules.FunctionID(acct, "ACCTBOOKDEL"), del);
    EXPECT_EQ(modules.FunctionID(acct, "ACCTBOOKBROWSE"), browse);
    EXPECT_EQ(
        system.QueryString("SELECT SubModuleName FROM CN_SubModuleCatalog WHERE SubModuleKey='ACCTBOOKDEL'"),
        "日记账删除");
    EXPECT_EQ(system.QueryLong("SELECT COUNT(*) FROM CN_SubModuleCatalog WHERE SubModuleKey='NOTEPARTACL'"),
              1);

    // The account upgrade moves the user's browse row up and allows the inserted function, while
    // ACCTBOOKEDIT, for which the user has no row, stays denied.
    ASSERT_TRUE(CDbUpgrade::UpgradeAccount(AccountConnection(), message)) << message.toStdString();
    EXPECT_TRUE(HasRight("ACCT", "ACCTBOOKBROWSE", "{ACCOUNT}"));
    EXPECT_TRUE(HasRight("ACCT", "ACCTBOOKDEL", "{ACCOUNT}"));
    EXPECT_FALSE(HasRight("ACCT", "ACCTBOOKEDIT", "{ACCOUNT}"));
    // A function without resources is granted in the row its checks read.
    EXPECT_TRUE(HasRight("ACCT", "REACCTCLOSEOFF"));
}

} // namespace
