#pragma once

#include "print/BatchPrintTypes.h"
#include "print/NotePrintContext.h"
#include "print/NoteRepeatCheck.h"

#include <QList>

// One chosen job that matches an earlier print: the parts compared and the valid record they match.
struct BatchDuplicateStruct {
    int jobId = 0;
    QString noteName;
    int recordId = 0;
    QList<RepeatConditionStruct> conditions;
};

// The repeat check of the printing window applied to the jobs of a batch before it runs: each job filled
// into its note's template, and its compared parts ("与数据库比较") looked up among the valid print records.
class CBatchDuplicateCheck {
public:
    explicit CBatchDuplicateCheck(NotePrintEnvStruct env);

    // The chosen jobs that match a valid record, in the order chosen; false after the message when a note,
    // a job or the lookup could not be read.
    bool Find(const QList<BatchPrintNoteStruct>& notes, QList<BatchDuplicateStruct>& found);
    // Lists the matching jobs and asks whether to print them all: true when the run may go on (nothing
    // matched, or Yes), false at No or when the check failed.
    bool Confirm(const QList<BatchPrintNoteStruct>& notes);
    static QString QuestionText(const QList<BatchDuplicateStruct>& found);

private:
    NotePrintEnvStruct m_env;
};
