/*
 * Shared base for the reconcile database tests. SetUp runs in a fixed order: it requires an
 * engine, points the home and data variables at private temporary directories, resets the
 * application state, installs the scripted prompt, creates the test database, applies the account
 * schema with natural periods and adds the default account m_acct. TearDown drops the database
 * first, then the prompt and the state. Helpers build rights-limited contexts, add accounts and
 * rows through the journal classes, and read back flags and the last message.
 */
#pragma once

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctFlow.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "reconcile/AcctBankBillInfo.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh account set on the engine under test with the natural periods of 2026, one enabled bank account
// starting 2026-01-01, a private PAVLIN_HOME and a scripted prompt.
class ReconcileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // When this skips, the rest of SetUp does not run and m_db stays empty, which is why the
        // derived SetUp methods check IsSkipped before using Conn.
        PAVLIN_REQUIRE_ENGINE();
        qputenv("PAVLIN_HOME", m_home.path().toUtf8());
        qputenv("PAVLIN_DATA", m_data.path().toUtf8());
        CAppState::Instance().Reset();
        SetPrompt(&m_prompt);
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Conn(), &error)) << error.toStdString();
        ASSERT_TRUE(CAcctPeriod(&Conn()).CreateNatural(2026));
        m_acct = Acct(QStringLiteral("工行"));
    }
    void TearDown() override {
        m_db.reset();
        SetPrompt(nullptr);
        CAppState::Instance().Reset();
    }

    // Valid only once SetUp has created the database and until TearDown releases it.
    CAdoConnection& Conn() { return m_db->Connection(); }

    // The administrator's context, or one whose rights are all but DENIED ("FUNCTION" or "FUNCTION:ACCT").
    JournalContext Ctx(const QStringList& denied = {}) {
        JournalContext c;
        c.connection = &Conn();
        c.userName = QStringLiteral("出纳");
        c.year = 2026;
        // The first argument is ignored. A right is refused when either the bare function or
        // function:resource is listed, so denying FUNCTION:5 blocks resource 5 only.
        c.hasRight = [denied](const QString&, const QString& function, const QString& resource) {
            return !denied.contains(function) && !denied.contains(function + ':' + resource);
        };
        return c;
    }
    // An enabled bank account starting on START with balanced opening values.
    int Acct(const QString& name, const QDate& start = QDate(2026, 1, 1), double balance = 0) {
        AcctInfoStruct a;
        a.acctName = name;
        a.acctType = AcctInfoStruct::Bank;
        a.createDate = QDateTime(start, QTime(0, 0));
        a.preBalance = balance;
        a.preBankBalance = balance;
        // Prefixing the name keeps each account's bank number distinct.
        a.bankAcct = QStringLiteral("6222-") + name;
        EXPECT_TRUE(CAcctFlow(Ctx()).Save(a)) << m_prompt.Messages().join('|').toStdString();
        EXPECT_TRUE(CAcctFlow(Ctx()).Enable(a.id)) << m_prompt.Messages().join('|').toStdString();
        m_prompt.Clear();
        return a.id;
    }
    // A row of the account written as it stands: a journal entry (kind 1) or a statement line (kind 2).
    int Row(int kind, const QDate& date, double debit, double credit, const QString& settleId = {},
            int acctId = 0) {
        AcctBookStruct e;
        // An acctId of 0 means the fixture's default account.
        e.acctId = acctId ? acctId : m_acct;
        e.acctType = kind;
        e.acctDate = date;
        e.period = date.month();
        // The foreign-currency amounts mirror the local ones.
        e.debit = e.fDebit = debit;
        e.credit = e.fCredit = credit;
        e.settleId = settleId;
        // The per-fixture counter gives every row its own summary.
        e.summary = QStringLiteral("行%1").arg(++m_rows);
        const int id = CAcctBookInfo(&Conn()).Add(e);
        EXPECT_GT(id, 0);
        return id;
    }
    int Entry(const QDate& date, double debit, double credit, const QString& settleId = {}) {
        return Row(AcctBookStruct::BankEntry, date, debit, credit, settleId);
    }
    int Line(const QDate& date, double debit, double credit, const QString& settleId = {}) {
        return Row(AcctBookStruct::StatementLine, date, debit, credit, settleId);
    }
    // CBCheckFlag is the bank statement matching flag, separate from the CACheckFlag set by ledger
    // matching.
    int Flag(int id) { return Conn().QueryLong("SELECT CBCheckFlag FROM CN_AcctBook WHERE ID=?", {id}); }
    void SetCreditSide(bool credit) {
        // BankBillConverse is stored as 1 for the credit side and 0 otherwise.
        ASSERT_TRUE(CAcctParam(&Conn()).SetValue(QStringLiteral("BankBillConverse"), credit ? 1 : 0));
    }
    QString LastMessage() const {
        const QStringList all = m_prompt.Messages();
        // Returns an empty string when nothing has been shown.
        return all.isEmpty() ? QString() : all.last();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    CScriptedPrompt m_prompt;
    std::unique_ptr<CTestDatabase> m_db;
    int m_acct = 0;
    int m_rows = 0;
};
