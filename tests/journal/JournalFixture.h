#pragma once

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "journal/AcctFlow.h"
#include "journal/AcctInfo.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh account set on the engine under test with the natural periods of 2026, a private PAVLIN_HOME and
// a scripted prompt.
class JournalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        qputenv("PAVLIN_HOME", m_home.path().toUtf8());
        qputenv("PAVLIN_DATA", m_data.path().toUtf8());
        CAppState::Instance().Reset();
        SetPrompt(&m_prompt);
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Conn(), &error)) << error.toStdString();
        ASSERT_TRUE(CAcctPeriod(&Conn()).CreateNatural(2026));
    }
    void TearDown() override {
        m_db.reset();
        SetPrompt(nullptr);
        CAppState::Instance().Reset();
    }

    CAdoConnection& Conn() { return m_db->Connection(); }

    // The administrator's context, or a user's whose rights are exactly DENIED's complement; a denied entry
    // "FUNCTION:RESOURCE" denies one account only.
    JournalContext Ctx(const QStringList& denied = {}, int userId = 0) {
        JournalContext c;
        c.connection = &Conn();
        c.userId = userId;
        c.userName = QStringLiteral("出纳");
        c.hasRight = [denied](const QString&, const QString& function, const QString& resource) {
            return !denied.contains(function) && !denied.contains(function + ':' + resource);
        };
        return c;
    }
    // A bank account (or cash with TYPE 0) starting on START, balanced at BALANCE on both sides.
    int Acct(const QString& name, const QDate& start = QDate(2026, 1, 1), int type = AcctInfoStruct::Bank,
             double balance = 0, double bankBalance = 0) {
        AcctInfoStruct a;
        a.acctName = name;
        a.acctType = type;
        a.createDate = QDateTime(start, QTime(0, 0));
        a.preBalance = balance;
        a.preBankBalance = bankBalance;
        a.bankAcct = type == AcctInfoStruct::Bank ? QStringLiteral("6222-") + name : QString();
        EXPECT_TRUE(CAcctFlow(Ctx()).Save(a)) << m_prompt.Messages().join('|').toStdString();
        m_prompt.Clear();
        return a.id;
    }
    AcctInfoStruct Load(int id) {
        AcctInfoStruct a;
        EXPECT_TRUE(CAcctInfo(&Conn()).Load(id, a));
        return a;
    }
    QString LastMessage() const {
        const QStringList all = m_prompt.Messages();
        return all.isEmpty() ? QString() : all.last();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
    std::unique_ptr<CTestDatabase> m_db;
};
