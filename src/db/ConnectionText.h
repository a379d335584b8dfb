#pragma once

#include <QString>

// Which engine serves a server name: "(local)" is the embedded engine, anything else a PostgreSQL server.
enum class DbEngine { Sqlite, Postgres };

// The parts of a connection text "Provider=SQLOLEDB.1; Data Source=S; Initial Catalog=D; User ID=U; PWD=P"
// (optionally ";Integrated Security=SSPI;Persist Security Info=False").
struct ConnectionTextStruct {
    QString server;
    QString database;
    QString user;
    QString password;
    bool integrated = false;

    DbEngine Engine() const;
    // PostgreSQL host and port from "host", "host:port" or "host,port" (default port 5432).
    QString Host() const;
    int Port() const;

    QString Build() const;
    // The same text with the password replaced by asterisks; the only form that may reach a log or a message.
    QString Masked() const;
    static ConnectionTextStruct Parse(const QString& text);
};

// True when SERVER names the embedded engine.
bool IsEmbeddedServer(const QString& server);
// A database name usable as a file name and as a quoted identifier: letters, digits, '_', '-', '.', not
// starting with '.', no "..", at most 63 bytes in UTF-8.
bool IsValidDatabaseName(const QString& name);
