/*
 * Extends SystemFixture into a logged-in state: it creates one account set and opens its database
 * on the shared AccountConnection. It then makes that set current with the administrator, loads it
 * and clears the messages setup left. InstallSubsystems adds the note subsystem.
 */
#include "support/AccountSetFixture.h"

#include "account/AccountInfo.h"
#include "account/AccountInstall.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "note/NoteInstall.h"

void AccountSetFixture::SetUp() {
    SystemFixture::SetUp();
    // Base-class assertions end only the base SetUp, so this fixture must check for them itself.
    if (HasFatalFailure() || IsSkipped())
        return;
    m_accountId = CreateAccountSet("测试账套");
    ASSERT_GT(m_accountId, 0) << Shown();
    CAppState& state = CAppState::Instance();
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_accountId, state.AccountConnection()))
        << state.AccountConnection().ErrorText().toStdString();
    state.currentAccountID = m_accountId;
    state.currentUserID = 0; // the administrator
    CAccountInfo::LoadCurrent();
    // Messages from setup would otherwise show up in the tests' own checks.
    m_prompt.Clear();
}

void AccountSetFixture::InstallSubsystems() {
    // The override replaces the base version, so the account subsystem must still be installed
    // here.
    InstallAccountSubsystem();
    InstallNoteSubsystem();
}
