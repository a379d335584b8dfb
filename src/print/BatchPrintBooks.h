#pragma once

#include "note/PrintParamStruct.h"
#include "print/NotePrintContext.h"
#include "print/NotePrintSeams.h"
#include "print/PrintJobInfo.h"
#include "register/NoteLinkage.h"

#include <QHash>
#include <QList>
#include <QMap>

class CBillDocument;

// One printed job as the bookkeeping sees it: its note, the parameters it printed with, the job and the
// note as filled for printing.
struct BatchPrintBookStruct {
    const NotePrintContextStruct* note = nullptr;
    const PrinterParamStruct* params = nullptr;
    const CPrintJobInfo::StuPrintJobList* job = nullptr;
    const CBillDocument* doc = nullptr;
    bool passwordComputed = false;
};

// What a batch run leaves behind for the jobs the spooler took, as a single print does: a print record per
// job (written set by set), the register use of its number and its link row (the pre-issue's link row
// completed where there is one), the journal entry, and then the jobs deleted with their job links.
class CBatchPrintBooks {
public:
    explicit CBatchPrintBooks(const NotePrintEnvStruct& env);
    // False when a write failed (the user was told). RECORDIDS maps each job to its print record.
    bool Run(const QList<BatchPrintBookStruct>& books, QMap<int, int>& recordIds);

private:
    QList<PrintPartStruct> Parts(const BatchPrintBookStruct& book);
    bool UseAndLink(const BatchPrintBookStruct& book, int recordId, StuLinkInfo& link);
    void Journal(const BatchPrintBookStruct& book, StuLinkInfo link, NoteJournalRunStruct& run);
    // The link rows the jobs already have (pre-issued jobs), read in one go.
    void ExistingLinks(const QList<BatchPrintBookStruct>& books);

    const NotePrintEnvStruct& m_env;
    QMap<QString, QString> m_templateHash; // note -> hash of the template as printed
    QMap<QString, bool> m_numberMapped;    // note -> its register scheme maps a number part
    QHash<int, StuLinkInfo> m_jobLinks;    // job -> its existing link row
};
