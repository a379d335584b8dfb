#pragma once

#include <QStringList>

class QTextStream;

// "journal …": the cashier journals on the command line (see the usage text).
int RunJournalCommand(const QStringList& args);
// The same, printing to OUT.
int RunJournalCommandWith(const QStringList& args, QTextStream& out);
