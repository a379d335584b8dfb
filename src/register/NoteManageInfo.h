#pragma once

#include "register/NoteManageStruct.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class CAdoConnection;
class CAdoRecordSet;

// The note register's data: register accounts, entries, states and parameters, on the account-set database.
class CNoteManageInfo {
public:
    explicit CNoteManageInfo(CAdoConnection* connection = nullptr);
    CAdoConnection& Connection() const { return *m_conn; }
    QString ErrorText() const;

    // Register accounts.
    bool LoadAcct(int id, ManageAcctInfoStruct& acct);
    QList<ManageAcctInfoStruct> ListAccts(bool* ok = nullptr);
    // The new account's ID (also set in ACCT), 0 on failure; account and template rows stand or fall
    // together.
    int AddAcct(ManageAcctInfoStruct& acct);
    bool UpdateAcct(const ManageAcctInfoStruct& acct);
    // The account, its template rows, its entries and its parameters, in one transaction.
    bool DeleteAcct(int id);
    bool AcctHasEntries(int id);
    QList<int> AcctsOfBankAcct(int acctId);
    QList<int> AcctsOfNote(const QString& noteId);
    // The templates of ACCTID as (NoteID, name).
    QList<QPair<QString, QString>> TemplatesOf(int acctId);
    // Those of ACCTS that hold NUMBER.
    QList<int> AcctsHoldingNumber(const QList<int>& accts, const QString& number);

    // Entries.
    bool NumberExists(int acctId, const QString& number);
    int EntryID(int acctId, const QString& number);
    // The first of NUMBERS that ACCTID holds already; empty when none does.
    QString FirstExisting(int acctId, const QStringList& numbers, bool* ok = nullptr);
    // Inserts blank entries (number, sealed password) in one transaction; fails as a whole on any duplicate.
    bool InsertNumbers(int acctId, const QList<QPair<QString, QString>>& numbers, const QDateTime& now);
    bool LoadEntry(int id, ManageNoteInfoStruct& entry);
    // Rewrites the fields a use writes (state included) on the entry ENTRY.id.
    bool WriteUse(const ManageNoteInfoStruct& entry);
    // Rewrites the fields a write-off writes and sets state 3.
    bool WriteWriteOff(const ManageNoteInfoStruct& entry);
    bool DeleteEntries(const QList<int>& ids);
    bool Verify(const QList<int>& ids, const QString& user, const QDateTime& now);
    // Verifies every entry of ACCTID in STATES (canceled ones only with INCLUDECANCELED); the rows changed in
    // CHANGED when given.
    bool VerifyByStates(int acctId, const QList<int>& states, bool includeCanceled, const QString& user,
                        const QDateTime& now, int* changed = nullptr);
    bool Unverify(const QList<int>& ids);
    bool SetCancel(int id, bool cancel);
    int StateOf(int id);
    bool IsCancel(int id);
    QString NumberOf(int id);
    // The sealed preset password of (ACCTID, NUMBER).
    QString SealedPayPw(int acctId, const QString& number);
    bool SetSealedPayPw(int id, const QString& sealed);
    // Lowest and highest ID of ACCTID's entries (of STATE when >= 0); false when there are none.
    int BlankCount(int acctId);
    bool IdRange(int acctId, int& lowest, int& highest, int state = -1);

    // Listing by state, ordered by number: mode 0 state 2 (any IsCancel); 1 STATE canceled; 2 STATE not
    // canceled; 3 STATE or 5, not canceled.
    QList<ManageNoteInfoStruct> ListByState(int acctId, int mode, int state = kStateBlank);
    // Every entry of ACCTID.
    QList<ManageNoteInfoStruct> ListAll(int acctId);
    // Uncanceled state-2 entries whose reminder time has passed.
    QList<ManageNoteInfoStruct> DueWriteOff(int acctId, const QDateTime& now);
    // Uncanceled pre-issued entries due by the end of NOW's day; every account's when ACCTID is 0.
    QList<ManageNoteInfoStruct> DuePreIssued(int acctId, const QDateTime& now);
    // Pre-issued entries (uncanceled, state 5) of every account ordered by due date.
    QList<ManageNoteInfoStruct> PreIssuedByDueDate();
    // One row per account (all ordered by ID, or only ACCTS when given).
    QList<NoteAcctSummaryStruct> Summary(const QDateTime& now, bool* ok = nullptr);
    // Every number of ACCTID, for the missing-number report.
    QStringList Numbers(int acctId);

    // States with their colours (row 5 made sure of first).
    QList<StateInfoStruct> States();
    bool SetStateColor(int id, int color);

    // Parameters of a register account (user 0 unless given).
    QString Param(const QString& name, int acctId, int userId = 0);
    bool SetParam(const QString& name, int acctId, const QString& value, int userId = 0);
    QString LastUseNotePrintInfo(int acctId) { return Param(QStringLiteral("LastUseNotePrintInfo"), acctId); }
    bool SetLastUseNotePrintInfo(int acctId, const QString& noteId) {
        return SetParam(QStringLiteral("LastUseNotePrintInfo"), acctId, noteId);
    }
    // Low-stock threshold of an account (blank entries below it are flagged); 0 none.
    int LowStock(int acctId) { return Param(QStringLiteral("LowStock"), acctId).toInt(); }
    bool SetLowStock(int acctId, int count) {
        return SetParam(QStringLiteral("LowStock"), acctId, QString::number(count));
    }

    // Deletes a template's part properties, its union-query and statistics schemes, in one transaction.
    bool ResetNoteSettings(const QString& noteId);

    // Year-end: deletes the verified entries and the link rows whose entry, print record and journal entry
    // are all gone.
    bool DeleteVerified();
    bool DeleteDeadLinks();

    static void ReadEntry(const CAdoRecordSet& rs, ManageNoteInfoStruct& entry);

private:
    QList<ManageNoteInfoStruct> Entries(const QString& where, const QVariantList& params,
                                        const QString& order);
    QList<int> Ints(const QString& sql, const QVariantList& params);
    CAdoConnection* m_conn;
};
