#pragma once

#include "note/PrintParamStruct.h"
#include "print/NotePrintContext.h"
#include "print/PrintRecordStruct.h"
#include "register/NoteScheme.h"

#include <QList>
#include <QString>

#include <optional>

class CFormex;

// The three commands that print or save a note.
enum class NotePrintCommand { Print, PrintOnly, SaveOnly };

// What a command came to. The command line maps these to its exit codes.
enum class NotePrintResult {
    Printed,         // printed (and booked as the mode says)
    Saved,           // "保存项目": saved without printing
    Stopped,         // a right, a check or an answer stopped it; nothing written
    PrinterFailed,   // no printer, or the print itself failed; nothing written
    SentForApproval, // over the quota: stored as a job awaiting approval
    Failed           // a write failed after printing (the user was told)
};

// The print sequence of the printing window, free of widgets: the checks in order, the printer, the print
// through the bill-form engine and the bookkeeping by mode. Every message and question goes through the
// prompt interface; a stop writes nothing.
class CNotePrintFlow {
public:
    CNotePrintFlow(CFormex& formex, NotePrintContextStruct& context, NotePrintEnvStruct env);

    // "打印", "仅打印", "保存项目": commit the edit, the password step, the sequence, then the next numbers.
    NotePrintResult Run(NotePrintCommand command);
    // Steps 1 to 9 alone.
    NotePrintResult Sequence(bool saveOnly);
    // "预开票": the checks (the quota refusing), the password step, then the note stored as a print job with
    // the register use of its number and the link row. The job's ID, 0 when stopped or failed.
    int PreIssue();

    // The note's parameters on this workstation for PRINTER (empty: the printer it was last printed on, else
    // the default printer): the lookup's step, -1 when nothing is stored (RECORD then names the printer).
    int LookUpParams(const QString& printer, PrinterParamStruct& record);
    // The parameters the last print used (the record's header comes from them).
    const PrinterParamStruct& UsedParams() const { return m_params; }
    // The header every record and job of this note starts from: note, time, host, user.
    PrintRecordStruct Header() const;
    // The note's parts as records store them (the payment password sealed).
    QList<PrintPartStruct> Parts() const;
    const NotePrintEnvStruct& Env() const { return m_env; }
    // The job the last over-quota submission or pre-issue stored; 0 when none.
    int LastJobId() const { return m_lastJobId; }

    // Steps of the sequence, also used by the window's other commands.
    bool CheckRight(const QString& function, const QString& refusal);
    bool CheckRequired();
    bool CheckRepeats();
    // Amount-in-words parts must say what the amount part says.
    bool CheckWordsAgree();
    // Continue (true) or not; SENT tells an over-quota note stored for approval.
    bool CheckQuota(bool offerApproval, bool* sent = nullptr);
    // The amount of the part the register scheme maps to Money; false when there is none.
    bool Amount(double& amount) const;
    // The note's register scheme: read once while a command runs (its steps ask for several keys), else now.
    CNoteScheme Scheme() const;

private:
    class SchemeScope;

    NotePrintResult ChoosePrinter();
    NotePrintResult PrintNow();
    bool StoreJob(int sourceType, int* jobId = nullptr);
    void FinishApproved();

    CFormex& m_formex;
    NotePrintContextStruct& m_ctx;
    NotePrintEnvStruct m_env;
    PrinterParamStruct m_params;
    int m_lastJobId = 0;
    std::optional<CNoteScheme> m_scheme;
};
