/*
 * Reads a statement file and picks its reader by the given format or, for ByContent, by sniffing
 * the bytes. The reader fills the job's rows, which are then passed to the table import. A
 * camt.053 file goes instead to its own import, which takes only the account from the job.
 */
#include "reconcile/BankBillFileImport.h"

#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "reconcile/BankBillCamtImport.h"
#include "reconcile/BankBillImport.h"
#include "reconcile/BankBillXlsReader.h"
#include "reconcile/Camt053Reader.h"

#include <QFile>

namespace {

// A statement file larger than this is not a bank's export.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

} // namespace

CBankBillFileImport::CBankBillFileImport(const JournalContext& context) : m_ctx(context) {}

// Xls and zip signatures are tested before camt.053, and anything unrecognised falls back to text
// read as CSV.
CBankBillFileImport::Format CBankBillFileImport::FormatOf(const QByteArray& bytes) {
    if (CBankBillXlsReader::Looks(bytes))
        return Xls;
    // Every .xlsx workbook is a zip archive, and these bytes start a zip local file header.
    if (bytes.startsWith("PK\x03\x04"))
        return Xlsx;
    if (CCamt053Reader::Looks(bytes))
        return Camt053;
    return Csv;
}

bool CBankBillFileImport::FormatNamed(const QString& name, Format& format) {
    static const QStringList names{QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("xls"),
                                   QStringLiteral("camt053")};
    const qsizetype i = names.indexOf(name);
    if (i < 0)
        return false;
    // The index is offset by one because ByContent is 0: "xlsx" at index 1 gives Xlsx (2).
    format = static_cast<Format>(i + 1);
    return true;
}

QString CBankBillFileImport::FileFilter() {
    return QStringLiteral("对账单文件 (*.csv *.txt *.xlsx *.xls *.xml);;所有文件 (*)");
}

int CBankBillFileImport::Run(const QString& path, Format format, BankBillImportStruct job) {
    const auto fail = [](const QString& text) {
        Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes)
        return fail(QStringLiteral("文件“%1”太大。").arg(path));
    const QByteArray bytes = file.readAll();
    if (format == ByContent)
        format = FormatOf(bytes);
    QString error;
    bool read = true;
    switch (format) {
    case Camt053:
        // The job's rows, columns and other settings are not used for camt.053.
        return CBankBillCamtImport(m_ctx).Run(job.acctId, bytes);
    case Xls:
        // The .xls reader opens the path itself rather than using the bytes already read.
        read = CBankBillXlsReader::ReadFile(path, job.rows, &error);
        break;
    case Xlsx:
        read = CTableReader::ReadXlsx(bytes, job.rows, &error);
        break;
    // Csv and any other value are read as delimited text.
    default:
        read = CTableReader::ReadText(bytes, job.rows, &error);
        break;
    }
    if (!read)
        return fail(error);
    return CBankBillImport(m_ctx).Run(job);
}
