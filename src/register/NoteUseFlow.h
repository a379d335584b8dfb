#pragma once

#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// What the use dialog collects ("票据领用"; "预开支票" in pre-issue mode).
struct NoteUseStruct {
    int entryId = 0;
    bool preIssue = false;
    QString payee, payeeAcct; // account text "账号/开户行"
    int payeeId = 0;
    QString payer, payerAcct;
    int payerId = 0;
    QString purpose;
    double money = 0;
    int limitItem = 0; // 0 none, 1..11: 10 to that power
    QString useUser;
    QDateTime remitDate;          // face date; invalid: not set
    int remindData = 0;           // item data of the reminder list
    std::optional<QString> payPw; // unset: the preset password stays
    QString remark;
    bool print = false;
    QString printNoteId;
    QDateTime useDate;      // invalid: now
    QDateTime writeOffDate; // a use that carries a write-off date ends written off
};

// Use and pre-issue of a blank note.
class CNoteUseFlow {
public:
    explicit CNoteUseFlow(RegisterContext context);

    // The task page's refusals before the dialog opens; the numbers on offer (blank, uncanceled, ascending).
    bool Start(int acctId, QList<ManageNoteInfoStruct>& offered);
    // Checks, writes the entry (printing first when asked) and warns of low stock. False when refused.
    bool Use(const NoteUseStruct& use);

    // Lists of the dialog: the ceilings (label, item) and the reminders (label, data) on offer at NOW.
    static QList<QPair<QString, int>> LimitItems();
    static double Limitation(int item);
    static QList<QPair<QString, int>> ReminderItems(const QDateTime& now);
    static QDateTime RemindDate(int data, const QDateTime& now);
    // The state a use leaves, the later rule overriding the earlier.
    static int DecideState(bool needWriteOff, double limitation, const QString& payee, const QString& payer,
                           bool printed, bool carriesWriteOff, bool preIssue);

    // The values the register scheme places into a template's parts, by register key.
    static QMap<QString, QString> SchemeValues(const ManageNoteInfoStruct& entry, const QString& payPw);

private:
    bool Check(const NoteUseStruct& use, ManageNoteInfoStruct& entry);
    void WarnLowStock(int acctId);
    RegisterContext m_ctx;
};
