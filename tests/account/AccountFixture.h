/*
 * Test base that gives each test its own home and data folders, a scripted prompt, and a system
 * database prepared by startup with the account subsystem installed. SetUp points PAVLIN_HOME and
 * PAVLIN_DATA at temporary folders, resets application state, installs the prompt, drops leftover
 * databases, saves the server config and runs startup. TearDown resets state, drops databases
 * again and removes the prompt. Helpers create account sets and fingerprint a database table by
 * table.
 */
#pragma once

#include "account/AccountInfo.h"
#include "account/AccountInstall.h"
#include "app/AppState.h"
#include "app/ServerConfig.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbServer.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh system database on the engine under test, with the account subsystem installed. On PostgreSQL the
// server-wide databases a test makes (PavlinSys, Pavlin_NNN_YYYY) are dropped before and after.
class AccountFixture : public ::testing::Test {
protected:
    // Answers startup's server-setup question with false, so no test waits on a dialog.
    struct NoAsker : IServerSetupAsker {
        bool AskServerSetup(ServerConfigStruct&) override { return false; }
    };

    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        // Set before anything reads these paths, so each test writes only into its own temporary
        // folders.
        qputenv("PAVLIN_HOME", m_home.path().toUtf8());
        qputenv("PAVLIN_DATA", m_data.path().toUtf8());
        CAppState::Instance().Reset();
        SetPrompt(&m_prompt);
        InstallAccountSubsystem();
        // Dropped before startup so databases left by an earlier run cannot affect PrepareSystem.
        DropServerDatabases();
        // Saved before PrepareSystem, because the asker supplies no server settings of its own.
        ASSERT_TRUE(Config().Save());
        NoAsker asker;
        CStartup startup;
        ASSERT_EQ(startup.PrepareSystem(asker), StartupResult::Ok)
            << m_prompt.Messages().join('|').toStdString();
    }
    void TearDown() override {
        CAppState::Instance().Reset();
        DropServerDatabases();
        // Unset so nothing later reports to this fixture's prompt, which is destroyed with the
        // fixture.
        SetPrompt(nullptr);
    }

    static ServerConfigStruct Config() {
        const TestServer s = TestServer::Current();
        ServerConfigStruct cfg;
        cfg.server = s.server;
        cfg.user = s.user;
        cfg.password = s.password;
        return cfg;
    }
    static CDbServer Server() {
        const TestServer s = TestServer::Current();
        return CDbServer(s.server, s.user, s.password);
    }
    static bool IsPostgres() { return TestServer::Current().engine == DbEngine::Postgres; }

    static void DropServerDatabases() {
        if (!IsPostgres())
            return;
        CDbServer server = Server();
        // Matches PavlinSys and Pavlin_ followed by three digits, an underscore and more digits,
        // each optionally ending in _restoring; for example Pavlin_001_2010 and
        // Pavlin_001_2010_restoring match, while other databases are left alone.
        static const QRegularExpression ours("^(PavlinSys|Pavlin_\\d{3}_\\d+)(_restoring)?$");
        for (const QString& name : server.ListDatabases()) {
            if (ours.match(name).hasMatch())
                server.DropDatabase(name);
        }
    }

    // A new account set; its ID.
    int Create(const QString& name, int year = 2010) {
        AccountStruct a;
        a.acctName = name;
        a.acctYear = year;
        a.unitName = "公司" + name;
        a.unitAddress = "地址" + name;
        EXPECT_EQ(CAccountInfo().CreateAccount(a), 0) << m_prompt.Messages().join('|').toStdString();
        // a.id is read back after CreateAccount, which the expectation above requires to succeed.
        return a.id;
    }

    // One digest per table of the database: every row, in ID order.
    static QMap<QString, QByteArray> Checksums(CAdoConnection& connection) {
        QMap<QString, QByteArray> out;
        for (const QString& table : connection.OpenSchemaTables()) {
            CAdoRecordSet rs(&connection);
            // Most tables key on ID; a few (CN_LevelClass) on another identity: the first column orders them all.
            EXPECT_TRUE(rs.Open("SELECT * FROM " + table + " ORDER BY 1")) << table.toStdString();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            for (const QStringList& row : rs.Texts())
                hash.addData(row.join('\x1f').toUtf8() + '\n');
            // Keyed in lower case so that engines reporting table names in different case still
            // compare equal.
            out[table.toLower()] = hash.result();
        }
        return out;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
};
