/*
 * A gtest fixture that gives each test a new test database with the account schema applied and
 * installs a scripted prompt, so dialogs and messages can be answered or collected. Save and
 * Default build records from CPrintParamInfo::ResetRecord and write them through
 * SaveNotePrinterParam and SaveDefaultPrinterParam, asserting each write.
 */
#pragma once

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/Schema.h"
#include "note/PrintParamInfo.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "support/TestDb.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A fresh account-set database on the engine under test, and a scripted prompt.
class PrintParamFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PAVLIN_REQUIRE_ENGINE();
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        // An assertion failure here ends SetUp, and the test body is not run.
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Db(), &error)) << error.toStdString();
        SetPrompt(&m_prompt);
    }
    void TearDown() override {
        // The prompt is detached before the database is destroyed, so no code is left pointing at
        // the fixture's prompt.
        SetPrompt(nullptr);
        m_db.reset();
    }
    CAdoConnection& Db() { return m_db->Connection(); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Db().QueryLong(sql, params); }

    // A saved parameter row of a note.
    void Save(const QString& note, const QString& host, const QString& printer, const QString& driver,
              double x, double y, int orient = 1, int type = 0, int paperMode = 1, int paperSize = 9) {
        PrinterParamStruct r = CPrintParamInfo::ResetRecord();
        r.printerName = printer;
        r.driverName = driver;
        r.printX = x;
        r.printY = y;
        r.printOrient = orient;
        r.printType = type;
        r.paperMode = paperMode;
        r.paperSize = paperSize;
        // Size 9 is named "A4" and any other size "P" plus its number, for example 8 gives "P8".
        r.paperName = paperSize == 9 ? "A4" : "P" + QString::number(paperSize);
        ASSERT_TRUE(CPrintParamInfo(&Db()).SaveNotePrinterParam(note, host, r))
            << Db().ErrorText().toStdString();
    }
    // A built-in default row.
    void Default(const QString& driver, int osVer, double x, double y, int orient = 1, int type = 0,
                 int paperAlign = 0) {
        PrinterParamStruct r = CPrintParamInfo::ResetRecord();
        // Default rows are keyed by OS version, which saved note rows leave at the reset value.
        r.osVer = osVer;
        r.driverName = driver;
        r.printX = x;
        r.printY = y;
        r.printOrient = orient;
        r.printType = type;
        r.paperAlign = paperAlign;
        r.paperName = "A4";
        ASSERT_TRUE(CPrintParamInfo(&Db()).SaveDefaultPrinterParam(r)) << Db().ErrorText().toStdString();
    }

    std::unique_ptr<CTestDatabase> m_db;
    CScriptedPrompt m_prompt;
};
