#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class CAdoConnection;

// Several entries made in one go (a batch print): the rule and cash account chosen at a note's first entry
// serve its later ones, and the caller says "制单成功。" once at the end instead of once per entry.
struct NoteJournalRunStruct {
    struct ChoiceStruct {
        int ruleId = 0; // 0 not asked yet, -1 the user chose none (not asked again)
        int cashAcctId = 0;
    };
    QMap<QString, ChoiceStruct> chosen; // note -> the user's choices
    int made = 0;                       // entries made in the run
};

// What the printing window hands to the journals after a print: the note, its record and link, and the
// values of the parts its accounting scheme maps (journal key -> value). RUN is set only by a batch.
struct NoteJournalRequestStruct {
    QString noteId;
    QString noteName;
    int printInfoId = 0;
    int manageId = 0;
    QMap<QString, QString> values;
    NoteJournalRunStruct* run = nullptr;
};

// The journals as the printing window reaches them; installed by the journal subsystem. Until then no
// journal entry is made and no print activity is recorded.
class INotePrintJournal {
public:
    virtual ~INotePrintJournal() = default;
    // Asks for the rule and accounts and makes the entry; its AcctBookID, 0 when none was made (the user was
    // told why).
    virtual int MakeEntry(const NoteJournalRequestStruct& request) = 0;
    // Re-posts the journal entries of register entry MANAGEID from the note's values.
    virtual bool Repost(int manageId, const NoteJournalRequestStruct& request) = 0;
    // NoteBegin once, NoteEnd on every print, at the program's clock.
    virtual bool RecordPrintActivity(const QDateTime& now) = 0;
};

// The payment-password devices as the printing window reaches them; installed by the device subsystem.
// Without it (or with no device configured) the password step does nothing.
class INotePayPwDevice {
public:
    virtual ~INotePayPwDevice() = default;
    virtual bool Configured() = 0;
    // The note's device-use status: "1" use, "0" do not use, empty not yet decided.
    virtual QString NoteStatus(const QString& noteId) = 0;
    virtual bool SetNoteStatus(const QString& noteId, const QString& status) = 0;
    // The password from the configured device; empty on failure, with the driver's text in LastError.
    virtual QString Compute(const QString& payerAcct, const QDate& date, const QString& number, double amount,
                            int noteKind) = 0;
    virtual QString LastError() = 0;
};

// The register as the printing window reaches it beyond use and links (which it does itself): the list of
// approved over-quota jobs ("已审票据"). Installed by the approval windows; until then the command says so.
class INotePrintApprovals {
public:
    virtual ~INotePrintApprovals() = default;
    // Lets the user choose an approved job of NOTEID; its id, 0 when none was chosen.
    virtual int ChooseApprovedJob(const QString& noteId) = 0;
};

// The seams, each empty until its owner installs it.
class CNotePrintSeams {
public:
    static INotePrintJournal* Journal();
    static void SetJournal(INotePrintJournal* journal);
    static INotePayPwDevice* PayPwDevice();
    static void SetPayPwDevice(INotePayPwDevice* device);
    static INotePrintApprovals* Approvals();
    static void SetApprovals(INotePrintApprovals* approvals);
};
