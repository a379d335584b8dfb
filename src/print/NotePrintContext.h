#pragma once

#include "note/PrintParamStruct.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class CAdoConnection;

// Where an approved over-quota note came from ("已审票据"): a print job, or a print record to void.
enum class ApprovedOrigin { Job = 0, Record = 1 };

// Who prints, on which database, and how the flow reaches rights, quotas, printers and the clock. By default
// the current user on the account-set connection; tests and the command line set their own.
struct NotePrintEnvStruct {
    CAdoConnection* connection = nullptr;
    int userId = 0;
    QString userName;
    QString hostName;
    QString accountName; // system value 11
    std::function<bool(const QString& module, const QString& function, const QString& resource)> hasRight;
    // The user's amount limit for a note, -1 for none.
    std::function<double(const QString& noteId)> noteLimit;
    // The names of the users whose quota covers AMOUNT on NOTEID.
    std::function<QStringList(const QString& noteId, double amount)> approvers;
    // The default printer and its driver; empty when there is none.
    std::function<QString()> defaultPrinter;
    std::function<QString(const QString& printer)> driverOf;
    // The print-setup dialog: false when it was closed without confirming; on OK it has saved RECORD.
    std::function<bool(const QString& noteId, PrinterParamStruct& record)> printSetup;
    std::function<QDateTime()> now;

    static NotePrintEnvStruct Current(CAdoConnection* connection = nullptr);
    CAdoConnection& Conn() const;
};

// The state one printing window keeps about its note.
struct NotePrintContextStruct {
    int mode = 0; // 0..8, set by the opener
    QString noteId;
    QString noteName;
    QString noteTypeName;
    QByteArray templateBytes; // the template as loaded (kept with the record as printed)
    int askToSave = 1;        // 0: ask "是否保存此次打印记录?" after printing
    int noJournal = 0;        // set by the opener: no journal entry after printing
    bool approved = false;    // loaded from "已审票据"
    int approvedId = 0;
    ApprovedOrigin approvedOrigin = ApprovedOrigin::Job;
    int voucherId = 0;
    int outcome = 0;   // 0 nothing yet, 1 printed, 2 saved
    int recordId = 0;  // the record written by the last save (mode 4: the record rewritten)
    int manageId = 0;  // mode 8: the register entry the note belongs to
    QString pdfTarget; // print into this PDF instead of the chosen printer (the record still names it)
    QString printer;   // a printer chosen in the preview, instead of the note's usual one
};
