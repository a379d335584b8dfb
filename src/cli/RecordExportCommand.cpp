/*
 * Implements "records export". It runs the same query as "records query" through
 * RunRecordsQueryFor, turns the outcome into a ListTableStruct, and has CListExport write that
 * table as text, HTML or xlsx to the --out file. The format options are checked before the query
 * runs, so bad options fail with exit 2 without touching the database.
 */
#include "cli/RecordCommandsInternal.h"

#include "account/UserInfo.h"
#include "app/AppState.h"
#include "cli/CliArgs.h"
#include "widgets/ListExport.h"

namespace {
// The list as it would be shown: its columns, rows and the "合计" row with the query's sums.
ListTableStruct tableOf(const RecordQueryOutcomeStruct& q) {
    ListTableStruct t;
    t.title = QStringLiteral("票据查询");
    const int user = CurrentUserID();
    // The footer names the current user; user 0 is written with the administrator's name.
    t.footer = QStringLiteral("制表人：") +
               (user == 0 ? CUserInfo::AdminName() : CUserInfo(&AccountConnection()).UserName(user));
    for (int i = 0; i < q.columns.size(); ++i) {
        // q.columns holds indexes into result.columns, and q.captions matches it position by
        // position.
        const PrintQueryColumnStruct& c = q.result.columns[q.columns[i]];
        ListColumnStruct col;
        col.key = c.field;
        col.caption = q.captions[i];
        // A non-part column of data type 2 is written as ListDateTime; every other column keeps
        // its own type.
        col.dataType = !c.IsPart() && c.dataType == 2 ? ListDateTime : c.dataType;
        col.order = i;
        col.sum = c.isSum;
        t.columns << col;
    }
    for (const QVariantList& r : q.result.rows) {
        QVariantList row;
        for (int c : q.columns)
            row << r.value(c);
        t.rows.push_back(row);
    }
    if (q.result.hasSums) {
        t.hasTotal = true;
        for (int i = 0; i < q.columns.size(); ++i)
            t.total << (i == 0 ? QVariant(QStringLiteral("合计")) : q.result.sums.value(q.columns[i]));
    }
    return t;
}
} // namespace

int RunRecordsExport(QStringList& args) {
    QString format, path;
    if (!CliArgs::TakeOption(args, "--format", format) || !CliArgs::TakeOption(args, "--out", path))
        return RecordsFail("records export: --format txt|html|xlsx and --out FILE are required", 2);
    // Text is the default, used for "txt"; any other unknown format has already returned.
    CListExport::Kind kind = CListExport::Text;
    if (format == "html")
        kind = CListExport::Html;
    else if (format == "xlsx")
        kind = CListExport::Xlsx;
    else if (format != "txt")
        return RecordsFail("records export: --format takes txt, html or xlsx", 2);
    RecordQueryOutcomeStruct q;
    const int code = RunRecordsQueryFor(args, q);
    // A failing query has already printed its message, so only its code is passed on.
    if (code != 0)
        return code;
    QString error;
    if (!CListExport::Write(tableOf(q), kind, path, error))
        return RecordsFail(QStringLiteral("导出失败：%1").arg(error));
    return 0;
}
