#pragma once

#include "print/BatchPrintTypes.h"
#include "print/NotePrintContext.h"
#include "widgets/ListTable.h"

#include <QVariant>

// One chosen job in the run report: printed (with its amount), or not printed and why.
struct BatchReportRowStruct {
    int jobId = 0;
    QString noteName;
    QString number;
    QString payee;
    QVariant amount; // printed jobs only; NULL otherwise, so that the total is what went to paper
    bool printed = false;
    QString reason;
};

// What a batch run printed, for sign-off: the printed jobs in print order with number, payee and amount,
// their total, then every other chosen job with why it was not printed. The jobs are read before the run,
// since the run deletes what it prints.
class CBatchRunReport {
public:
    explicit CBatchRunReport(NotePrintEnvStruct env);

    // Reads the chosen jobs; false after the message when they cannot be read.
    bool Prepare(const QList<BatchPrintNoteStruct>& notes);
    void Finish(const BatchPrintResultStruct& result);

    const QList<BatchReportRowStruct>& Rows() const { return m_rows; }
    int PrintedCount() const;
    int SkippedCount() const { return int(m_rows.size()) - PrintedCount(); }
    double Total() const;
    QString Title() const;

    static ListColumns Columns();
    // One value per column of Columns(), row by row.
    std::vector<QVariantList> Values() const;
    // The report as a list for the shared printer and export writers, with the "合计" row.
    ListTableStruct Table(const QString& footer) const;
    // The same as tab-separated lines: title, header, rows, "合计".
    QString Text() const;

private:
    struct JobStruct {
        QString noteName, number, payee;
        QVariant amount;
    };
    NotePrintEnvStruct m_env;
    QList<int> m_chosen; // in the order chosen
    QHash<int, JobStruct> m_jobs;
    QList<BatchReportRowStruct> m_rows;
    QDateTime m_time;
    bool m_bookingFailed = false;
};
