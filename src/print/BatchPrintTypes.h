#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The jobs of one note chosen for a batch run, in list order.
struct BatchPrintNoteStruct {
    QString noteId;
    QList<int> jobIds;
};

// What to do when a job's payment password cannot be had: ask each time (Yes: ask again next time, No:
// skip later failures silently, Cancel: stop), skip silently, or stop.
enum class BatchPasswordFailure { Ask, Skip, Stop };

// The choices of the print dialog.
struct BatchPrintOptionsStruct {
    int printType = 0; // 0 single sheets, 1 continuous paper
    int copies = 1;
    bool collate = false;       // "逐份打印"
    bool interleave = false;    // "交叉打印"
    bool paperReminder = false; // "切换票据时提醒换纸"
    bool sideways = false;      // "侧向打印": feed direction 2
    QString printer;            // empty: each note's own printer from its parameters
    QString pdfTarget;          // write PDF files instead: FILE, then FILE-2.pdf… for later spool jobs
    BatchPasswordFailure onPasswordFailure = BatchPasswordFailure::Ask;
};

// What a run came to.
struct BatchPrintResultStruct {
    enum Outcome {
        Done,    // the run went through (some jobs may have been skipped)
        Refused, // a right, the limit, the parameters or an answer stopped it before anything printed
        Stopped  // stopped during the run; what was already sent to the printer is booked
    };
    Outcome outcome = Done;
    QList<int> printedJobIds;   // in print order, each once
    QMap<int, QString> skipped; // job -> why it was not printed
    int refusedJobId = 0;       // the over-limit job that refused the run
    int spoolJobs = 0;          // spool jobs that ended
    QStringList pdfFiles;       // the PDF files written, in order
    QMap<int, int> recordIds;   // printed job -> its print record
    bool bookingFailed = false; // a write after printing failed (the user was told)
};
