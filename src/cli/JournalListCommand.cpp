/*
 * Implements "journal list", which prints an account's journal between two dates or writes it to
 * one file as text, HTML, XLSX or PDF. Rows come from CAcctBookList::Load. Plain output goes line
 * by line through writeLines. File output builds a ListTableStruct with tableOf from the fixed
 * kColumns table and passes it to CListExport, or to CListPrinter on a QPdfWriter for PDF. Writing
 * a file also needs the ACCTOUTPUT right on the account.
 */
#include "cli/JournalCommandsInternal.h"

#include "cli/CliArgs.h"
#include "journal/AcctBookListSource.h"
#include "journal/AcctBookTable.h"
#include "platform/Prompt.h"
#include "widgets/ListExport.h"
#include "widgets/ListPrinter.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QTextStream>

namespace {

// One output column: the key CAcctBookTable::Fields resolves, a UTF-8 caption and a List data
// type.
struct ColumnStruct {
    const char* key;
    const char* caption;
    int type;
};
// This order is the column order of every file output. writeLines repeats the same keys in the
// same order by hand after the ID, so the two must change together.
const ColumnStruct kColumns[] = {
    {"AcctDate", "日期", ListDate},
    {"CashNo", "出纳编号", ListText},
    {"Voucher", "凭证号", ListText},
    {"Summary", "摘要", ListText},
    {"Mark", "冲账", ListText},
    {"Debit", "借方金额(收款)", ListAmount},
    {"Credit", "贷方金额(付款)", ListAmount},
    {"Direction", "方向", ListText},
    {"Balance", "余额", ListAmount},
};

// The journal as the window shows it, for the exporters and the printer.
ListTableStruct tableOf(const CAcctBookList& list, bool foreign, const QString& preparer) {
    ListTableStruct t;
    t.title = list.Title();
    t.footer = QStringLiteral("制表人：") + preparer;
    for (const ColumnStruct& c : kColumns) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(c.key);
        col.caption = QString::fromUtf8(c.caption);
        col.dataType = c.type;
        // order is the column's position in kColumns, counted from 0.
        col.order = int(t.columns.size());
        if (c.type == ListDate)
            col.format = QStringLiteral("yyyy年MM月dd日");
        t.columns << col;
    }
    // The field list is resolved once and reused for every row, so all rows share one layout.
    const QList<int> fields = CAcctBookTable::Fields(t.columns);
    for (const AcctBookRowStruct& r : list.Rows())
        t.rows.push_back(CAcctBookTable::Cells(r, fields, foreign));
    // Mark runs only after every row is in t.rows, and it also receives the source rows.
    CAcctBookTable::Mark(t, list.Rows(), foreign);
    return t;
}

// A null amount prints empty rather than 0.00; 1234.5 prints as 1234.50.
QString amountText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

// One tab-separated line per row: ID (empty on the opening and total rows), then the shown columns.
void writeLines(const CAcctBookList& list, bool foreign, QTextStream& out) {
    for (const AcctBookRowStruct& r : list.Rows()) {
        auto value = [&](const char* key) {
            return CAcctBookListSource::Value(r, QString::fromLatin1(key), foreign);
        };
        // Rows with an ID of 0 or less print an empty ID, and rows without a valid date an empty
        // date, so every line still has ten fields.
        out << (r.id > 0 ? QString::number(r.id) : QString()) << '\t'
            << (r.date.isValid() ? r.date.toString(QStringLiteral("yyyy年MM月dd日")) : QString()) << '\t'
            << value("CashNo").toString() << '\t' << value("Voucher").toString() << '\t'
            << value("Summary").toString() << '\t' << value("Mark").toString() << '\t'
            << amountText(value("Debit")) << '\t' << amountText(value("Credit")) << '\t'
            << value("Direction").toString() << '\t' << amountText(value("Balance")) << '\n';
    }
}

bool writePdf(const ListTableStruct& table, const QString& path, QString& error) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(table.title);
    // Any failure of Print is reported as an unwritable file, whatever the cause.
    if (CListPrinter(table).Print(pdf))
        return true;
    error = QStringLiteral("无法写入文件“%1”。").arg(path);
    return false;
}

} // namespace

int JournalListCommand(JournalCliStruct& c) {
    const QString acctText = c.Take("--acct");
    const QDate from = JournalCliDate(c.Take("--from")), to = JournalCliDate(c.Take("--to"));
    const bool foreign = CliArgs::TakeFlag(c.args, "--foreign");
    QList<QPair<QString, QString>> outputs; // kind, file
    // All four options are taken, so giving more than one is caught below as a usage error rather
    // than ignored.
    for (const char* kind : {"--text", "--html", "--xlsx", "--pdf"}) {
        const QString file = c.Take(QString::fromLatin1(kind));
        if (!file.isEmpty())
            outputs << qMakePair(QString::fromLatin1(kind), file);
    }
    // from may equal to, which lists a single day.
    if (acctText.isEmpty() || !from.isValid() || !to.isValid() || from > to || !c.args.isEmpty() ||
        outputs.size() > 1)
        return JournalCliStruct::kUsage;
    const int acct = c.Acct(acctText);
    if (acct <= 0)
        return JournalCliStruct::kFailed;
    // Only file output needs ACCTOUTPUT; listing to standard output does not.
    if (!outputs.isEmpty() && !c.ctx.Can(QStringLiteral("ACCTOUTPUT"), QString::number(acct))) {
        Prompt().Message(QStringLiteral("您没有打印与导出的权限。"));
        return JournalCliStruct::kRefused;
    }
    CAcctBookList list(&c.ctx.Conn());
    if (!list.Load(acct, from, to)) {
        Prompt().Message(list.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return JournalCliStruct::kFailed;
    }
    if (outputs.isEmpty()) {
        writeLines(list, foreign, c.out);
        return JournalCliStruct::kDone;
    }
    const auto& [kind, file] = outputs.first();
    const ListTableStruct table = tableOf(list, foreign, c.ctx.userName);
    QString error;
    // Anything other than --pdf, --xlsx or --html (here only --text) falls to CListExport::Text.
    const bool written = kind == "--pdf" ? writePdf(table, file, error)
                                         : CListExport::Write(table,
                                                              kind == "--xlsx"   ? CListExport::Xlsx
                                                              : kind == "--html" ? CListExport::Html
                                                                                 : CListExport::Text,
                                                              file, error);
    if (!written) {
        Prompt().Message(QStringLiteral("导出失败：%1").arg(error), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return JournalCliStruct::kFailed;
    }
    return JournalCliStruct::kDone;
}
