/*
 * Builds a sign-off report of a batch run in two steps. Prepare reads the chosen jobs' note name,
 * number, payee and amount before the run. Finish, given the run's result, turns them into rows:
 * printed jobs first in print order, then the other chosen jobs with a reason. Prepare must come
 * first, since Finish finds a job's details only in what Prepare stored. The remaining methods
 * derive counts, the cent-rounded total, the title, and the column, value, table and text forms
 * from those rows.
 */
#include "print/BatchRunReport.h"

#include "platform/Prompt.h"
#include "print/PrintJobInfo.h"
#include "register/NoteRelateExtInfo.h"

#include <QSet>

namespace {
// Column indexes in display order; ColumnCount sizes the definitions and the total row.
enum Column { JobId, Note, Number, Payee, Amount, State, Reason, ColumnCount };

// Why a chosen job the run did not name was not printed.
QString unnamedReason(const BatchPrintResultStruct& result, int jobId) {
    if (jobId == result.refusedJobId)
        return QStringLiteral("超过开票限额");
    switch (result.outcome) {
    case BatchPrintResultStruct::Refused:
        return QStringLiteral("批量打印未开始");
    case BatchPrintResultStruct::Stopped:
        return QStringLiteral("批量打印已停止");
    default:
        return QStringLiteral("未打印");
    }
}
} // namespace

CBatchRunReport::CBatchRunReport(NotePrintEnvStruct env) : m_env(std::move(env)) {}

bool CBatchRunReport::Prepare(const QList<BatchPrintNoteStruct>& notes) {
    // Clears earlier state so that Prepare can run again for a new run.
    m_chosen.clear();
    m_jobs.clear();
    m_rows.clear();
    CPrintJobInfo store(&m_env.Conn());
    CNoteRelateExtInfo scheme(0, &m_env.Conn());
    for (const BatchPrintNoteStruct& n : notes) {
        // PartForKey gives the template part holding each key for this note; when the name is
        // empty, the job's value stays empty.
        const QString number = scheme.PartForKey(n.noteId, QStringLiteral("NoteNumber"));
        const QString payee = scheme.PartForKey(n.noteId, QStringLiteral("Payee"));
        const QString money = scheme.PartForKey(n.noteId, QStringLiteral("Money"));
        bool ok = false;
        for (const CPrintJobInfo::StuPrintJobList& job : store.ReadMany(n.jobIds, &ok)) {
            JobStruct j{job.noteName, number.isEmpty() ? QString() : job.Value(number),
                        payee.isEmpty() ? QString() : job.Value(payee), QVariant()};
            bool isNumber = false;
            // Only an amount that parses as a number is kept; otherwise amount stays invalid and
            // is left out of the total.
            const double amount = money.isEmpty() ? 0 : job.Value(money).toDouble(&isNumber);
            if (isNumber)
                j.amount = amount;
            m_jobs.insert(job.id, j);
        }
        // The first note whose jobs cannot be read stops Prepare after an error message.
        if (!ok) {
            Prompt().Message("读取打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
        // m_chosen keeps only the first occurrence of each job, so a job listed twice appears
        // once.
        for (int id : n.jobIds)
            if (!m_chosen.contains(id))
                m_chosen << id;
    }
    return true;
}

void CBatchRunReport::Finish(const BatchPrintResultStruct& result) {
    m_rows.clear();
    // The environment's now hook, when set, replaces the clock for the title time.
    m_time = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    m_bookingFailed = result.bookingFailed;
    QSet<int> printed;
    for (int id : result.printedJobIds) {
        // A printed job that Prepare never read gets the empty details of a default JobStruct.
        const JobStruct j = m_jobs.value(id);
        m_rows << BatchReportRowStruct{id, j.noteName, j.number, j.payee, j.amount, true, {}};
        printed.insert(id);
    }
    for (int id : m_chosen) {
        if (printed.contains(id))
            continue;
        const JobStruct j = m_jobs.value(id);
        // The run's own reason for a job wins over unnamedReason.
        const QString reason = result.skipped.value(id, unnamedReason(result, id));
        m_rows << BatchReportRowStruct{id, j.noteName, j.number, j.payee, QVariant(), false, reason};
    }
}

int CBatchRunReport::PrintedCount() const {
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                             [](const BatchReportRowStruct& r) { return r.printed; }));
}

double CBatchRunReport::Total() const {
    // Summed in cents: the total is what the signatures are about.
    qint64 cents = 0;
    // Each amount is rounded to whole cents before adding: 0.1 and 0.2 sum as 10 + 20 = 30 cents,
    // giving 0.30 without floating drift.
    for (const BatchReportRowStruct& r : m_rows)
        if (r.printed && r.amount.isValid())
            cents += qRound64(r.amount.toDouble() * 100);
    return double(cents) / 100;
}

QString CBatchRunReport::Title() const {
    QString title = QStringLiteral("批量打印报告（%1，已打印 %2 张，未打印 %3 张）")
                        .arg(m_time.toString(QStringLiteral("yyyy年MM月dd日 HH:mm")))
                        .arg(PrintedCount())
                        .arg(SkippedCount());
    if (m_bookingFailed)
        title += QStringLiteral("　打印记录保存失败");
    return title;
}

ListColumns CBatchRunReport::Columns() {
    struct Def {
        const char* key;
        const char* caption;
        int type;
        int width;
    };
    // The definitions follow the Column enum. Each index becomes the column's order, and only
    // Amount is summed.
    static const Def defs[ColumnCount] = {
        {"JobID", "任务号", ListCode, 70},      {"NoteName", "票据", ListText, 120},
        {"Number", "票据号码", ListText, 110},  {"Payee", "收款人", ListText, 180},
        {"Amount", "金额", ListAmount, 120},    {"State", "结果", ListText, 70},
        {"Reason", "未打印原因", ListText, 220}};
    ListColumns out;
    for (int i = 0; i < ColumnCount; ++i) {
        ListColumnStruct c;
        c.key = QString::fromLatin1(defs[i].key);
        c.caption = QString::fromUtf8(defs[i].caption);
        c.dataType = defs[i].type;
        c.width = defs[i].width;
        c.order = i;
        c.sum = i == Amount;
        out << c;
    }
    return out;
}

std::vector<QVariantList> CBatchRunReport::Values() const {
    std::vector<QVariantList> out;
    out.reserve(m_rows.size());
    // Each value list follows the Column enum, matching Columns() index for index.
    for (const BatchReportRowStruct& r : m_rows)
        out.push_back({r.jobId, r.noteName, r.number, r.payee, r.amount,
                       r.printed ? QStringLiteral("已打印") : QStringLiteral("未打印"), r.reason});
    return out;
}

ListTableStruct CBatchRunReport::Table(const QString& footer) const {
    ListTableStruct t;
    t.title = Title();
    t.footer = footer;
    t.columns = Columns();
    t.rows = Values();
    t.hasTotal = true;
    // The total row has one empty cell per column; only the first cell gets the total caption and
    // the Amount cell gets Total().
    t.total = QVariantList(ColumnCount);
    t.total[JobId] = QStringLiteral("合计");
    t.total[Amount] = Total();
    return t;
}

QString CBatchRunReport::Text() const {
    const ListTableStruct t = Table({});
    QStringList lines{t.title};
    QStringList cells;
    for (const ListColumnStruct& c : t.columns)
        cells << c.caption;
    lines << cells.join('\t');
    // Cells go through the table's Text, so the lines show values as the table formats them.
    const auto line = [&t](const QVariantList& values) {
        QStringList out;
        for (int i = 0; i < values.size(); ++i)
            out << t.Text(values[i], i);
        return out.join('\t');
    };
    for (const QVariantList& row : t.rows)
        lines << line(row);
    QVariantList total = t.total;
    lines << line(total);
    return lines.join('\n') + '\n';
}
