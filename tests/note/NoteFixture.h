/*
 * Gives each note test a fresh account-set schema on a test database, plus helpers that build a
 * two-part bill template, save it with CFormex, import it through CNoteImportFlow and parse stored
 * template bytes back. SetUp runs the workstation base first, and TearDown releases the database
 * before the base tears down. The helpers rely on SetUp having succeeded, so that m_db is set.
 */
#pragma once

#include "app/AppState.h"
#include "billform/BillFileFormat.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/Schema.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "support/TestDb.h"
#include "support/WorkstationFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh account-set database on the engine under test, on a workstation of its own.
class NoteFixture : public WorkstationFixture {
protected:
    void SetUp() override {
        WorkstationFixture::SetUp();
        // A failed or skipped base setup returns before m_db is made; TearDown's reset copes with
        // the null pointer.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_db = std::make_unique<CTestDatabase>();
        QString error;
        ASSERT_TRUE(CSchema::Apply(CSchema::Account, Conn(), &error)) << error.toStdString();
    }
    void TearDown() override {
        m_db.reset();
        WorkstationFixture::TearDown();
    }

    CAdoConnection& Conn() { return m_db->Connection(); }
    // Every note object made here carries the user name 出纳, which the synchronisation test later
    // reads back.
    CNoteInfo Notes(const QString& host = "ws") {
        CNoteInfo n(&Conn());
        n.SetHostName(host);
        n.SetUserName("出纳");
        return n;
    }

    // A template with the given bill id and name: an edit box "收款人" at (100,100)-(500,200) and a label.
    static CBillDocument Doc(const QString& billId, const QString& name = "转账支票") {
        CBillDocument d;
        d.billId = billId;
        d.billName = name;
        d.AddPart(1, {100, 100, 500, 200}, "收款人");
        d.AddPart(0, {10, 10, 90, 50}, "标题");
        return d;
    }
    QString Write(const CBillDocument& doc, const QString& name) {
        const QString path = m_home.filePath(name);
        CFormex f;
        f.SetDocument(doc);
        // EXPECT rather than ASSERT, so the path is returned even when the save fails.
        EXPECT_TRUE(f.SaveToFile(path)) << f.LastError().toStdString();
        return path;
    }
    // Imports DOC as a new note into LEVEL; its NoteID.
    QString AddNote(const CBillDocument& doc, int level = 0, const QString& name = {}) {
        CNoteInfo notes = Notes();
        CNoteImportFlow flow(notes, 0);
        NoteImportStruct item;
        // Every call overwrites the same add.che, so each import must finish reading it before the
        // next AddNote.
        item.path = Write(doc, "add.che");
        item.levelId = level;
        item.noteName = name;
        const QString id = flow.Import(item);
        // An empty id marks a failed import; the prompt messages, joined by |, are printed with
        // the failure.
        EXPECT_FALSE(id.isEmpty()) << m_prompt.Messages().join('|').toStdString();
        return id;
    }
    static CBillDocument Parse(const QByteArray& bytes) {
        CFormex f;
        QTemporaryDir dir;
        const QString path = dir.filePath("t.che");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        EXPECT_TRUE(f.LoadFromFile(path)) << f.LastError().toStdString();
        // The document is taken before the temporary directory and its file are removed on return.
        return f.Document();
    }
    static BillRect RectOf(const CBillDocument& d, const QString& part) {
        const CBillPart* p = d.Part(d.FindPartByName(part));
        return p ? p->Rect() : BillRect{};
    }

    std::unique_ptr<CTestDatabase> m_db;
};
