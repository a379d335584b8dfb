#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Register entry states.
enum NoteManageState {
    kStateBlank = 0,
    kStateIssued = 1, // counted in the summary, written by no operation
    kStateUsed = 2,
    kStateWrittenOff = 3,
    kStateVerified = 4,
    kStatePreIssued = 5,
};

// A register account (CN_NoteManageAcct) with the templates that draw on it.
struct ManageAcctInfoStruct {
    int id = 0;
    QString manageAcctName;
    int noteTypeId = 0;
    QString typeName; // read with the account
    int acctId = 0;   // bank account of the journals; 0 none yet
    QStringList noteIds;
};

// A register entry (CN_NoteManageList) with its state's description.
struct ManageNoteInfoStruct {
    int id = 0;
    int manageAcctId = 0;
    QString noteId;
    QString noteNumber;
    QString payPw; // the sealed text as stored; see CPayPwVault
    QString payee;
    QString payeeAcct;
    int payeeId = 0;
    QString payer;
    QString payerAcct;
    int payerId = 0;
    QString purpose;
    QString useUser;
    QString writeOffUser;
    QString verifyUser;
    QString remark;
    double money = 0;
    int stateId = kStateBlank;
    QString stateDescription;
    double limitation = 0;
    QDateTime createDate;
    QDateTime remitDate;
    QDateTime useDate;
    QDateTime writeOffDate;
    QDateTime verifyDate;
    bool isCancel = false;
    bool isPrint = false;
    QDateTime remindDate;
    bool isPreInvoice = false;
};

// A state's name and list colour (0x00BBGGRR).
struct StateInfoStruct {
    int id = 0;
    QString description;
    int color = 0;
};

// One row of the account summary.
struct NoteAcctSummaryStruct {
    int acctId = 0;
    QString name;
    double money = 0;     // uncanceled entries in states 2, 3, 4
    int blank = 0;        // uncanceled, state 0
    int preIssued = 0;    // uncanceled, state 5
    int awaiting = 0;     // uncanceled, state 2
    int issued = 0;       // total - canceled - blank
    int canceled = 0;     // canceled, not state 4
    int total = 0;        // not state 4
    int dueWriteOff = 0;  // uncanceled state 2 with a passed reminder
    int duePreIssued = 0; // uncanceled state 5 due by the end of today
    int lowStock = 0;     // the account's low-stock threshold, 0 none
    bool IsLowStock() const { return lowStock > 0 && blank < lowStock; }
};
