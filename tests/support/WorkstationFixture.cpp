/*
 * Gives each workstation test fresh home and data folders through the environment, a reset program
 * state and a scripted prompt. On PostgreSQL it also drops the program's server databases before
 * and after each test. SetUp checks the engine first, so a skipped test changes nothing; TearDown
 * resets state and drops databases before it detaches the prompt. Config and Server both read
 * TestServer::Current, so they name the same server.
 */
#include "support/WorkstationFixture.h"

#include "app/AppState.h"
#include "platform/Prompt.h"
#include "support/TestDb.h"

#include <QRegularExpression>

void WorkstationFixture::SetUp() {
    PAVLIN_REQUIRE_ENGINE();
    qputenv("PAVLIN_HOME", m_home.path().toUtf8());
    qputenv("PAVLIN_DATA", m_data.path().toUtf8());
    CAppState::Instance().Reset();
    SetPrompt(&m_prompt);
    DropServerDatabases();
}

void WorkstationFixture::TearDown() {
    CAppState::Instance().Reset();
    DropServerDatabases();
    SetPrompt(nullptr);
}

ServerConfigStruct WorkstationFixture::Config() {
    const TestServer s = TestServer::Current();
    ServerConfigStruct cfg;
    cfg.server = s.server;
    cfg.user = s.user;
    cfg.password = s.password;
    return cfg;
}

CDbServer WorkstationFixture::Server() {
    const TestServer s = TestServer::Current();
    return CDbServer(s.server, s.user, s.password);
}

bool WorkstationFixture::IsPostgres() {
    return TestServer::Current().engine == DbEngine::Postgres;
}

void WorkstationFixture::DropServerDatabases() {
    if (!IsPostgres() || !TestServer::Available())
        return;
    CDbServer server = Server();
    // Matches PavlinSys or Pavlin_, three digits, an underscore and more digits, with an optional
    // word suffix: Pavlin_001_7_x matches, PavlinSystem does not.
    static const QRegularExpression ours("^(PavlinSys|Pavlin_\\d{3}_\\d+)(_\\w+)?$");
    for (const QString& name : server.ListDatabases()) {
        if (ours.match(name).hasMatch())
            server.DropDatabase(name);
    }
}

std::string WorkstationFixture::Shown() const {
    return m_prompt.Messages().join('|').toStdString();
}
