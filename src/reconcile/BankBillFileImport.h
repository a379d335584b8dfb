#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BankBillRowReader.h"

#include <QByteArray>
#include <QString>

// Imports a statement file into an account by the reader its format takes: text (CSV or tab separated),
// an .xlsx or .xls workbook (the table import with its columns, unit and date form), or a camt.053
// statement. Without a format the file's content decides.
class CBankBillFileImport {
public:
    enum Format { ByContent, Csv, Xlsx, Xls, Camt053 };

    explicit CBankBillFileImport(const JournalContext& context);

    // The lines stored; -1 when the file cannot be read, or refused, stopped or failed (nothing stored).
    // JOB gives the account and the table import's settings; its rows are read from PATH.
    int Run(const QString& path, Format format, BankBillImportStruct job);

    // The format BYTES hold.
    static Format FormatOf(const QByteArray& bytes);
    // "csv", "xlsx", "xls", "camt053"; false for any other name.
    static bool FormatNamed(const QString& name, Format& format);
    // The file dialog's filter for every format.
    static QString FileFilter();

private:
    JournalContext m_ctx;
};
