#pragma once

#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"

#include <QDateTime>
#include <QList>

// What the write-off dialog collects ("报销").
struct NoteWriteOffStruct {
    int entryId = 0;
    QString writeOffUser;
    QString payee, payeeAcct;
    int payeeId = 0;
    QString payer, payerAcct;
    int payerId = 0;
    QString purpose;
    double money = 0;
    QDateTime remitDate;
    QString remark;
    QDateTime writeOffDate; // invalid: now
};

// Write-off of a used or pre-issued note, and re-write-off of a written-off one.
class CNoteWriteOffFlow {
public:
    explicit CNoteWriteOffFlow(RegisterContext context);
    // The task page: the entries awaiting write-off (uncanceled, state 2 or 5); refuses when none.
    bool Start(int acctId, QList<ManageNoteInfoStruct>& offered);
    // The entry of NUMBER in ACCTID for the dialog; "此票据不存在" when there is none, the right checked for
    // a re-write-off, and the pre-issued question asked.
    bool Open(int acctId, const QString& number, ManageNoteInfoStruct& entry);
    bool Open(int entryId, ManageNoteInfoStruct& entry);
    bool WriteOff(const NoteWriteOffStruct& writeOff);

private:
    bool Allowed(const ManageNoteInfoStruct& entry);
    RegisterContext m_ctx;
};
