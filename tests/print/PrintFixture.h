/*
 * Gives each print test a new database on the engine under test, with the account schema applied,
 * a reset application state and the scripted prompt installed as the global prompt; TearDown
 * removes them in reverse order. Part and Record build records for tests to store through Store,
 * and Count reads one number from a query.
 */
#pragma once

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "print/BaseOrderQuery.h"
#include "support/TestDb.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Makes gtest show QString values in failure messages as quoted UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A fresh account-set database on the engine under test and a scripted prompt.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        CAppState::Instance().Reset();
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Db(), &error)) << error.toStdString();
        SetPrompt(&m_prompt);
    }
    void TearDown() override {
        // Cleared before m_prompt is destroyed so the global prompt never points at a dead member.
        SetPrompt(nullptr);
        m_db.reset();
        CAppState::Instance().Reset();
    }
    CAdoConnection& Db() { return m_db->Connection(); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Db().QueryLong(sql, params); }
    // Returns a new query bound to the fixture connection on each call.
    CBaseOrderQuery Store(PrintStoreKind kind = PrintStoreKind::Records) {
        return CBaseOrderQuery(kind, &Db());
    }

public:
    static PrintPartStruct Part(const QString& name, const QString& value, int type = 0,
                                const QString& subTable = {}, const QString& column = {}, int row = 0) {
        PrintPartStruct p;
        p.partName = name;
        p.dataType = type;
        p.dataValue = value;
        p.subTableName = subTable;
        p.subTableColName = column;
        p.subTableRowNum = row;
        return p;
    }
    // time must be in the form yyyy-MM-dd HH:mm:ss or printTime is invalid; the note name, driver,
    // device and print type are the same for every record.
    static PrintRecordStruct Record(const QString& note, const QString& time, const QString& host = "ws1",
                                    int userId = 1, const QString& userName = "张三") {
        PrintRecordStruct r;
        r.noteId = note;
        r.noteName = "转账支票";
        r.printTime = QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss");
        r.hostName = host;
        r.userId = userId;
        r.userName = userName;
        r.driverName = "PDF";
        r.printDevice = "queue";
        r.printType = 1;
        return r;
    }

protected:
    CScriptedPrompt m_prompt;
    std::unique_ptr<CTestDatabase> m_db;
};
