#pragma once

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
// Standard error, as the user would see it; exit code CODE.
int RecordsFail(const QString& text, int code = 1);
