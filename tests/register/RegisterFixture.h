/*
 * SetUp applies the account schema through Conn(), and every helper below works on that database.
 * TearDown undoes the shared state that SetUp and tests change: the register clock, the database,
 * the prompt and the app state. Ctx, Acct, Entry and Count give tests a context, a seeded account,
 * a loaded entry and a row count.
 */
#pragma once

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterClock.h"
#include "register/RegisterContext.h"
#include "register/RegisterInstall.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh account-set database on the engine under test, a private PAVLIN_HOME and a scripted prompt.
class RegisterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        qputenv("PAVLIN_HOME", m_home.path().toUtf8());
        qputenv("PAVLIN_DATA", m_data.path().toUtf8());
        CAppState::Instance().Reset();
        SetPrompt(&m_prompt);
        InstallRegisterSubsystem();
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Conn(), &error)) << error.toStdString();
    }
    void TearDown() override {
        // Clears any time fixed with CRegisterClock::Set so it does not carry into the next test.
        CRegisterClock::Set(QDateTime());
        m_db.reset();
        SetPrompt(nullptr);
        CAppState::Instance().Reset();
    }

    CAdoConnection& Conn() { return m_db->Connection(); }
    CNoteManageInfo Info() { return CNoteManageInfo(&Conn()); }

    // The administrator's context, or a user's whose rights are exactly DENIED's complement.
    RegisterContext Ctx(const QStringList& denied = {}, int userId = 0, const QString& name = "出纳") {
        RegisterContext c;
        c.connection = &Conn();
        c.userId = userId;
        c.userName = name;
        // Only the function name is checked and the other two arguments are ignored, so a denied
        // function is refused for every account.
        c.hasRight = [denied](const QString&, const QString& function, const QString&) {
            return !denied.contains(function);
        };
        return c;
    }
    // A register account with blank entries PREFIX+START… (COUNT of them); its ID.
    int Acct(const QString& name = "工行支票", int count = 0, const QString& start = "0001",
             const QString& prefix = QString()) {
        ManageAcctInfoStruct a;
        a.manageAcctName = name;
        const int id = Info().AddAcct(a);
        EXPECT_GT(id, 0) << Conn().ErrorText().toStdString();
        QList<QPair<QString, QString>> rows;
        // Each number is zero-padded to the width of start: start 0001 with count 3 gives 0001,
        // 0002, 0003, and a number that outgrows the width just gets longer.
        for (int i = 0; i < count; ++i)
            rows << qMakePair(prefix +
                                  QStringLiteral("%1").arg(start.toInt() + i, start.size(), 10, QChar('0')),
                              QString());
        if (count > 0) {
            // All entries share one creation time, 2026-03-01 09:00.
            EXPECT_TRUE(Info().InsertNumbers(id, rows, QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
        }
        return id;
    }
    ManageNoteInfoStruct Entry(int acctId, const QString& number) {
        ManageNoteInfoStruct e;
        // A number with no entry in that account fails the test, and whatever e then holds is
        // returned.
        EXPECT_TRUE(Info().LoadEntry(Info().EntryID(acctId, number), e)) << number.toStdString();
        return e;
    }
    int Count(int acctId) {
        return Conn().QueryLong("SELECT COUNT(*) FROM CN_NoteManageList WHERE ManageAcctID=?", {acctId});
    }

    // Both directories are removed when the fixture is destroyed.
    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
    std::unique_ptr<CTestDatabase> m_db;
};
