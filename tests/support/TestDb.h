#pragma once

#include "db/AdoConnection.h"

#include <QString>
#include <memory>

// The engine a *DbTest runs on (PAVLIN_TEST_ENGINE=sqlite|postgresql) and the server it reaches:
//   sqlite      server "(local)", databases are files under PAVLIN_DATA
//   postgresql  server "PAVLIN_TEST_PG_HOST:PAVLIN_TEST_PG_PORT", user/password from PAVLIN_TEST_PG_*.
// Without a PostgreSQL cluster the PostgreSQL run is skipped, unless PAVLIN_TEST_REQUIRE_PG is set.
struct TestServer {
    QString server;
    QString user;
    QString password;
    DbEngine engine = DbEngine::Sqlite;
    static TestServer Current();
    static bool Available(); // false: the test calls GTEST_SKIP / exits 77
};

// A fresh, empty database of a unique name on the current engine, dropped at destruction.
class CTestDatabase {
public:
    CTestDatabase();
    ~CTestDatabase();
    const QString& Name() const { return m_name; }
    // A new open connection on the database.
    std::unique_ptr<CAdoConnection> Connect() const;
    CAdoConnection& Connection() { return *m_connection; }

private:
    QString m_name;
    std::unique_ptr<CAdoConnection> m_connection;
};

// Skips the current test (whole fixture) when the engine under test is not available.
#define PAVLIN_REQUIRE_ENGINE()                                                                               \
    do {                                                                                                      \
        if (!TestServer::Available())                                                                         \
            GTEST_SKIP() << "no PostgreSQL test cluster";                                                     \
    } while (0)
