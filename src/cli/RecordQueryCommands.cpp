/*
 * Implements the query, union and show verbs, the table that maps each verb to its handler, and
 * RecordsFail. RunRecordsQueryFor is shared by query and export: it reads the options, checks that
 * the note exists and that the user may query it, loads the note's parts, marks the summed ones,
 * runs CPrintQuery and picks the columns the user's list shows. Query and union print their
 * results as tab-separated text with captions; show prints one record and its parts.
 */
#include "cli/RecordCommandArgs.h"
#include "cli/RecordCommandsInternal.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "cli/CliArgs.h"
#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "note/NotePartProInfo.h"
#include "print/BaseOrderQuery.h"
#include "print/PrintListColumns.h"
#include "print/PrintQuery.h"
#include "print/PrintQueryParts.h"
#include "print/PrintResultText.h"

#include <QTextStream>
#include <cstdio>

int RecordsFail(const QString& text, int code) {
    // Written as UTF-8 bytes; returning CODE lets callers write "return RecordsFail(...)".
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return code;
}

RecordCommandFn RecordCommand(const QString& verb) {
    if (verb == "query")
        return RunRecordsQuery;
    if (verb == "union")
        return RunRecordsUnion;
    if (verb == "show")
        return RunRecordsShow;
    if (verb == "scheme")
        return RunRecordsScheme;
    if (verb == "export")
        return [](QStringList& args, QTextStream&) { return RunRecordsExport(args); };
    if (verb == "void" || verb == "unvoid" || verb == "delete" || verb == "clear")
        return [verb](QStringList& args, QTextStream&) { return RunRecordsFlow(verb, args); };
    return {};
}

namespace {
// The parts named by --sum ("sub-table/column" for a sub-table column) are summed, and only they.
void applySums(QList<PrintQueryPartStruct>& parts, const QStringList& summed) {
    // Without --sum, the parts keep the sum flags they were loaded with. With any --sum, each part
    // not named loses its flag, so "--sum 明细/数量" sums only that sub-table column.
    if (summed.isEmpty())
        return;
    for (PrintQueryPartStruct& p : parts) {
        const QString name = p.subTableName.isEmpty() ? p.partName : p.subTableName + '/' + p.partName;
        p.isSum = summed.contains(name);
    }
}
} // namespace

int RunRecordsQueryFor(QStringList& args, RecordQueryOutcomeStruct& outcome) {
    QString note, error;
    if (!CliArgs::TakeOption(args, "--note", note))
        return RecordsFail("records: --note NOTEID is required", 2);
    const bool jobs = CliArgs::TakeFlag(args, "--jobs");
    PrintQueryFilterStruct filter;
    if (!RecordCommandArgs::TakeFilter(args, filter, error))
        return RecordsFail(error);
    const QStringList summed = RecordCommandArgs::TakeAll(args, "--sum");
    // Every known option has been removed by now, so anything left is unknown and fails with 2.
    if (!args.isEmpty())
        return RecordsFail("records: unknown arguments: " + args.join(' '), 2);
    CAdoConnection& db = AccountConnection();
    // Existence is checked before the right, so a note that does not exist gives 1, not 3.
    if (!CNoteInfo(&db).NoteExists(note))
        return RecordsFail("no note " + note);
    if (!HasRight("NOTE", "NOTEQUERY", note))
        return RecordsFail("您没有查询这张票据的权限。", 3);
    const int region = jobs ? CNotePartProInfo::Jobs : CNotePartProInfo::PrintRecords;
    bool ok = false;
    // The parts are loaded for the current user and for the jobs or print-records region.
    QList<PrintQueryPartStruct> parts = CPrintQueryParts(db).Load(note, region, CurrentUserID(), &ok);
    if (!ok)
        return RecordsFail(db.ErrorText());
    applySums(parts, summed);
    outcome.result =
        CPrintQuery(db, jobs ? PrintStoreKind::Jobs : PrintStoreKind::Records).Run(note, parts, filter);
    if (!outcome.result.ok)
        return RecordsFail(outcome.result.error);
    // The shown columns come from the user's column settings for the same region, matched against
    // the result by PrintListColumns::Of.
    const auto props = CNotePartProInfo(&db).UserColumns(note, CurrentUserID(), region);
    for (const PrintListColumnStruct& c : PrintListColumns::Of(props, outcome.result)) {
        outcome.columns << c.column;
        outcome.captions << c.caption;
    }
    // With --voided, the cancel flag is shown as a final column captioned "作废".
    if (filter.includeVoided) {
        outcome.columns << outcome.result.Column("IsCancel");
        outcome.captions << QStringLiteral("作废");
    }
    return 0;
}

int RunRecordsQuery(QStringList& args, QTextStream& out) {
    RecordQueryOutcomeStruct q;
    const int code = RunRecordsQueryFor(args, q);
    // Output is written only on success; a failure has already printed its message.
    if (code == 0)
        out << PrintResultText::Tsv(q.result, q.columns, q.captions);
    return code;
}

int RunRecordsUnion(QStringList& args, QTextStream& out) {
    QString notes, scheme, error;
    const bool hasNotes = CliArgs::TakeOption(args, "--notes", notes);
    const bool hasScheme = CliArgs::TakeOption(args, "--scheme", scheme);
    if (!hasNotes && !hasScheme)
        return RecordsFail("records union: --notes ID,... or --scheme N is required", 2);
    PrintQueryFilterStruct filter;
    if (!RecordCommandArgs::TakeFilter(args, filter, error))
        return RecordsFail(error);
    const QStringList summed = RecordCommandArgs::TakeAll(args, "--sum");
    if (!args.isEmpty())
        return RecordsFail("records union: unknown arguments: " + args.join(' '), 2);
    bool ok = true;
    const int schemeId = hasScheme ? scheme.toInt(&ok) : 0;
    // Without --scheme the scheme is 0; a negative or non-numeric value fails with 1.
    if (!ok || schemeId < 0)
        return RecordsFail("--scheme takes a scheme number");
    // Empty entries are dropped. Each note must pass the rights check before anything is queried,
    // and the first failure gives 3; with only --scheme, the list is empty and nothing is checked
    // here.
    const QStringList noteIds = notes.split(',', Qt::SkipEmptyParts);
    for (const QString& n : noteIds) {
        if (!HasRight("NOTE", "NOTEQUERY", n))
            return RecordsFail("您没有查询这张票据的权限。", 3);
    }
    const PrintQueryResultStruct result = CBaseOrderQuery(PrintStoreKind::Records, &AccountConnection())
                                              .QueryUnion(noteIds, schemeId, filter, summed);
    if (!result.ok)
        return RecordsFail(result.error);
    QList<int> columns;
    QStringList captions;
    // The built-in union columns come first, then every part column in result order, then the
    // cancel flag when --voided is given.
    for (const CNotePartProInfo::StuPartPro& b :
         CNotePartProInfo::BuiltIns(CNotePartProInfo::PrintRecordsUnion)) {
        columns << result.Column(b.fldName);
        captions << b.partName;
    }
    for (int i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].IsPart()) {
            columns << i;
            captions << result.columns[i].partName;
        }
    }
    if (filter.includeVoided) {
        columns << result.Column("IsCancel");
        captions << QStringLiteral("作废");
    }
    out << PrintResultText::Tsv(result, columns, captions);
    return 0;
}

int RunRecordsShow(QStringList& args, QTextStream& out) {
    QString id;
    if (!CliArgs::TakeOption(args, "--id", id))
        return RecordsFail("records show: --id N is required", 2);
    const bool jobs = CliArgs::TakeFlag(args, "--jobs");
    if (!args.isEmpty())
        return RecordsFail("records show: unknown arguments: " + args.join(' '), 2);
    CBaseOrderQuery store(jobs ? PrintStoreKind::Jobs : PrintStoreKind::Records, &AccountConnection());
    PrintRecordStruct r;
    // An ID that is not a number becomes 0 through toInt before the lookup.
    if (!store.ReadRecord(id.toInt(), r))
        return RecordsFail((jobs ? "no print job " : "no print record ") + id);
    // The right is checked against the record's own note, so it can only be checked after the
    // record has been read.
    if (!HasRight("NOTE", "NOTEQUERY", r.noteId))
        return RecordsFail("您没有查询这张票据的权限。", 3);
    out << "ID\t票据\t票据名称\t打印时间\t站点名称\t操作员\t作废" << (jobs ? "\t来源" : "") << '\n';
    out << r.id << '\t' << r.noteId << '\t' << r.noteName << '\t'
        << r.printTime.toString("yyyy-MM-dd HH:mm:ss") << '\t' << r.hostName << '\t' << r.userName << '\t'
        << r.isCancel;
    if (jobs)
        out << '\t' << r.sourceType;
    // A second header starts the parts block, which has one line for each part of the record.
    out << "\n部件\t数据类型\t值\t子表\t子表列\t子表行\n";
    for (const PrintPartStruct& p : r.parts)
        out << p.partName << '\t' << p.dataType << '\t' << p.dataValue << '\t' << p.subTableName << '\t'
            << p.subTableColName << '\t' << p.subTableRowNum << '\n';
    return 0;
}
