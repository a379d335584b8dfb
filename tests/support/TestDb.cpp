/*
 * Selects and manages the database server the tests run against. TestServer::Current reads
 * environment variables: "postgresql" selects a PostgreSQL cluster with defaulted host, port and
 * user, and anything else selects the embedded "(local)" server. Available probes a PostgreSQL
 * cluster once per process and caches the answer. CTestDatabase creates a uniquely named empty
 * database and opens a connection to it; its destructor closes that connection and drops the
 * database.
 */
#include "TestDb.h"

#include "db/DbServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

TestServer TestServer::Current() {
    TestServer s;
    // Any other value, or none, keeps the default engine with the embedded server.
    if (qEnvironmentVariable("PAVLIN_TEST_ENGINE") == QStringLiteral("postgresql")) {
        s.engine = DbEngine::Postgres;
        const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
        const QString port = qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        s.server = host + ':' + port;
        s.user = qEnvironmentVariable("PAVLIN_TEST_PG_USER", QStringLiteral("postgres"));
        s.password = qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD");
    } else {
        s.server = QStringLiteral("(local)");
        s.user = QStringLiteral("sa");
    }
    return s;
}

// A PostgreSQL run needs the cluster: without PAVLIN_TEST_PG_HOST it is skipped, unless the run requires
// PostgreSQL, in which case a missing or unreachable cluster fails the test process.
bool TestServer::Available() {
    const TestServer s = Current();
    if (s.engine == DbEngine::Sqlite)
        return true;
    // -1 means not probed yet, 0 unavailable and 1 reachable, so the connection attempt happens
    // once per process.
    static int state = -1;
    if (state < 0) {
        const bool required = !qEnvironmentVariableIsEmpty("PAVLIN_TEST_REQUIRE_PG");
        // Without a host set, no connection is tried and the cluster counts as unavailable.
        bool ok = !qEnvironmentVariableIsEmpty("PAVLIN_TEST_PG_HOST");
        CAdoConnection probe;
        probe.CreateConnection();
        if (ok)
            ok = probe.OpenSqlServer(s.server, QStringLiteral("master"), s.user, s.password);
        if (!ok && required) {
            std::fprintf(
                stderr,
                "PAVLIN_TEST_REQUIRE_PG is set but the PostgreSQL test cluster is not reachable:\n%s\n",
                qPrintable(probe.ErrorText()));
            // Ends the whole test process, not just the current test.
            std::exit(1);
        }
        state = ok ? 1 : 0;
    }
    return state == 1;
}

CTestDatabase::CTestDatabase() {
    static QAtomicInt counter;
    const TestServer s = TestServer::Current();
    // fetchAndAddRelaxed returns the previous value. In process 4321 the second database is
    // therefore pavlin_test_4321_2.
    m_name = QStringLiteral("pavlin_test_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1) + 1);
    CDbServer server(s.server, s.user, s.password);
    // A database left behind by an earlier process with the same PID is removed first.
    if (server.DatabaseExists(m_name))
        server.DropDatabase(m_name);
    server.CreateEmptyDatabase(m_name);
    m_connection = Connect();
}

CTestDatabase::~CTestDatabase() {
    // The connection is closed before the drop, since PostgreSQL refuses to drop a database that
    // still has connections.
    m_connection.reset();
    const TestServer s = TestServer::Current();
    CDbServer server(s.server, s.user, s.password);
    server.DropDatabase(m_name);
}

std::unique_ptr<CAdoConnection> CTestDatabase::Connect() const {
    const TestServer s = TestServer::Current();
    auto connection = std::make_unique<CAdoConnection>();
    connection->CreateConnection();
    connection->OpenSqlServer(s.server, m_name, s.user, s.password);
    return connection;
}
