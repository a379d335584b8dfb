#pragma once

#include "app/AppState.h"
#include "basedata/BaseTypes.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "support/RefuseWrites.h"
#include "support/TestDb.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

// Names of records, sorted.
inline QStringList names(const QList<BaseItemStruct>& items) {
    QStringList out;
    for (const BaseItemStruct& i : items)
        out << i.name;
    std::sort(out.begin(), out.end());
    return out;
}

// A fresh account-set database with the whole account schema, on the engine under test.
class BaseDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, m_db->Connection(), &error)) << error.toStdString();
        SetPrompt(&prompt);
    }
    void TearDown() override {
        SetPrompt(nullptr);
        m_db.reset();
    }
    CAdoConnection* conn() { return &m_db->Connection(); }
    int count(const QString& sql, const QVariantList& params = {}) { return conn()->QueryLong(sql, params); }
    // Makes every later write to TABLE fail in the engine.
    void refuseWrites(const QString& table) { ASSERT_TRUE(RefuseWrites(*conn(), table)); }

    CScriptedPrompt prompt;
    std::unique_ptr<CTestDatabase> m_db;
};
