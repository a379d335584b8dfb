/*
 * Database tests for user accounts run on an account-set fixture whose prompt records every
 * message shown. The first test makes password hashing fail and checks that adding, updating and
 * changing passwords all fail and write nothing, and that the old password still works. The second
 * checks who may open user management and add, rename or delete users, and that every refusal or
 * failure reaches the prompt. Grant gives a user one function by inserting a CN_ACL row. TearDown
 * resets the hasher, so a FailHashing call lasts only for the test that made it.
 */
#include "account/ACLInfo.h"
#include "account/ModuleInfo.h"
#include "account/UserInfo.h"
#include "account/UserManageFlow.h"
#include "app/AppState.h"
#include "app/PasswordHash.h"
#include "db/AdoConnection.h"
#include "support/AccountSetFixture.h"

#include <gtest/gtest.h>

namespace {

class UserSafetyDbTest : public AccountSetFixture {
protected:
    // The hasher is reset before the fixture's own teardown, so a failing hasher never outlives
    // the test that installed it.
    void TearDown() override {
        PasswordHash::SetHasher({});
        AccountSetFixture::TearDown();
    }
    static void FailHashing() {
        // The replacement returns false for every input and never fills the output string, so
        // every hash attempt fails.
        PasswordHash::SetHasher([](const QByteArray&, QString&) { return false; });
    }
    // This counts every row of the account database's user table, so a failed add can be shown to
    // insert nothing.
    int Users() { return AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_UserInfo"); }
    void Grant(int user, const QString& moduleKey, const QString& functionKey) {
        CModuleInfo modules;
        // The module ID is looked up by key first, because FunctionID needs it to resolve the
        // function key inside that module.
        const int module = modules.ModuleID(moduleKey);
        ASSERT_TRUE(AccountConnection().Execute(
            "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) VALUES "
            "(?,?,?,NULL,1,0)",
            {user, module, modules.FunctionID(module, functionKey)}));
    }
};

// A password whose hash cannot be computed is never saved as no password: the operation fails, says so, and
// the old password still works.
TEST_F(UserSafetyDbTest, FailedHashWritesNothing) {
    CUserInfo users;
    // The user is made while hashing still works, so "old" is a known working password for the
    // later checks.
    const int user = users.AddUser("出纳", "old");
    ASSERT_GT(user, 0);
    FailHashing();
    const int before = Users();
    // AddUser reports failure as 0, and the unchanged count on the next line shows no row was
    // written.
    EXPECT_EQ(users.AddUser("新人", "pw"), 0);
    EXPECT_EQ(Users(), before);
    const QString password = "new";
    EXPECT_FALSE(users.UpdateUser(user, "出纳", &password, 0));
    EXPECT_EQ(users.ChangePassword(user, "old", "new"), -1);
    // User 0 on the system connection is the administrator; that password change must fail in the
    // same way.
    EXPECT_EQ(CUserInfo(&SystemConnection(), &SystemConnection()).ChangePassword(0, "", "new"), -1);
    // CheckPassword returns 0 for a match and 2 for a wrong password, so the failed changes left
    // "old" in place and stored no empty password.
    EXPECT_EQ(users.CheckPassword(user, "old"), 0);
    EXPECT_EQ(users.CheckPassword(user, ""), 2);
    EXPECT_EQ(CUserInfo(&SystemConnection(), &SystemConnection()).CheckPassword(0, "new"), 2);

    // Through the dialogs' flow every failure is shown.
    CUserManageFlow flow;
    // A default UserStruct makes Save add a new user, and 0 means it failed.
    EXPECT_EQ(flow.Save(UserStruct(), "新人", "pw", "pw"), 0);
    EXPECT_FALSE(flow.ChangePassword(user, "old", "new", "new"));
    // Exactly two messages are expected: one for the add and one for the password change. Shown()
    // prints them if the count differs.
    EXPECT_EQ(m_prompt.Messages().size(), 2) << Shown();
    EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("添加用户失败。"));
    EXPECT_TRUE(m_prompt.Messages().value(1).startsWith("密码修改失败。"));
}

// User management: who may open it (SETUPUSERINFO), who may do what, and failures that are shown.
TEST_F(UserSafetyDbTest, UserManagementRulesAndFailures) {
    CUserManageFlow flow;
    // Both users are saved by the same flow before currentUserID is changed below.
    const int clerk = flow.Save(UserStruct(), "职员", "p", "p");
    const int keeper = flow.Save(UserStruct(), "主管", "p", "p");
    ASSERT_GT(clerk, 0);
    ASSERT_GT(keeper, 0);
    // Only the keeper gets SETUPUSERINFO, which decides MayOpen and what each user may do.
    Grant(keeper, "SETUP", "SETUPUSERINFO");

    // The prompt is cleared next so that only the clerk's four refusals are compared below.
    CAppState::Instance().currentUserID = clerk;
    m_prompt.Clear();
    EXPECT_FALSE(flow.MayOpen());
    EXPECT_EQ(flow.Save(UserStruct(), "又一个", "p", "p"), 0);
    EXPECT_FALSE(flow.Delete(keeper));
    UserStruct other;
    CUserInfo().GetUser(keeper, other);
    EXPECT_EQ(flow.Save(other, "改名", "", ""), 0);
    // The refusals must appear in this exact order: opening, adding, deleting, then renaming
    // another user.
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"您没有用户管理的权限。", "您不是管理员用户，无法添加新用户",
                           "您不是管理员用户，无法删除用户", "您不是管理员用户，无法修改其他用户"}));
    CAppState::Instance().currentUserID = keeper;
    EXPECT_TRUE(flow.MayOpen());
    // Empty password fields keep the stored password, so the keeper can rename himself and "p"
    // still checks as 0.
    EXPECT_EQ(flow.Save(other, "主管甲", "", ""), keeper); // his own name; the password kept
    EXPECT_EQ(CUserInfo().CheckPassword(keeper, "p"), 0);

    // The administrator deletes: rights and user go together, and a failure is shown, not swallowed.
    CAppState::Instance().currentUserID = 0;
    m_prompt.Clear();
    // With CN_ACL renamed, removing the keeper's rights fails, so Delete must fail as a whole and
    // leave the user in place.
    ASSERT_TRUE(AccountConnection().Execute("ALTER TABLE CN_ACL RENAME TO CN_ACLAway"));
    // The queued Yes answers the delete confirmation, so the delete is actually attempted.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_FALSE(flow.Delete(keeper));
    // The table is restored before any expectation is checked, so a failed check cannot leave the
    // schema broken for the second delete.
    ASSERT_TRUE(AccountConnection().Execute("ALTER TABLE CN_ACLAway RENAME TO CN_ACL"));
    // The failure is the second message after Clear, so index 1 is checked.
    EXPECT_TRUE(m_prompt.Messages().value(1).startsWith("删除用户失败。")) << Shown();
    EXPECT_GT(CUserInfo().FindUser("主管甲"), 0);
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(flow.Delete(keeper));
    EXPECT_EQ(CUserInfo().FindUser("主管甲"), 0);
    // A successful delete removes the user's CN_ACL rows along with the user.
    EXPECT_EQ(AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL WHERE UserID=?", {keeper}), 0);

    // Editing a user someone else deleted meanwhile fails visibly.
    m_prompt.Clear();
    UserStruct gone;
    // The struct is read before the user is deleted behind the flow's back, so Save gets a user
    // that no longer exists.
    CUserInfo().GetUser(clerk, gone);
    ASSERT_TRUE(CUserInfo().DeleteUser(clerk));
    EXPECT_EQ(flow.Save(gone, "职员", "", ""), 0);
    EXPECT_TRUE(m_prompt.Messages().value(0).startsWith("修改用户失败。")) << Shown();
    // A password change for the deleted user also fails.
    EXPECT_FALSE(flow.ChangePassword(clerk, "p", "q", "q"));
}

} // namespace
