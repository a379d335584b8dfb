#pragma once

#include "app/ServerConfig.h"
#include "db/DbServer.h"
#include "platform/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// A workstation before its first start, on the engine under test: private configuration and data folders
// (PAVLIN_HOME, PAVLIN_DATA), the program's state reset, a scripted prompt. On PostgreSQL the server-wide
// databases a test makes (PavlinSys, Pavlin_NNN_YYYY with any suffix) are dropped before and after.
class WorkstationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test server as the configuration names it.
    static ServerConfigStruct Config();
    static CDbServer Server();
    static bool IsPostgres();
    static void DropServerDatabases();
    // Every message the prompt recorded, joined for a failure text.
    std::string Shown() const;

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
};
