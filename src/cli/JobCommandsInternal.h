#pragma once

#include "print/NotePrintContext.h"

#include <QStringList>

class QTextStream;

// Shared by the job subcommands; each takes its options out of ARGS and returns the exit code.
namespace JobCli {
int Usage();
// The message (as the user would see it) and CODE.
int Fail(const QString& text, int code);
// "N" or "N,M…" as positive integers.
bool Ids(const QString& text, QList<int>& ids);
// The jobs of a note in ID order: the batch list (source types 0 and 1), or the approval lists "pending",
// "printed" and "mine" (the current user's submissions).
QList<int> JobIdsOf(const QString& noteId, const QString& mode);
int Add(QStringList& args, QTextStream& out);
int Import(QStringList& args, QTextStream& out);
int List(QStringList& args, QTextStream& out);
int Decide(QStringList& args, bool approve);
int Print(QStringList& args, QTextStream& out, bool acceptSetup);
int Delete(QStringList& args);
int Clear(QStringList& args);
} // namespace JobCli
