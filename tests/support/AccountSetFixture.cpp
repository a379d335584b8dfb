#include "support/AccountSetFixture.h"

#include "account/AccountInfo.h"
#include "account/AccountInstall.h"
#include "app/AppState.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteInstall.h"
#include "platform/Prompt.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {
struct NoAsker : IServerSetupAsker {
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};
} // namespace

void AccountSetFixture::SetUp() {
    PAVLIN_REQUIRE_ENGINE();
    qputenv("PAVLIN_HOME", m_home.path().toUtf8());
    qputenv("PAVLIN_DATA", m_data.path().toUtf8());
    CAppState::Instance().Reset();
    SetPrompt(&m_prompt);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
    DropServerDatabases();
    ASSERT_TRUE(Config().Save());
    NoAsker asker;
    CStartup startup;
    ASSERT_EQ(startup.PrepareSystem(asker), StartupResult::Ok) << Shown();
    m_accountId = CreateAccountSet("测试账套");
    ASSERT_GT(m_accountId, 0) << Shown();
    CAppState& state = CAppState::Instance();
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(m_accountId, state.AccountConnection()))
        << state.AccountConnection().ErrorText().toStdString();
    state.currentAccountID = m_accountId;
    state.currentUserID = 0; // the administrator
    CAccountInfo::LoadCurrent();
    m_prompt.Clear();
}

void AccountSetFixture::TearDown() {
    CAppState::Instance().Reset();
    DropServerDatabases();
    SetPrompt(nullptr);
}

ServerConfigStruct AccountSetFixture::Config() {
    const TestServer s = TestServer::Current();
    ServerConfigStruct cfg;
    cfg.server = s.server;
    cfg.user = s.user;
    cfg.password = s.password;
    return cfg;
}

CDbServer AccountSetFixture::Server() {
    const TestServer s = TestServer::Current();
    return CDbServer(s.server, s.user, s.password);
}

bool AccountSetFixture::IsPostgres() {
    return TestServer::Current().engine == DbEngine::Postgres;
}

void AccountSetFixture::DropServerDatabases() {
    if (!IsPostgres())
        return;
    CDbServer server = Server();
    static const QRegularExpression ours("^(PavlinSys|Pavlin_\\d{3}_\\d+)(_\\w+)?$");
    for (const QString& name : server.ListDatabases()) {
        if (ours.match(name).hasMatch())
            server.DropDatabase(name);
    }
}

int AccountSetFixture::CreateAccountSet(const QString& name, int year) {
    AccountStruct a;
    a.acctName = name;
    a.acctYear = year;
    a.unitName = "公司" + name;
    a.unitAddress = "地址" + name;
    return CAccountInfo().CreateAccount(a) == 0 ? a.id : 0;
}

QMap<QString, QByteArray> AccountSetFixture::Checksums(CAdoConnection& connection) {
    QMap<QString, QByteArray> out;
    for (const QString& table : connection.OpenSchemaTables()) {
        CAdoRecordSet rs(&connection);
        EXPECT_TRUE(rs.Open("SELECT * FROM " + table + " ORDER BY 1")) << table.toStdString();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QStringList& row : rs.Texts())
            hash.addData(row.join('\x1f').toUtf8() + '\n');
        out[table.toLower()] = hash.result();
    }
    return out;
}

std::string AccountSetFixture::Shown() const {
    return m_prompt.Messages().join('|').toStdString();
}
