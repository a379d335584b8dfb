#pragma once

#include "billform/BillDocument.h"
#include "note/PrintParamStruct.h"
#include "print/BatchPrintTypes.h"
#include "print/NotePrintContext.h"
#include "print/PrintJobInfo.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

class CFormex;

// Batch printing of print jobs, free of widgets: the rights and the amount limit, the printer parameters of
// each note, then the jobs through the bill-form engine's batch printing, one spool job per run of pages to
// one printer, and afterwards the bookkeeping of the jobs whose pages the spooler took.
class CBatchPrintFlow {
public:
    explicit CBatchPrintFlow(NotePrintEnvStruct env);

    // "NOTEBATCHPRINT" for every note; false after the refusal's message.
    bool CheckRights(const QList<BatchPrintNoteStruct>& notes);
    // Every job against the user's limit for its note; false after the message, with the job in REFUSED.
    bool CheckLimits(const QList<BatchPrintNoteStruct>& notes, int* refused = nullptr);
    // The note's parameters on this workstation for the print type, feed direction and printer (empty: the
    // note's own); -1 when nothing is stored (RECORD then holds the reset values for that printer).
    int LookUpParams(const QString& noteId, int printType, bool sideways, const QString& printer,
                     PrinterParamStruct& record);

    // The whole run: checks, parameters (the setup dialog where none are stored), "请装好纸张…", pages,
    // books.
    BatchPrintResultStruct Run(const QList<BatchPrintNoteStruct>& notes,
                               const BatchPrintOptionsStruct& options);

    // The pages of a run as they will print, in the run's order with its copies, drawn at DPI with the
    // notes' parameters and nothing sent to a printer or written (password parts stay as the jobs hold
    // them). False after the message when the notes or jobs cannot be read.
    bool Preview(const QList<BatchPrintNoteStruct>& notes, const BatchPrintOptionsStruct& options, double dpi,
                 QList<QImage>& pages);

    // Where page PAGEINSPOOL (0 for the first) of a spool job lands on continuous paper: each page moves
    // down by the parameters' MicroAdjust (0.1 mm), so the drift of the form against the printed length is
    // taken up page by page. Single sheets are not moved.
    static double PageOffsetY(const PrinterParamStruct& params, int pageInSpool);

private:
    struct NoteStateStruct {
        NotePrintContextStruct ctx;
        CBillDocument doc;
        PrinterParamStruct params;
        QList<CPrintJobInfo::StuPrintJobList> jobs;
        // The books fill the register's use from the printed note when a number part is mapped.
        bool booksReadFilled = false;
    };
    struct FilledStruct {
        CBillDocument doc;
        bool passwordComputed = false;
    };
    bool LoadNotes(const QList<BatchPrintNoteStruct>& notes, const BatchPrintOptionsStruct& options);
    bool PrepareParams(const BatchPrintOptionsStruct& options);
    // Fills the job into the note and runs the password step; false when the job is skipped (or STOP set).
    bool Fill(int note, const CPrintJobInfo::StuPrintJobList& job, bool* stop);
    bool PasswordFailed(int jobId, bool* stop);
    QString SpoolTarget(const QString& printer);
    void EndSpool();
    void Book();

    NotePrintEnvStruct m_env;
    BatchPrintOptionsStruct m_options;
    QList<NoteStateStruct> m_notes;
    BatchPrintResultStruct m_result;
    CFormex* m_formex = nullptr;
    QHash<int, FilledStruct> m_filled;
    QSet<int> m_failed;        // jobs with a page that did not print
    QList<int> m_spoolPages;   // jobs of the pages of the open spool job
    QList<int> m_printedPages; // jobs of the pages of spool jobs that ended well, in order
    bool m_spoolOpen = false;
    QString m_spoolTarget;
    QString m_nextPdf;
    bool m_askPassword = true;
};
