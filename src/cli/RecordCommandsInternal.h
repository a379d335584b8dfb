#pragma once

#include "print/PrintQueryTypes.h"

#include <QStringList>
#include <functional>

class QTextStream;

// One verb of "records": runs on the open account set as the current user, ARGS without the common
// options; the exit code.
using RecordCommandFn = std::function<int(QStringList& args, QTextStream& out)>;
RecordCommandFn RecordCommand(const QString& verb);

int RunRecordsQuery(QStringList& args, QTextStream& out);
int RunRecordsUnion(QStringList& args, QTextStream& out);
int RunRecordsShow(QStringList& args, QTextStream& out);
int RunRecordsFlow(const QString& verb, QStringList& args);
int RunRecordsExport(QStringList& args);
int RunRecordsScheme(QStringList& args, QTextStream& out);

// A query of one note as the list shows it: the result and its shown columns with their captions.
struct RecordQueryOutcomeStruct {
    PrintQueryResultStruct result;
    QList<int> columns;
    QStringList captions;
};
// Runs the query "records query" describes (--note, --jobs, filter options, --sum); the exit code.
int RunRecordsQueryFor(QStringList& args, RecordQueryOutcomeStruct& outcome);
// Standard error, as the user would see it; exit code CODE.
int RecordsFail(const QString& text, int code = 1);
