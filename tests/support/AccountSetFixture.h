#pragma once

#include "app/ServerConfig.h"
#include "db/DbServer.h"
#include "platform/ScriptedPrompt.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CAdoConnection;

// A workstation as it stands after the administrator logged in, on the engine under test: a private
// configuration and data folder, the system database, one account set ("测试账套", year 2010) whose database
// is the open AccountConnection(), and a scripted prompt. On PostgreSQL the server-wide databases a test makes
// (PavlinSys, Pavlin_NNN_YYYY) are dropped before and after.
class AccountSetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static ServerConfigStruct Config();
    static CDbServer Server();
    static bool IsPostgres();
    static void DropServerDatabases();

    // A new account set of the system database; its ID (0 when it could not be made).
    int CreateAccountSet(const QString& name, int year = 2010);
    // One digest per table of the database: every row, ordered by the first column.
    static QMap<QString, QByteArray> Checksums(CAdoConnection& connection);
    // Every message the prompt recorded, joined for a failure text.
    std::string Shown() const;

    int m_accountId = 0;
    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
};
