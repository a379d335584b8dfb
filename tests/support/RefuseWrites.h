#pragma once

#include "db/AdoConnection.h"

#include <QString>
#include <QStringList>

// Makes every later write of the kinds OPS (INSERT, UPDATE, DELETE) on TABLE fail inside the engine, as a
// server that refuses or a broken connection would, so that a test can watch how a caller handles a failed
// write. False when the trigger could not be made.
inline bool RefuseWrites(CAdoConnection& connection, const QString& table,
                         const QStringList& ops = {"INSERT", "UPDATE", "DELETE"}) {
    if (connection.Engine() == DbEngine::Sqlite) {
        for (const QString& op : ops) {
            if (!connection.Execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT "
                                                   "RAISE(FAIL, 'refused'); END")
                                        .arg(op, table)))
                return false;
        }
        return true;
    }
    return connection.Execute("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE "
                              "EXCEPTION 'refused'; END $$ LANGUAGE plpgsql") &&
           connection.Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE "
                                             "FUNCTION refuse_write()")
                                  .arg(table, ops.join(QStringLiteral(" OR "))));
}
