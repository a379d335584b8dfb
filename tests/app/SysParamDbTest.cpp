#include "account/UserInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "support/AccountSetFixture.h"

#include <gtest/gtest.h>

namespace {

class SysParamTest : public AccountSetFixture {};

// A system database that lost its "AdminPW" row: the change must still take, not report success and keep the
// empty password working.
TEST_F(SysParamTest, AdministratorPasswordChangeTakesWithoutItsRow) {
    ASSERT_TRUE(SystemConnection().Execute("DELETE FROM CN_SysParam WHERE ParaName='AdminPW'"));
    CUserInfo users(&SystemConnection(), &SystemConnection());
    ASSERT_EQ(users.ChangePassword(0, "", "新密码"), 0);
    EXPECT_EQ(users.CheckPassword(0, "新密码"), 0);
    EXPECT_EQ(users.CheckPassword(0, ""), 2);
}

} // namespace
