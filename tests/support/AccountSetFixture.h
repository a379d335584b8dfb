#pragma once

#include "support/SystemFixture.h"

// A workstation as it stands after the administrator logged in, with the account and note subsystems: one
// account set ("测试账套", year 2010) whose database is the open AccountConnection() and the current account
// set, user 0 current.
class AccountSetFixture : public SystemFixture {
protected:
    void SetUp() override;
    void InstallSubsystems() override;

    int m_accountId = 0;
};
